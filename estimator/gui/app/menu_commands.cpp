// The main window's commands that replace many values or rearrange the windows: Edit >
// Set to defaults and Undo changes, the configuration change, hiding the task windows, and
// putting field values into the spin buttons of the dialogs that show them.

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include "app/command_boxes.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "app/program.h"
#include "command_texts.h"
#include "config_texts.h"
#include "field_ids.h"
#include "field_reset.h"
#include "format.h"
#include "menu_ids.h"
#include "node_type.h"
#include "tasks/task_dialogs.h"
#include "tasks/task_window.h"

namespace kalmir::gui {
namespace {

namespace ct = command_text;

constexpr int kYes = 11015, kNo = 11025;

}  // namespace

TaskDialog* Program::SelectDlg(const record& r) const {
    const std::optional<Frame> f = kalmir::SelectDlg(r, estimate_.config);
    if (!f) return nullptr;
    TaskWindow* w = taskWindow(*f);
    return w ? w->dialog() : nullptr;
}

void Program::PutValue(int n, bool limits) {
    // A copy: the spin button reports the new value at once, and its handler may change the
    // table before the value is put.
    const record r = estimate_.fieldlst[static_cast<std::size_t>(n)];
    TaskDialog* d = SelectDlg(r);
    if (!d) return;
    if (n == kSessionManagerApplications) {
        // The answer has no spin button: its radio buttons show it, and choosing one runs
        // the window's own handling of the question.
        if (auto* radio = d->controls().as<QRadioButton>(r.Value == 1 ? kYes : kNo)) radio->click();
        return;
    }
    SpinButton* spin = d->Spin(n);
    if (!spin) return;
    if (limits)
        TaskDialog::SetSpinButton2(spin, r);
    else
        spin->setCurrentValue(r.Value);
}

void Program::PutAllValues(const std::function<bool(int)>& limits) {
    // Some fields' rules read another field's spin button (Comm. subareas reads Max subarea
    // number): every spin button shows its new value before the first is notified, so that
    // none of them reads, and puts back, a value from before the table was replaced.
    for (int n = 0; n < kFieldCount; ++n) {
        if (n == kSessionManagerApplications) continue;
        const record& r = estimate_.fieldlst[static_cast<std::size_t>(n)];
        if (TaskDialog* d = SelectDlg(r))
            if (SpinButton* spin = d->Spin(n)) spin->showValue(r.Value);
    }
    for (int n = 0; n < kFieldCount; ++n) PutValue(n, limits(n));
}

void Program::SyncTaskList() {
    if (main_) main_->SetTaskEntries(TaskList(estimate_.config));
}

void Program::FocusTaskList() {
    if (!main_) return;
    main_->activateWindow();
    main_->taskList()->setFocus(Qt::OtherFocusReason);
}

void Program::HideDlgWindows() {
    for (TaskWindow* w : frames_)
        if (w) w->hide();
    help_.Dismiss();
}

void Program::SetDefault() {
    const Estimate::RefreshBatch batch(estimate_);
    kalmir::SetDefault(estimate_, [this](int n) { PutValue(n); });
    menus(Frame::Main)->Enable(IDM_SET_DEFAULTS, false);
    for (Frame f : AllTaskFrames()) EnableMenuItem(f, IDM_SET_DEFAULTS, false);
    if (TaskWindow* w = taskWindow(Frame::Major))
        if (QWidget* no = w->dialog()->controls().control(kNo)) no->setFocus(Qt::OtherFocusReason);
    estimate_.RecalculateAll();
}

void Program::EditSetDefaults() {
    if (CommandBox(main_, Joined(ct::kSetDefaults, ct::kDataLost), ct::kSetDefaultsTitle, ct::kIdSetDefaults,
                   MB_OKCANCEL) == MBID_OK)
        SetDefault();
    FocusTaskList();
}

void Program::EditUndo() {
    if (CommandBox(main_, Joined(ct::kUndo, ct::kDataLost), ct::kUndoTitle, ct::kIdUndo, MB_OKCANCEL) ==
        MBID_OK) {
        const Estimate::RefreshBatch batch(estimate_);
        UndoChanges(estimate_, [this](int n) { PutValue(n); });
        estimate_.RecalculateAll();
        menus(Frame::Main)->Enable(IDM_UNDO, false);
        for (Frame f : AllTaskFrames()) EnableMenuItem(f, IDM_UNDO, false);
    }
    FocusTaskList();
}

void Program::ChangeConfiguration(int item) {
    for (const NodeType code : kNodeTypes) {
        const ConfigText* text = FindConfigText(code);
        if (text->menuItem != item) continue;
        // The item of the current node type is disabled, so the code always changes here.
        const NodeType old = estimate_.config;
        estimate_.config = code;
        UpdateCnfg(old, item, text->nodeType, {});
        return;
    }
}

bool Program::UpdateCnfg(NodeType oldcfg, int currid, std::string_view parstrg, std::string_view szError) {
    const int answer =
        szError.empty()
            ? CommandBox(main_, Joined(ct::kChangeConfig, ct::kChangeConfigEnd), ct::kChangeConfigTitle,
                         ct::kIdChangeConfig, MB_OKCANCEL | MB_HELP)
            : CommandBox(main_, szError, ct::kChangeConfigTitle, ct::kIdChangeConfig, MB_OK | MB_HELP);
    if (answer != MBID_OK) {
        estimate_.config = oldcfg;
        return false;
    }
    Estimate& e = estimate_;
    const NodeType config = e.config;
    HideDlgWindows();
    menus(Frame::Main)->Enable(currid, false);

    if (IsSubareaNode(config) && !IsSubareaNode(oldcfg)) {
        SyncTaskList();  // no APPN Network Setup
        e.InitCalcSess();
        e.CalcDyn();
        e.ShowOverallTotals();
    }
    if (!IsSubareaNode(config) && IsSubareaNode(oldcfg)) {
        SyncTaskList();  // APPN Network Setup back as the last entry
        e.CalcAPPN();
        e.InitCalcSess();
        e.CalcDyn();
        e.ShowOverallTotals();
    }
    if (HasSubareaSupport(config) && LacksSubareaSupport(oldcfg)) EnableMajNodeFields(true);
    if (LacksSubareaSupport(config) && HasSubareaSupport(oldcfg)) EnableMajNodeFields(false);

    SetDefault();

    for (int item = IDM_CONFIG_FIRST; item <= IDM_CONFIG_LAST; ++item)
        menus(Frame::Main)->Enable(item, item != currid);
    main_->configLine()->setText(ToQString(Format(ct::kConfigLine, parstrg)));
    for (Frame f : TaskFrames(config))
        if (TaskWindow* w = taskWindow(f))
            w->setWindowTitle(ToQString(TaskWindowTitle(TaskOfFrame(f), parstrg)));
    return true;
}

// The commands of a task window act only on the fields that belong to it: those whose
// window is this one by SelectDlg.
void TaskWindow::SetWindowDefaults() {
    if (CommandBox(program_.mainWindow(), Joined(ct::kWindowSetDefaults, ct::kDataLost),
                   ct::kSetDefaultsTitle, ct::kIdNone, MB_OKCANCEL) != MBID_OK) {
        FocusDialog();
        return;
    }
    Estimate& e = program_.estimate();
    const Estimate::RefreshBatch batch(e);
    kalmir::SetWindowDefaults(
        e, frame(), [this](int n) { program_.PutValue(n); }, [this](int n) { dialog_->ShowClosed(n); });
    menus_->Enable(IDM_SET_DEFAULTS, false);
    e.RecalculateAll();
    FocusFirstField();
}

void TaskWindow::UndoWindowChanges() {
    if (CommandBox(program_.mainWindow(), Joined(ct::kWindowUndo, ct::kDataLost), ct::kUndoTitle, ct::kIdNone,
                   MB_OKCANCEL) != MBID_OK) {
        FocusDialog();
        return;
    }
    Estimate& e = program_.estimate();
    const Estimate::RefreshBatch batch(e);
    const bool allDefault = kalmir::UndoWindowChanges(e, frame(), [this](int n) { program_.PutValue(n); });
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
    for (QWidget* w = dialog_->nextInFocusChain(); w && w != dialog_; w = w->nextInFocusChain()) {
        if (dialog_->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(dialog_) &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace kalmir::gui
