#pragma once
// The running desktop program: the one estimate, the main window, the task windows and the
// breakdown window. It is the estimate's display: the calculations reach the menus, totals
// lines and breakdown of the windows through it; a window not created yet is a no-op.

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "char_metrics.h"
#include "chart_dialog.h"
#include "display.h"
#include "estimate.h"
#include "help_request.h"

namespace kalmir::gui {

class ChartDlgProc;
class HelpSystem;
class MainWindow;
class MenuSet;
class TaskWindow;

class Program : public QObject, public Display {
    Q_OBJECT
public:
    Program();
    ~Program() override;

    // Start-up up to the running main window. False when the user left the program from
    // the configuration dialog; everything is then released already.
    bool StartUp();

    Estimate& estimate() { return estimate_; }
    const CharMetrics& metrics() const { return metrics_; }
    MainWindow* mainWindow() const { return main_; }
    TaskWindow* taskWindow(Frame f) const { return frames_[static_cast<std::size_t>(f)]; }
    MenuSet* menus(Frame f) const;
    // The help instance: every F1 and Help menu request goes through it.
    HelpRouter& help() { return help_; }
    // What answers the requests: nullptr when help could not be created.
    HelpSystem* helpSystem() const { return helpSystem_.get(); }
    ChartDlgProc* breakdownWindow() const { return chart_; }

    // 1 while the program itself sets a spin button's value.
    std::uint16_t update = 0;

    // The task window of task list entry `index` for the current configuration; created on
    // first use, shown or restored afterwards. Nullptr when the configuration has none.
    TaskWindow* OpenTask(int index);
    static Frame TaskFrame(int index, std::uint16_t config, bool* exists);

    // Main menu commands.
    void ProcessMenuItem(int id);
    void OpenBreakdown();

    // The main window was asked to close: the exit question, and on Yes the end.
    bool RequestExit();
    void MinRestoreDlgWindows(bool minimized);

    // Task totals of the task shown in frame `f`.
    std::pair<double, double> TaskTotals(Frame f) const;

    // What ends the program after the exit was confirmed (quits the event loop unless
    // replaced).
    void SetExitHandler(std::function<void()> h) { exitHandler_ = std::move(h); }
    bool hasEnded() const { return ended_; }

    // Display.
    void EnableMenuItem(Frame f, int item, bool enabled) override;
    bool IsMenuItemChecked(Frame f, int item) const override;
    void SetStatusLine(Frame f, std::string_view text) override;
    void SetMainTotalsLine(std::string_view text) override;
    void RefreshBreakdown(const Estimate& e) override;

private:
    void ShowProductInfo();
    void ProcessHelpItem(int id);
    void Shutdown();

    Estimate estimate_;
    CharMetrics metrics_;
    HelpRouter help_;
    std::unique_ptr<HelpSystem> helpSystem_;  // after help_, which it answers for
    MainWindow* main_ = nullptr;
    std::array<TaskWindow*, 8> frames_{};
    QPointer<ChartDlgProc> chart_;
    std::array<bool, 8> restore_{};  // task windows hidden by minimising the main window
    bool minimized_ = false;
    bool ended_ = false;
    std::function<void()> exitHandler_;
};

}  // namespace kalmir::gui
