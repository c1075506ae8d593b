#pragma once
// The running desktop program: the one estimate and what it is shown and edited with, each
// part in a class of its own: the windows and their registry (WindowRegistry), the menu
// commands (MenuCommands, FileCommands), the edit state the windows share (FieldEditing), help
// and the printing thread. It is the estimate's display: the calculations reach the menus,
// totals lines and breakdown of the windows through it; a window not created yet is a no-op.

#include <QObject>
#include <QPointer>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "app/field_editing.h"
#include "app/menu_commands.h"
#include "app/window_registry.h"
#include "controls/char_metrics.h"
#include "display.h"
#include "estimate.h"
#include "field_entry.h"
#include "files/current_file.h"
#include "files/user_settings.h"
#include "help/help_request.h"
#include "print_thread.h"

namespace kalmir::gui {

class FileCommands;
class HelpSystem;
class RecentFiles;

class Program : public QObject, public Display, public print::PrintEvents {
    Q_OBJECT
public:
    // `printWait` bounds each wait of the printing thread on the print service.
    explicit Program(std::chrono::milliseconds printWait = print::kServiceWait);
    ~Program() override;

    // Start-up up to the running main window. False when the user left the program from
    // the configuration dialog; everything is then released already. `file` (an absolute
    // name, or empty) is opened on the way: a user data file or a host data capture that
    // names its node type takes the place of the configuration question.
    bool StartUp(const QString& file = {});

    Estimate& estimate() { return estimate_; }
    const CharMetrics& metrics() const { return metrics_; }
    // The windows and where each is found.
    WindowRegistry& windows() { return windows_; }
    const WindowRegistry& windows() const { return windows_; }
    // The commands of the main window's menus and task list.
    MenuCommands& commands() { return *commands_; }
    // The file commands and the file they save to.
    FileCommands& files() { return *files_; }
    // What the task windows share while fields are edited.
    FieldEditing& editing() { return editing_; }
    // The help instance: every F1 and Help menu request goes through it.
    HelpRouter& help() { return help_; }
    // What answers the requests: nullptr when help could not be created.
    HelpSystem* helpSystem() const { return helpSystem_.get(); }
    // The printing thread, started by StartUp and ended by the exit.
    print::PrintThread& printer() { return *printer_; }

    // What the printing thread settled; waits for it (keeping the windows alive) while it
    // is still starting.
    print::PrinterStatus SettledPrinter();
    // A printing error for the user: the error alarm, then a box titled "Error:".
    void PMGPrnDispErrorMsg(const QString& text);

    // The file the estimate belongs to, as the main window's title shows it.
    const CurrentFile* currentFile() const { return current_.get(); }
    // File > Recent files (nullptr once the main window is gone).
    RecentFiles* recentFiles() const;
    // `path` became Save's target (see CurrentFile::Taken); `userData` when it holds, or is
    // to hold, a user data file.
    void FileTaken(const QString& path, CurrentFile::Taken how, bool userData);

    // The main window was asked to close: the exit question, and on Yes the end.
    bool RequestExit();

    // Task totals of the task shown in frame `f`.
    std::pair<double, double> TaskTotals(Frame f) const;

    // What ends the program after the exit was confirmed (quits the event loop unless
    // replaced).
    void SetExitHandler(std::function<void()> h) { exitHandler_ = std::move(h); }
    bool hasEnded() const { return ended_; }

    // Display.
    void EditStateChanged(Frame f, EditState state) override;
    bool TotalsLineWanted(Frame f) const override;
    void SetStatusLine(Frame f, std::string_view text) override;
    void SetMainTotalsLine(std::string_view text) override;
    void RefreshBreakdown(const Estimate& e) override;

    // PrintEvents, called on the printing thread: handed on to the user-interface thread.
    void Settled(const print::PrinterStatus& status) override;
    void Error(const std::string& text) override;
    void Done(const std::string& jobName, int jobId, bool printed) override;

signals:
    void printerSettled();
    // A print request is finished (`jobId` 0 when no job was created).
    void printDone(const QString& jobName, int jobId, bool printed);

private:
    void StartPrinterOnceShown();
    void Shutdown();

    SettingsRun settingsRun_;  // first: everything after it may use the settings
    Estimate estimate_;
    CharMetrics metrics_;
    HelpRouter help_;
    std::unique_ptr<HelpSystem> helpSystem_;  // after help_, which it answers for
    bool ended_ = false;
    std::function<void()> exitHandler_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<CurrentFile> current_;
    QPointer<RecentFiles> recent_;  // a child of its menu
    std::unique_ptr<print::PrintThread> printer_;
    std::atomic<bool> windowsGone_{false};  // printing errors then go to standard error
    // Last: the windows go first, before anything they may use.
    WindowRegistry windows_;
    FieldEditing editing_{estimate_, windows_};
    std::unique_ptr<MenuCommands> commands_;
};

}  // namespace kalmir::gui
