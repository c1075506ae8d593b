/*
 * Holds the top-level windows and acts on them as a group: finding, hiding, restoring, saving
 * their places and tearing them down. Task windows sit in an array indexed by the numeric value of
 * their Frame and, like the View windows, are held by QPointer, which turns null when the widget
 * is deleted; the main window is a raw pointer that has to be cleared by hand. Lookups build on
 * one another, from frame to window to dialog or menus, and pass a null on instead of following
 * it. Teardown is either immediate, through DeleteAll, or left to the event loop, through
 * ReleaseAll.
 */
#include "app/window_registry.h"

#include <utility>

#include "app/main_window.h"
#include "app/menus.h"
#include "app/window_geometry.h"
#include "files/user_settings.h"
#include "planning/chart_dialog.h"
#include "planning/storage_chart.h"
#include "planning/what_if.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

namespace kalmir::gui {

// Deleting a null pointer does nothing, so windows already gone need no test and a second call is
// harmless. The main window goes last because the View windows belong to it.
void WindowRegistry::DeleteAll() {
    delete chart_.data();
    delete storageChart_.data();
    delete whatIf_.data();
    for (QPointer<TaskWindow>& w : frames_) {
        delete w.data();
        w = nullptr;
    }
    // The pointer is cleared before the destructor runs, so code reached from there already finds
    // no main window.
    delete std::exchange(main_, nullptr);
}

ChartDlgProc* WindowRegistry::breakdownWindow() const {
    return chart_;
}
StorageChartWindow* WindowRegistry::storageChartWindow() const {
    return storageChart_;
}
WhatIfWindow* WindowRegistry::whatIfWindow() const {
    return whatIf_;
}

TaskWindow* WindowRegistry::taskWindow(Frame f) const {
    return frames_[static_cast<std::size_t>(f)].data();
}

TaskDialog* WindowRegistry::dialog(Frame f) const {
    TaskWindow* w = taskWindow(f);
    return w ? w->dialog() : nullptr;
}

// The qualified call reaches the free function that picks the frame; the bare name would find this
// member again.
TaskDialog* WindowRegistry::SelectDlg(const record& r, NodeType config) const {
    const std::optional<Frame> f = kalmir::SelectDlg(r, config);
    return f ? dialog(*f) : nullptr;
}

// The main window is not kept in the frame array, so its frame is answered first.
MenuSet* WindowRegistry::menus(Frame f) const {
    if (f == Frame::Main) return main_ ? &main_->menus() : nullptr;
    TaskWindow* w = taskWindow(f);
    return w ? &w->menus() : nullptr;
}

void WindowRegistry::EnableMenuItem(Frame f, int item, bool enabled) {
    if (MenuSet* m = menus(f)) m->Enable(item, enabled);
}

bool WindowRegistry::IsMenuItemChecked(Frame f, int item) const {
    MenuSet* m = menus(f);
    return m && m->IsChecked(item);
}

void WindowRegistry::HideTaskWindows() {
    for (TaskWindow* w : frames_)
        if (w) w->hide();
}

void WindowRegistry::MinRestoreDlgWindows(bool minimized) {
    // A repeated notice must stop here: a second minimise would find the windows hidden already
    // and overwrite their marks with false, and none would come back.
    if (minimized == minimized_) return;
    minimized_ = minimized;
    for (Frame f : AllTaskFrames()) {
        const auto i = static_cast<std::size_t>(f);
        TaskWindow* w = frames_[i].data();
        if (minimized) {
            // Only a window visible now is marked, so one that was hidden before stays hidden
            // after the restore.
            restore_[i] = w && w->isVisible();
            if (restore_[i]) w->hide();
        } else if (restore_[i]) {
            // The mark is cleared even when the window has been deleted in the meantime.
            restore_[i] = false;
            if (w) w->show();
        }
    }
    // The order must match that of the marks in restoreViews_, which are reached by the same
    // index.
    QWidget* const views[] = {chart_, storageChart_, whatIf_};
    for (std::size_t i = 0; i < restoreViews_.size(); ++i) {
        QWidget* w = views[i];
        if (minimized) {
            restoreViews_[i] = w && w->isVisible();
            if (restoreViews_[i]) w->hide();
        } else if (std::exchange(restoreViews_[i], false) && w) {
            // These windows belong to the main window, and a window manager may minimise them
            // with it before they are hidden here; restored, they come back as they were.
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->show();
        }
    }
}

void WindowRegistry::SaveGeometry(Settings& settings) const {
    if (main_) SaveWindowGeometry(settings, main_, main_->objectName(), false);
    for (TaskWindow* w : frames_)
        if (w) SaveWindowGeometry(settings, w, w->objectName(), w->windowLayout().sizable);
}

// deleteLater keeps each widget alive until the event loop runs again. The task slots and main_
// are emptied at once, so lookups stop finding those windows immediately, while the View pointers
// turn null only on the actual deletion.
void WindowRegistry::ReleaseAll() {
    if (chart_) chart_->deleteLater();
    if (storageChart_) storageChart_->deleteLater();
    if (whatIf_) whatIf_->deleteLater();
    for (QPointer<TaskWindow>& w : frames_) {
        if (w) {
            w->hide();
            w->deleteLater();
        }
        w = nullptr;
    }
    if (main_) {
        main_->hide();
        main_->deleteLater();
        main_ = nullptr;
    }
}

}  // namespace kalmir::gui
