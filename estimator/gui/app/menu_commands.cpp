// The main window's commands: opening the task windows and the View windows, Print, Edit >
// Set to defaults and Undo changes, the configuration change, the View switches and the Help
// menu; and the commands of a task window that replace its values.

#include "app/menu_commands.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include "app/command_boxes.h"
#include "app/field_editing.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "app/product_info.h"
#include "app/program.h"
#include "app/window_geometry.h"
#include "app/window_registry.h"
#include "command_texts.h"
#include "config_texts.h"
#include "controls/qt_text.h"
#include "controls/window_placement.h"
#include "field_ids.h"
#include "field_reset.h"
#include "files/export_pdf_dialog.h"
#include "files/file_commands.h"
#include "files/print_dialog.h"
#include "format.h"
#include "help/help_system.h"
#include "help_tables.h"
#include "menu_ids.h"
#include "node_type.h"
#include "planning/chart_dialog.h"
#include "planning/storage_chart.h"
#include "planning/what_if.h"
#include "task_texts.h"
#include "tasks/task_dialogs.h"
#include "tasks/task_window.h"

namespace kalmir::gui {
namespace {

namespace ct = command_text;

// The control of the Major window's dialog that SetDefault gives the focus.
constexpr int kNo = 11025;

}  // namespace

MenuCommands::MenuCommands(Program& program)
    : program_(program), estimate_(program.estimate()), windows_(program.windows()) {}

TaskWindow* MenuCommands::OpenTask(int index) {
    const std::optional<Frame> frame = TaskFrame(index, estimate_.config);
    if (!frame) return nullptr;
    const Frame f = *frame;
    // The slot is a reference into the registry, so assigning to it below registers the new
    // window. As a QPointer it turns null when the window is destroyed, and the next call then
    // builds a new one.
    QPointer<TaskWindow>& w = windows_.taskWindowSlot(f);
    if (!w) {
        // Override cursors form a stack, so this call needs the matching restore at the end of the
        // branch.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        w = new TaskWindow(program_, f);
        if (program_.helpSystem()) program_.helpSystem()->Associate(w, w->windowLayout().dialog);
        w->CreateDialog();
        // Without a text for the configuration the title is built with an empty node type instead
        // of following a null pointer.
        const ConfigText* text = FindConfigText(estimate_.config);
        w->setWindowTitle(ToQString(TaskWindowTitle(index, text ? text->nodeType : std::string_view{})));
        ShowInRememberedPlace(w, w->objectName(), w->windowLayout().sizable,
                              [w] { PlaceByFrame(w, w->windowLayout().x, w->windowLayout().y); });
        w->raise();
        w->activateWindow();
        QApplication::restoreOverrideCursor();
    } else {
        // A hidden window is shown in the state it had, a visible one is brought back to normal
        // size. The test after this catches a window that was hidden while minimised, which show()
        // alone would leave minimised.
        if (!w->isVisible())
            w->show();
        else
            w->showNormal();
        if (w->isMinimized()) w->showNormal();
        w->raise();
        w->activateWindow();
        // After a change to a node type without subarea support the window opens on its
        // first field that still counts.
        if (f == Frame::Major && program_.editing().TakeMajorFocusPending()) {
            if (SpinButton* spin = w->dialog()->Spin(2)) spin->setFocus(Qt::OtherFocusReason);
        }
    }
    return w;
}

void MenuCommands::OpenBreakdown() {
    if (windows_.breakdownWindowSlot()) {
        windows_.breakdownWindowSlot()->raise();
        windows_.breakdownWindowSlot()->activateWindow();
        return;
    }
    // The window goes into its slot before the totals are shown, so that the refresh can reach it
    // through the registry.
    windows_.breakdownWindowSlot() = new ChartDlgProc(program_, windows_.mainWindow());
    if (program_.helpSystem())
        program_.helpSystem()->Associate(windows_.breakdownWindowSlot(), ChartDlgProc::kDialogId);
    estimate_.ShowOverallTotals();  // fills the new window
    windows_.breakdownWindowSlot()->show();
    KeepInsideScreen(windows_.breakdownWindowSlot());
}

// A window of its own opened from the View menu: brought to the front when it is open.
template <typename Window, typename Make>
void OpenOwnWindow(QPointer<Window>& w, QWidget* owner, Make&& make) {
    // An open window is only brought forward: `make` is not called again, so its filling or first
    // run belongs to creation alone.
    if (w) {
        w->showNormal();
        w->raise();
        w->activateWindow();
        return;
    }
    w = make();
    // The window is shown before it is placed, because the size of the frame around it is not
    // reliably known until then.
    w->show();
    // A little below and right of the main window, wholly on the screen.
    if (owner)
        PlaceFrameAt(w, owner->frameGeometry().topLeft() + QPoint(40, 40));
    else
        KeepInsideScreen(w);
    w->raise();
    w->activateWindow();
}

void MenuCommands::OpenStorageChart() {
    OpenOwnWindow(windows_.storageChartWindowSlot(), windows_.mainWindow(), [this] {
        auto* w = new StorageChartWindow(windows_.mainWindow());
        if (program_.helpSystem()) program_.helpSystem()->Associate(w, IDM_STORAGE_CHART);
        // Filled while still hidden; OpenOwnWindow shows the window after this returns.
        w->Fill(estimate_);
        return w;
    });
}

void MenuCommands::OpenWhatIf() {
    OpenOwnWindow(windows_.whatIfWindowSlot(), windows_.mainWindow(), [this] {
        auto* w = new WhatIfWindow(estimate_, windows_.mainWindow(), &program_.help());
        if (program_.helpSystem()) program_.helpSystem()->Associate(w, IDM_WHAT_IF);
        w->Run();
        return w;
    });
}

void MenuCommands::ProcessMenuItem(int id) {
    switch (id) {
        case IDM_STORAGE_TOTALS: {
            // The mark in the main window's menu is the state of the switch. Its opposite is
            // copied to the menus of the task windows that exist, so all of them agree.
            const bool on = !windows_.menus(Frame::Main)->IsChecked(IDM_STORAGE_TOTALS);
            windows_.menus(Frame::Main)->Check(IDM_STORAGE_TOTALS, on);
            for (Frame f : AllTaskFrames())
                if (MenuSet* m = windows_.menus(f)) m->Check(IDM_STORAGE_TOTALS, on);
            if (on) {
                // Switching on shows the totals anew; switching off empties the main totals line
                // and the status line of each task frame.
                estimate_.ShowAllTotals();
            } else {
                program_.SetMainTotalsLine({});
                for (Frame f : AllTaskFrames()) program_.SetStatusLine(f, {});
            }
            break;
        }
        case IDM_EQUATION: {
            const bool on = !windows_.menus(Frame::Main)->IsChecked(IDM_EQUATION);
            windows_.menus(Frame::Main)->Check(IDM_EQUATION, on);
            for (Frame f : AllTaskFrames())
                if (MenuSet* m = windows_.menus(f)) m->Check(IDM_EQUATION, on);
            for (Frame f : AllTaskFrames()) {
                TaskWindow* w = windows_.taskWindow(f);
                if (!w) continue;
                // Off clears the information line of each existing task window. On acts just for
                // the four frames named below; any other window keeps its line as it is.
                if (!on) {
                    w->SetInfoLine({});
                } else if (f == Frame::Major || f == Frame::Network || f == Frame::Session ||
                           f == Frame::Dynamic) {
                    // The field that reported last shows its equation as it does when it gets
                    // the focus, whether or not its window is the active one.
                    TaskDialog* d = w->dialog();
                    // Field identifiers lie 500 above the spin button numbers: a current field of
                    // 502 asks for Spin(2). When there is no such spin button, nothing is shown.
                    if (d->Spin(d->currentField() - 500))
                        d->OnControl(d->currentField(), SpinButton::Notify::SetFocus);
                }
            }
            FocusTaskList();
            break;
        }
        case IDM_PRINT: PrintReport(); break;
        case IDM_BREAKDOWN: OpenBreakdown(); break;
        case IDM_STORAGE_CHART: OpenStorageChart(); break;
        case IDM_WHAT_IF: OpenWhatIf(); break;
        case IDM_EXPORT_PDF: ExportPdf(program_); break;
        case IDM_OPEN_HOST_DATA: program_.files().OpenHostData(); break;
        case IDM_OPEN_USER_DATA: program_.files().OpenUserData(); break;
        case IDM_SAVE: program_.files().Save(); break;
        case IDM_SAVE_AS: program_.files().SaveAs(); break;
        case IDM_SET_DEFAULTS: EditSetDefaults(); break;
        case IDM_UNDO: EditUndo(); break;
        case IDM_HELP_INDEX:
        case IDM_GENERAL_HELP:
        case IDM_USING_HELP:
        case IDM_GETTING_STARTED:
        case IDM_KEYS_HELP:
        case IDM_PRODUCT_INFO: ProcessHelpItem(id); break;
        default:
            // The configuration items form a continuous range of identifiers, so they are tested
            // here as a range and not listed as cases.
            if (id >= IDM_CONFIG_FIRST && id <= IDM_CONFIG_LAST) ChangeConfiguration(id);
            break;  // every other identifier, the keypad Enter's 20095 among them, is ignored
    }
}

// The Help menu of the main window: help is asked from the main window.
void MenuCommands::ProcessHelpItem(int id) {
    // Help has to know the asking window before any of the calls below, so this comes ahead of the
    // switch.
    program_.help().SetActiveWindow(MainWindow::kHelpWindow, MainWindow::kHelpWindow);
    switch (id) {
        case IDM_HELP_INDEX: program_.help().Index(); break;
        case IDM_GENERAL_HELP: program_.help().Extended(); break;
        case IDM_USING_HELP: program_.help().UsingHelp(); break;
        case IDM_GETTING_STARTED: program_.help().Panel(help::kGettingStartedPanel); break;
        case IDM_KEYS_HELP: program_.help().Panel(help::kKeysHelpPanel); break;
        case IDM_PRODUCT_INFO: {
            ProductInfoBox box(windows_.mainWindow());
            box.exec();
            break;
        }
        default: break;
    }
}

void MenuCommands::PrintReport() {
    // A second Print command that arrives during the wait for the printer returns here, so two
    // dialogs cannot come out of one wait.
    if (waitingForPrinter_ || !windows_.mainWindow()) return;
    waitingForPrinter_ = true;
    const print::PrinterStatus status = program_.SettledPrinter();
    waitingForPrinter_ = false;
    // The program may have ended or the main window may have gone during the wait, so both are
    // checked again before a dialog gets the window as its parent.
    if (program_.hasEnded() || !windows_.mainWindow()) return;
    PrintDlgProc dialog(program_, status, windows_.mainWindow());
    dialog.exec();
}

void MenuCommands::EnableMajNodeFields(bool subarea) {
    const Estimate::RefreshBatch batch(estimate_);
    // The field table changes whether or not the Major Node Activation window exists; its
    // calculations follow, so that the totals are right at once.
    auto* major = static_cast<MajNodeDlgProc*>(windows_.dialog(Frame::Major));
    // The last argument tells whether the Major window exists. The changes that come back are
    // applied first, and the messages about corrected ranges follow.
    const EntryChanges c = SubareaSupportChanged(estimate_, subarea, major != nullptr);
    program_.editing().ApplyEntry(c, nullptr);
    for (const RangeCorrection& m : c.messages) ShowRangeMessage(estimate_, m);
    // Losing subarea support leaves a request that OpenTask takes up when the Major window is next
    // opened; gaining support clears it.
    program_.editing().SetMajorFocusPending(!subarea);
    if (major) major->ShowSubareaChange();
    FocusTaskList();
}

void MenuCommands::SyncTaskList() {
    if (windows_.mainWindow()) windows_.mainWindow()->SetTaskEntries(TaskList(estimate_.config));
}

void MenuCommands::FocusTaskList() {
    if (!windows_.mainWindow()) return;
    // The window is activated first, since a focus set inside an inactive window does not receive
    // the keyboard until that window becomes active.
    windows_.mainWindow()->activateWindow();
    windows_.mainWindow()->taskList()->setFocus(Qt::OtherFocusReason);
}

void MenuCommands::HideDlgWindows() {
    windows_.HideTaskWindows();
    program_.help().Dismiss();
}

void MenuCommands::SetDefault() {
    const Estimate::RefreshBatch batch(estimate_);
    // The namespace is needed: inside this class a bare SetDefault would mean this method. The
    // function resets the fields and calls back with a field number for each value to be put into
    // its control.
    kalmir::SetDefault(estimate_, [this](int n) { program_.editing().PutValue(n); });
    // With the defaults in place there is nothing left to reset, so the item goes grey in the main
    // menu and for the task frames.
    windows_.menus(Frame::Main)->Enable(IDM_SET_DEFAULTS, false);
    for (Frame f : AllTaskFrames()) windows_.EnableMenuItem(f, IDM_SET_DEFAULTS, false);
    if (TaskWindow* w = windows_.taskWindow(Frame::Major))
        if (QWidget* no = w->dialog()->controls().control(kNo)) no->setFocus(Qt::OtherFocusReason);
    // The calculations run last, when all the fields hold their new values.
    estimate_.RecalculateAll();
}

void MenuCommands::EditSetDefaults() {
    // SetDefault itself asks nothing, because UpdateCnfg also calls it after its own question; the
    // confirmation for the menu command is therefore here.
    if (CommandBox(windows_.mainWindow(), Joined(ct::kSetDefaults, ct::kDataLost), ct::kSetDefaultsTitle,
                   ct::kIdSetDefaults, MB_OKCANCEL) == MBID_OK)
        SetDefault();
    FocusTaskList();
}

void MenuCommands::EditUndo() {
    if (CommandBox(windows_.mainWindow(), Joined(ct::kUndo, ct::kDataLost), ct::kUndoTitle, ct::kIdUndo,
                   MB_OKCANCEL) == MBID_OK) {
        // The inner block ends the batch before the focus moves to the task list.
        const Estimate::RefreshBatch batch(estimate_);
        UndoChanges(estimate_, [this](int n) { program_.editing().PutValue(n); });
        estimate_.RecalculateAll();
        // One undo uses up the command: the item is disabled here and for the task frames.
        windows_.menus(Frame::Main)->Enable(IDM_UNDO, false);
        for (Frame f : AllTaskFrames()) windows_.EnableMenuItem(f, IDM_UNDO, false);
    }
    FocusTaskList();
}

void MenuCommands::ChangeConfiguration(int item) {
    // An item that belongs to no node type falls through the loop and changes nothing. Each code
    // in kNodeTypes must have a text, as the result is used without a null test.
    for (const NodeType code : kNodeTypes) {
        const ConfigText* text = FindConfigText(code);
        if (text->menuItem != item) continue;
        // The item of the current node type is disabled, so the code always changes here.
        const NodeType old = estimate_.config;
        // The new type is stored before the question is asked, because UpdateCnfg reads it from
        // the estimate; `old` lets it go back if the user declines.
        estimate_.config = code;
        UpdateCnfg(old, item, text->nodeType, {});
        return;
    }
}

bool MenuCommands::UpdateCnfg(NodeType oldcfg, int currid, std::string_view parstrg,
                              std::string_view szError) {
    // An empty szError asks the question with OK and Cancel; otherwise the text is shown as a
    // notice with OK but no Cancel. In both cases any answer other than OK restores the old type,
    // before a window or menu has been touched.
    const int answer =
        szError.empty() ? CommandBox(windows_.mainWindow(), Joined(ct::kChangeConfig, ct::kChangeConfigEnd),
                                     ct::kChangeConfigTitle, ct::kIdChangeConfig, MB_OKCANCEL | MB_HELP)
                        : CommandBox(windows_.mainWindow(), szError, ct::kChangeConfigTitle,
                                     ct::kIdChangeConfig, MB_OK | MB_HELP);
    if (answer != MBID_OK) {
        estimate_.config = oldcfg;
        return false;
    }
    Estimate& e = estimate_;
    const NodeType config = e.config;
    HideDlgWindows();
    windows_.menus(Frame::Main)->Enable(currid, false);

    // This branch and the next run when the change crosses the line between subarea and other
    // nodes. Between two types on the same side neither runs, and the task list stays as it is.
    if (IsSubareaNode(config) && !IsSubareaNode(oldcfg)) {
        SyncTaskList();  // no APPN Network Setup
        e.InitCalcSess();
        e.CalcDyn();
        e.ShowOverallTotals();
    }
    if (!IsSubareaNode(config) && IsSubareaNode(oldcfg)) {
        SyncTaskList();  // APPN Network Setup back as the last entry
        // The APPN figures are calculated first here, as this part counts again; the overall
        // totals are shown last, once session and dynamic figures are done.
        e.CalcAPPN();
        e.InitCalcSess();
        e.CalcDyn();
        e.ShowOverallTotals();
    }
    // Subarea support is a separate test from being a subarea node, so these calls can run with or
    // without the branches above. They rely on the new type already being in the estimate.
    if (HasSubareaSupport(config) && LacksSubareaSupport(oldcfg)) EnableMajNodeFields(true);
    if (LacksSubareaSupport(config) && HasSubareaSupport(oldcfg)) EnableMajNodeFields(false);

    // All fields return to their defaults on any accepted change, even when none of the conditions
    // above held, and are recalculated for the new type.
    SetDefault();

    // The chosen item is disabled and the others enabled, which makes the previous type available
    // again. ChangeConfiguration counts on the current type's item being disabled.
    for (int item = IDM_CONFIG_FIRST; item <= IDM_CONFIG_LAST; ++item)
        windows_.menus(Frame::Main)->Enable(item, item != currid);
    windows_.mainWindow()->configLine()->setText(ToQString(Format(ct::kConfigLine, parstrg)));
    // Windows that already exist get the new node type in their titles; one created later gets it
    // in OpenTask.
    for (Frame f : TaskFrames(config))
        if (TaskWindow* w = windows_.taskWindow(f))
            w->setWindowTitle(ToQString(TaskWindowTitle(TaskOfFrame(f), parstrg)));
    return true;
}

// The commands of a task window act only on the fields that belong to it: those whose
// window is this one by SelectDlg.
void TaskWindow::SetWindowDefaults() {
    if (CommandBox(program_.windows().mainWindow(), Joined(ct::kWindowSetDefaults, ct::kDataLost),
                   ct::kSetDefaultsTitle, ct::kIdNone, MB_OKCANCEL) != MBID_OK) {
        FocusDialog();
        return;
    }
    Estimate& e = program_.estimate();
    const Estimate::RefreshBatch batch(e);
    // Values go into the controls through the first callback; the second hands field numbers to
    // the dialog's ShowClosed. The namespace keeps the call from meaning this method.
    kalmir::SetWindowDefaults(
        e, frame(), [this](int n) { program_.editing().PutValue(n); },
        [this](int n) { dialog_->ShowClosed(n); });
    // This touches the window's own menu alone, since fields of other windows may still differ
    // from their defaults.
    menus_->Enable(IDM_SET_DEFAULTS, false);
    e.RecalculateAll();
    FocusFirstField();
}

void TaskWindow::UndoWindowChanges() {
    if (CommandBox(program_.windows().mainWindow(), Joined(ct::kWindowUndo, ct::kDataLost), ct::kUndoTitle,
                   ct::kIdNone, MB_OKCANCEL) != MBID_OK) {
        FocusDialog();
        return;
    }
    Estimate& e = program_.estimate();
    const Estimate::RefreshBatch batch(e);
    // Undo may bring back values that differ from the defaults, so Set to defaults is disabled
    // only when the function reports that all are at their defaults.
    const bool allDefault =
        kalmir::UndoWindowChanges(e, frame(), [this](int n) { program_.editing().PutValue(n); });
    e.RecalculateAll();
    menus_->Enable(IDM_UNDO, false);
    if (allDefault) menus_->Enable(IDM_SET_DEFAULTS, false);
    FocusFirstField();
}

// The window's own dialog takes the focus on its first control that the Tab key reaches. The
// window is made active too: the question before belongs to the main window, which a window
// manager may make active again as the question closes.
void TaskWindow::FocusFirstField() {
    if (!dialog_) return;
    raise();
    activateWindow();
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // the dialog. Widgets outside the dialog are passed over, and visibility is judged relative to
    // the dialog, so it does not matter whether the window itself is on the screen yet.
    for (QWidget* w = dialog_->nextInFocusChain(); w && w != dialog_; w = w->nextInFocusChain()) {
        if (dialog_->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(dialog_) &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace kalmir::gui
