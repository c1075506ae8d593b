#include "tasks/task_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <cstring>
#include <utility>

#include "app/menus.h"
#include "app/program.h"
#include "controls/message_box.h"
#include "controls/qt_text.h"
#include "estimate.h"
#include "format.h"
#include "menu_ids.h"
#include "range_texts.h"
#include "string_table.h"
#include "tasks/task_window.h"
#include "validation.h"

namespace kalmir::gui {
namespace {

constexpr std::uint32_t kRangeBoxStyle = MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL | MB_MOVEABLE;
constexpr std::uint32_t kDirsizeBoxStyle = MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE;

}  // namespace

void ShowRangeMessage(Estimate& e, const RangeCorrection& c) {
    e.FlushRefresh();  // the lines behind the box show the corrected value
    // The check runs once the focus has left the field: a screen reader is told the value the
    // field holds now with the box, not only by going back to it.
    const QString holds =
        ToQString(Format(range_text::kFieldNowHolds, LoadString(kLabelBase + c.field), c.corrected));
    MessageBox(nullptr, ToQString(RangeMessage(e, c)), ToQString(RangeMessageTitle()), 0,
               c.cause == Correction::Dirsize ? kDirsizeBoxStyle : kRangeBoxStyle, true, holds);
}

TaskDialog::TaskDialog(Program& program, TaskWindow& frame, int templateId,
                       std::span<const std::int16_t> fields)
    : QWidget(nullptr), program_(program), frame_(frame), templateId_(templateId), fields_(fields) {
    setObjectName(QStringLiteral("dialog_%1").arg(templateId));
    if (const DialogTemplate* t = FindDialogTemplate(templateId))
        controls_ = BuildDialog(*t, this, program.metrics());
    setMinimumSize(controls_.size());
    for (auto& [id, w] : controls_.all()) {
        if (auto* spin = qobject_cast<SpinButton*>(w)) {
            connect(spin, &SpinButton::notified, this,
                    [this](int sid, Notify code) { OnControl(sid, code); });
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            // However the button was chosen: clicked, by the arrow keys, or through a screen
            // reader's toggle action.
            const int rid = id;
            connect(radio, &QRadioButton::toggled, this, [this, rid](bool on) {
                if (on) OnControl(rid, Notify::Change);
            });
        }
    }
}

TaskDialog::~TaskDialog() {
    Detach();
}

void TaskDialog::Detach() {
    detached_ = true;
    for (auto& [id, w] : controls_.all()) disconnect(w, nullptr, this, nullptr);
}

Estimate& TaskDialog::estimate() const {
    return program_.estimate();
}

record& TaskDialog::F(int n) const {
    return estimate().fieldlst[static_cast<std::size_t>(n)];
}

void TaskDialog::Initialise() {
    Estimate& e = estimate();
    const Estimate::RefreshBatch batch(e);
    MenuSet& menus = frame_.menus();
    menus.Enable(IDM_SET_DEFAULTS, false);
    menus.Enable(IDM_UNDO, false);
    menus.Check(IDM_STORAGE_TOTALS, program_.windows().IsMenuItemChecked(Frame::Main, IDM_STORAGE_TOTALS));
    e.firstrun = 1;
    for (std::int16_t n : fields_) {
        record& r = F(n);
        const std::string_view eq = LoadString(n);
        r.Equation.fill('\0');
        std::memcpy(r.Equation.data(), eq.data(), std::min(eq.size(), r.Equation.size() - 1));
        if (auto* label = qobject_cast<QLabel*>(Label(n)))
            label->setText(ToQString(LoadString(kLabelBase + n)));
        HoldSubareaDefault(e, n);
        if (SpinButton* spin = Spin(n)) SetSpinButton2(spin, r);
    }
    const EntryChanges shown = WindowShown(e, frame_.frame());
    program_.editing().ApplyEntry(shown, this);
    for (const RangeCorrection& m : shown.messages) ShowRangeMessage(e, m);
    AfterFieldsLoaded();
    if (const int id = FocusAtOpen()) {
        currentField_ = id;
        openingFocus_ = id;
        openingFocusQuiet_ = false;
    } else {
        // Without a field to open on the keyboard still needs a visible, named place to
        // start from: the first field, taken without counting as an edit of it.
        openingFocus_ = FirstField();
        openingFocusQuiet_ = true;
    }
    if (QWidget* w = controls_.control(openingFocus_)) w->setFocus();
    // The opening line shows the field's equation completed with its figures, as an edit
    // of the field would, not the bare format.
    if (const int n = EquationAtOpen(); n >= 0) frame_.SetInfoLine(ToQString(e.EquationLine(n)));
    e.firstrun = 0;
    // While the window loads, the calculations leave the overall totals alone. A value the
    // window's rules moved on the way (one a file brought outside them) is a change like any
    // other: every totals line, the breakdown and the modified marker follow it.
    e.ShowAllTotals();
}

int TaskDialog::FirstField() const {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            if (const int id = controls_.idOf(w)) return id;
    return 0;
}

void TaskDialog::OnControl(int id, Notify code) {
    if (detached_) return;
    if (openingFocus_ != 0 && !program_.editing().programSets()) {
        // The focus the window opened with, and its comings and goings while the window
        // settles on the screen (a window manager may take it away and give it back), are
        // no edit: until the user acts in the window, they leave the Edit items as the
        // opening left them. A window that named no field to open on does not handle them.
        if (id == openingFocus_ && (code == Notify::SetFocus || code == Notify::KillFocus)) {
            if (openingFocusQuiet_) return;
            MenuSet& menus = frame_.menus();
            const bool defaults = menus.IsEnabled(IDM_SET_DEFAULTS);
            const bool undo = menus.IsEnabled(IDM_UNDO);
            Dispatch(id, code);
            menus.Enable(IDM_SET_DEFAULTS, defaults);
            menus.Enable(IDM_UNDO, undo);
            return;
        }
        openingFocus_ = 0;
    }
    Dispatch(id, code);
}

void TaskDialog::Dispatch(int id, Notify code) {
    // The field help is asked for is the one the user touched last, not one the program set
    // on the way (SNA PUs set MAXBFRU PUs).
    if (!program_.editing().programSets()) currentField_ = id;
    const Estimate::RefreshBatch batch(estimate());
    const bool view = std::exchange(equationView_, frame_.menus().IsChecked(IDM_EQUATION));
    {
        const FieldEditing::ProgramSets programSets(program_.editing());
        Control(id, code);
    }
    equationView_ = view;
}

namespace {

// How a spin button's notification brought its value.
EntryWay WayOf(const SpinButton* spin, SpinButton::Notify code) {
    switch (code) {
        case SpinButton::Notify::UpArrow: return EntryWay::ArrowUp;
        case SpinButton::Notify::DownArrow: return EntryWay::ArrowDown;
        case SpinButton::Notify::KillFocus: return EntryWay::Left;
        case SpinButton::Notify::SetFocus: return EntryWay::Set;
        case SpinButton::Notify::Change: break;
    }
    if (spin && spin->typing()) return EntryWay::Typing;
    if (spin && spin->entering()) return EntryWay::FromOutside;
    return EntryWay::Set;
}

}  // namespace

void TaskDialog::Control(int id, Notify code) {
    const int n = id - 500;
    if (std::find(fields_.begin(), fields_.end(), n) == fields_.end()) return;
    // A spin button that has shown no value yet (one loaded later in the window's order) has
    // nothing to read: the field keeps its value.
    const SpinButton* spin = Spin(n);
    const std::optional<std::int32_t> shown =
        spin && spin->hasValue() ? std::optional<std::int32_t>(spin->currentValue()) : std::nullopt;
    Entry(n, WayOf(spin, code), shown);
}

void TaskDialog::Entry(int n, EntryWay way, std::optional<std::int32_t> shown) {
    Estimate& e = estimate();
    const EntryChanges c = FinishEntry(e, n, way, shown, program_.editing().TypedEntries());
    program_.editing().ApplyEntry(c, this);
    if (c.checkAfterLeaving) {
        if (SpinButton* spin = Spin(n); spin && c.holdEntry) spin->holdEntry();
        Post([this, n] { FinishAfterLeaving(n); });
    }
    if (c.lineField >= 0) Equation(c.lineField);
    for (const RangeCorrection& m : c.messages) ShowRangeMessage(e, m);
}

// The check runs once the focus has moved. A value it corrects is an entry of the field
// again: the field reports last, and its equation is on the info line.
void TaskDialog::FinishAfterLeaving(int n) {
    Estimate& e = estimate();
    const EntryChanges c =
        FinishEntry(e, n, EntryWay::AfterLeaving, std::nullopt, program_.editing().TypedEntries());
    // A field that loses the focus as it is closed reports as a field the program set.
    {
        const FieldEditing::ProgramSets programSets(program_.editing());
        program_.editing().ApplyEntry(c, this);
    }
    if (c.lineField >= 0) {
        currentField_ = 500 + c.lineField;
        openingFocus_ = 0;
        if (frame_.menus().IsChecked(IDM_EQUATION)) ShowEquation(c.lineField);
    }
    for (const RangeCorrection& m : c.messages) ShowRangeMessage(e, m);
}

void TaskDialog::Post(std::function<void()> f) {
    QMetaObject::invokeMethod(
        this,
        [this, f = std::move(f)] {
            if (detached_) return;
            const Estimate::RefreshBatch batch(estimate());
            f();
        },
        Qt::QueuedConnection);
}

void TaskDialog::Equation(int n) {
    if (equationView_) ShowEquation(n);
}

void TaskDialog::FocusCurrentField() {
    QWidget* w = controls_.control(currentField_);
    if (!w) return;
    if (w->hasFocus())
        OnControl(currentField_, Notify::SetFocus);
    else
        w->setFocus(Qt::OtherFocusReason);
}

// Help is about the control F1 was pressed in: the one with the focus, which is the current
// field once its focus notification came; before that (a window not yet active) the focus
// tells it.
void TaskDialog::Help() {
    int control = currentField_;
    for (QWidget* focus = focusWidget(); focus && focus != this; focus = focus->parentWidget()) {
        if (const int id = controls_.idOf(focus)) {
            control = id;
            break;
        }
    }
    HelpRouter& help = program_.help();
    help.SetActiveWindow(templateId_, control);
    if (const int panel = SpecialHelpPanel(control))
        help.Panel(panel);
    else
        help.Context();
}

void TaskDialog::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_F1:
            Help();
            e->accept();
            return;
        case Qt::Key_Escape:  // a task dialog is never dismissed
            e->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter leaves the field as Tab does, and so runs the checks of leaving it.
            if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
                focusNextChild();
                e->accept();
                return;
            }
            break;
        case Qt::Key_Space:
            if (SwallowsSpace()) {
                e->accept();
                return;
            }
            break;
        default: break;
    }
    QWidget::keyPressEvent(e);
}

// The dialog never closes itself; closing the task window hides the window with it.
void TaskDialog::closeEvent(QCloseEvent* e) {
    e->ignore();
}

void TaskDialog::SetSpinButton2(SpinButton* spin, const record& field) {
    spin->setLimits(field.Min, field.Max);
    spin->setCurrentValue(field.Value);
}

void TaskDialog::EnableInputField(int n, bool enabled) {
    if (SpinButton* spin = Spin(n)) spin->setEnabled(enabled);
    if (QWidget* label = Label(n)) label->setEnabled(enabled);
}

void TaskDialog::ValueSetByRules(int n) {
    if (ShowsLineWhenSet(n) && frame_.menus().IsChecked(IDM_EQUATION)) ShowEquation(n);
}

void TaskDialog::ShowClosed(int n) {
    const record& r = F(n);
    if (SpinButton* spin = Spin(n)) spin->overrideLimits(r.Min, r.Max);
    EnableInputField(n, false);
}

void TaskDialog::ShowEquation(int n) {
    frame_.SetInfoLine(ToQString(estimate().EquationLine(n)));
}

}  // namespace kalmir::gui
