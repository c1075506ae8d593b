#pragma once
// The windows of the desktop program and where each is found: the main window, the task
// windows by their frame, and the three windows of the main window's View menu. A window
// that is gone or not created yet is nullptr, and whatever is asked of it is a no-op.

#include <QPointer>
#include <array>

#include "display.h"
#include "node_type.h"

namespace kalmir::gui {

class ChartDlgProc;
class MainWindow;
class MenuSet;
class Settings;
class StorageChartWindow;
class TaskDialog;
class TaskWindow;
class WhatIfWindow;

class WindowRegistry {
public:
    WindowRegistry() = default;
    WindowRegistry(const WindowRegistry&) = delete;
    WindowRegistry& operator=(const WindowRegistry&) = delete;
    // Deletes the windows that are still there.
    ~WindowRegistry() { DeleteAll(); }
    void DeleteAll();

    MainWindow* mainWindow() const { return main_; }
    void SetMainWindow(MainWindow* w) { main_ = w; }
    TaskWindow* taskWindow(Frame f) const;
    // Where the task window of frame `f` is kept, for the one who creates it.
    QPointer<TaskWindow>& taskWindowSlot(Frame f) { return frames_[static_cast<std::size_t>(f)]; }
    // The task dialog of frame `f`, nullptr while its window does not exist.
    TaskDialog* dialog(Frame f) const;
    // The task dialog that shows a field on the node type, or nullptr when that window does
    // not exist.
    TaskDialog* SelectDlg(const record& r, NodeType config) const;
    MenuSet* menus(Frame f) const;
    void EnableMenuItem(Frame f, int item, bool enabled);
    bool IsMenuItemChecked(Frame f, int item) const;

    ChartDlgProc* breakdownWindow() const;
    StorageChartWindow* storageChartWindow() const;
    WhatIfWindow* whatIfWindow() const;
    QPointer<ChartDlgProc>& breakdownWindowSlot() { return chart_; }
    QPointer<StorageChartWindow>& storageChartWindowSlot() { return storageChart_; }
    QPointer<WhatIfWindow>& whatIfWindowSlot() { return whatIf_; }

    void HideTaskWindows();
    // The main window was minimised or restored: the task windows and the View windows that
    // were shown go and come back with it.
    void MinRestoreDlgWindows(bool minimized);
    // The places of the main window and the task windows, for the next run.
    void SaveGeometry(Settings& settings) const;
    // At the end of the program: every window hidden and released once control returns to
    // the event loop.
    void ReleaseAll();

private:
    MainWindow* main_ = nullptr;
    std::array<QPointer<TaskWindow>, 8> frames_{};  // null once a window is gone
    QPointer<ChartDlgProc> chart_;
    QPointer<StorageChartWindow> storageChart_;
    QPointer<WhatIfWindow> whatIf_;
    std::array<bool, 8> restore_{};  // task windows hidden by minimising the main window
    // and the windows of the main window's View menu: breakdown, storage chart, what if
    std::array<bool, 3> restoreViews_{};
    bool minimized_ = false;
};

}  // namespace kalmir::gui
