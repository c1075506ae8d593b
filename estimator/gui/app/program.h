#pragma once
// The running desktop program: the one estimate, the main window, the task windows and the
// breakdown window. It is the estimate's display: the calculations reach the menus, totals
// lines and breakdown of the windows through it; a window not created yet is a no-op.

#include <QObject>
#include <QPointer>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "controls/char_metrics.h"
#include "display.h"
#include "estimate.h"
#include "field_entry.h"
#include "files/current_file.h"
#include "files/user_settings.h"
#include "help/help_request.h"
#include "planning/chart_dialog.h"
#include "print_thread.h"

namespace kalmir::gui {

class ChartDlgProc;
class FileCommands;
class HelpSystem;
class MainWindow;
class StorageChartWindow;
class WhatIfWindow;
class MenuSet;
class RecentFiles;
class TaskDialog;
class TaskWindow;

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
    MainWindow* mainWindow() const { return main_; }
    TaskWindow* taskWindow(Frame f) const;
    MenuSet* menus(Frame f) const;
    // The help instance: every F1 and Help menu request goes through it.
    HelpRouter& help() { return help_; }
    // What answers the requests: nullptr when help could not be created.
    HelpSystem* helpSystem() const { return helpSystem_.get(); }
    ChartDlgProc* breakdownWindow() const { return chart_; }
    StorageChartWindow* storageChartWindow() const;
    WhatIfWindow* whatIfWindow() const;
    // The printing thread, started by StartUp and ended by the exit.
    print::PrintThread& printer() { return *printer_; }

    // How many control notifications are being handled; above 0 a notification comes from
    // a value the program set.
    int controlDepth = 0;
    // Set by a configuration change without subarea support: the next time the Major Node
    // Activation window comes back, its Trace table size gets the focus.
    std::uint16_t newconfig = 0;

    // The task dialog of frame `f`, nullptr while its window does not exist.
    TaskDialog* dialog(Frame f) const;
    // Shows what an entry changed in the windows that show the fields (a window that does not
    // exist has nothing to show); `from` is the dialog of the entry, nullptr for a command.
    void ApplyEntry(const EntryChanges& c, const TaskDialog* from);
    // The fields whose typed entry is open in any window, with the value each had when the
    // typing began (for FinishEntry).
    std::vector<FieldValue> TypedEntries() const;
    // A configuration change between a node type with subarea support and one without
    // (`subarea`: the new node type has it). The field table changes even while the Major
    // Node Activation window does not exist. The new configuration is already in effect.
    void EnableMajNodeFields(bool subarea);

    // The task window of task list entry `index` for the current configuration; created on
    // first use, shown or restored afterwards. Nullptr when the configuration has none.
    TaskWindow* OpenTask(int index);

    // Main menu commands.
    void ProcessMenuItem(int id);
    void OpenBreakdown();
    void OpenStorageChart();
    void OpenWhatIf();
    // File > Print...: the Report Type dialog, once the printing thread has settled what it
    // can offer.
    void PrintReport();
    // What the printing thread settled; waits for it (keeping the windows alive) while it
    // is still starting.
    print::PrinterStatus SettledPrinter();
    // A printing error for the user: the error alarm, then a box titled "Error:".
    void PMGPrnDispErrorMsg(const QString& text);

    // The commands that rearrange the windows and replace many values (menu_commands.cpp).
    // SetDefault: every field to its default, into its spin button, then every calculation.
    void SetDefault();
    // Switches to the configuration already stored in `config` after the user's OK (the
    // question, or the notice `szError` when it is not empty). False, with `oldcfg` back in
    // `config`, when the user did not answer OK.
    bool UpdateCnfg(NodeType oldcfg, int currid, std::string_view parstrg, std::string_view szError);
    void HideDlgWindows();
    // The task dialog that shows a field, or nullptr when that window does not exist.
    TaskDialog* SelectDlg(const record& r) const;
    // Puts field n's value into its spin button (for field 125 the answer into its radio
    // buttons); with `limits` its limits first.
    void PutValue(int n, bool limits = false);
    // Puts every value of the table, replaced as a whole (a file opened), into the dialogs
    // that show them; `limits(n)` tells whether field n takes its limits with its value.
    void PutAllValues(const std::function<bool(int)>& limits);
    // The task list entries of the current node type.
    void SyncTaskList();
    // The main window active with the focus on its task list.
    void FocusTaskList();
    // The file commands and the file they save to.
    FileCommands& files() { return *files_; }
    // The file the estimate belongs to, as the main window's title shows it.
    const CurrentFile* currentFile() const { return current_.get(); }
    // File > Recent files (nullptr once the main window is gone).
    RecentFiles* recentFiles() const;
    // `path` became Save's target (see CurrentFile::Taken); `userData` when it holds, or is
    // to hold, a user data file.
    void FileTaken(const QString& path, CurrentFile::Taken how, bool userData);

    // The main window was asked to close: the exit question, and on Yes the end.
    bool RequestExit();
    void MinRestoreDlgWindows(bool minimized);

    // Task totals of the task shown in frame `f`.
    std::pair<double, double> TaskTotals(Frame f) const;

    // What ends the program after the exit was confirmed (quits the event loop unless
    // replaced).
    void SetExitHandler(std::function<void()> h) { exitHandler_ = std::move(h); }
    bool hasEnded() const { return ended_; }

    // Enables or disables a menu item of frame `f`, if its window exists.
    void EnableMenuItem(Frame f, int item, bool enabled);
    bool IsMenuItemChecked(Frame f, int item) const;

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
    void ShowProductInfo();
    void StartPrinterOnceShown();
    void ProcessHelpItem(int id);
    void Shutdown();
    void EditSetDefaults();
    void EditUndo();
    void ChangeConfiguration(int item);

    SettingsRun settingsRun_;  // first: everything after it may use the settings
    Estimate estimate_;
    CharMetrics metrics_;
    HelpRouter help_;
    std::unique_ptr<HelpSystem> helpSystem_;  // after help_, which it answers for
    MainWindow* main_ = nullptr;
    std::array<QPointer<TaskWindow>, 8> frames_{};  // null once a window is gone
    QPointer<ChartDlgProc> chart_;
    QPointer<StorageChartWindow> storageChart_;
    QPointer<WhatIfWindow> whatIf_;
    std::array<bool, 8> restore_{};  // task windows hidden by minimising the main window
    // and the windows of the main window's View menu: breakdown, storage chart, what if
    std::array<bool, 3> restoreViews_{};
    bool minimized_ = false;
    bool ended_ = false;
    std::function<void()> exitHandler_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<CurrentFile> current_;
    QPointer<RecentFiles> recent_;  // a child of its menu
    std::unique_ptr<print::PrintThread> printer_;
    std::atomic<bool> windowsGone_{false};  // printing errors then go to standard error
    bool waitingForPrinter_ = false;
};

}  // namespace kalmir::gui
