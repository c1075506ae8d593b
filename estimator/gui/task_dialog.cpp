#include "task_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <cstring>
#include <utility>

#include "estimate.h"
#include "format.h"
#include "menu_ids.h"
#include "menus.h"
#include "message_box.h"
#include "program.h"
#include "qt_text.h"
#include "range_texts.h"
#include "recalc_plan.h"
#include "string_table.h"
#include "task_window.h"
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

TaskDialog::UpdateScope::UpdateScope(Program& p) : program_(p), saved_(std::exchange(p.update, 1)) {}

TaskDialog::UpdateScope::~UpdateScope() {
    program_.update = saved_;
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
    menus.Check(IDM_STORAGE_TOTALS, program_.IsMenuItemChecked(Frame::Main, IDM_STORAGE_TOTALS));
    e.firstrun = 1;
    for (std::int16_t n : fields_) {
        record& r = F(n);
        const std::string_view eq = LoadString(n);
        r.Equation.fill('\0');
        std::memcpy(r.Equation.data(), eq.data(), std::min(eq.size(), r.Equation.size() - 1));
        if (auto* label = qobject_cast<QLabel*>(Label(n)))
            label->setText(ToQString(LoadString(kLabelBase + n)));
        PrepareField(n);
        if (SpinButton* spin = Spin(n)) SetSpinButton2(spin, r);
    }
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
    if (openingFocus_ != 0 && program_.controlDepth == 0) {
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
    if (program_.controlDepth == 0) currentField_ = id;
    const Estimate::RefreshBatch batch(estimate());
    const bool view = std::exchange(equationView_, frame_.menus().IsChecked(IDM_EQUATION));
    ++program_.controlDepth;
    Control(id, code);
    --program_.controlDepth;
    equationView_ = view;
}

void TaskDialog::Control(int id, Notify code) {
    const int n = id - 500;
    if (std::find(fields_.begin(), fields_.end(), n) != fields_.end()) FieldUpdate(n, code);
}

void TaskDialog::FieldUpdate(int n, Notify code) {
    Read(n);
    Check(n, code);
    Calc(n);
    Equation(n);
}

// A spin button that has shown no value yet (one loaded later in the window's order) has
// nothing to read: the field keeps its value.
void TaskDialog::Read(int n) {
    if (SpinButton* spin = Spin(n); spin && spin->hasValue()) F(n).Value = spin->currentValue();
}

std::int32_t TaskDialog::GuardedRead(int n) {
    record& r = F(n);
    const std::int32_t old = r.Value;
    if (r.hostdata == 0) Read(n);
    r.hostdata = 0;
    return old;
}

void TaskDialog::ReadUnlessHostdata(int n) {
    record& r = F(n);
    if (r.hostdata == 0) Read(n);
    r.hostdata = 0;
}

void TaskDialog::ReadLimits(int n) {
    if (const SpinButton* spin = Spin(n)) {
        F(n).Max = spin->upperLimit();
        F(n).Min = spin->lowerLimit();
    }
}

void TaskDialog::Check(int n, Notify code) {
    // A typed value below the minimum may be the first digits of a valid one ("1" on the way
    // to "10"): it is checked when the user leaves the field. A value above the maximum
    // cannot become valid by typing more and is checked at once.
    const record& r = F(n);
    const bool leaving = code == Notify::KillFocus;
    SpinButton* spin = Spin(n);
    if (r.Value < r.Min && (leaving || (spin && spin->typing()))) {
        if (leaving) {
            PostCheck(n, false);
            if (spin) spin->holdEntry();
        }
        return;
    }
    ValidateInputNew(n);
}

void TaskDialog::CheckOnLeaving(int n, Notify code, bool dirsize) {
    // Typing may pass through values outside the limits on the way to a valid one. A value
    // entered whole from outside has no leaving to wait for.
    if (code == Notify::KillFocus) {
        PostCheck(n, dirsize);
    } else if (const SpinButton* spin = Spin(n); spin && spin->entering()) {
        if (dirsize)
            ValidateInput2(n);
        else
            ValidateInputNew(n);
    }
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

// The check runs once the focus has moved.
void TaskDialog::PostCheck(int n, bool dirsize) {
    Post([this, n, dirsize] {
        if (dirsize)
            ValidateInput2(n);
        else
            ValidateInputNew(n);
    });
}

bool TaskDialog::Typing(int n) const {
    const SpinButton* spin = Spin(n);
    return spin && spin->typing();
}

bool TaskDialog::Entered(int n, Notify code) const {
    if (Typing(n)) return false;
    return code != Notify::KillFocus || F(n).Value >= F(n).Min;
}

std::optional<std::int32_t> TaskDialog::CountBefore(int n, Notify code, std::int32_t oldval) const {
    if (!Entered(n, code)) return std::nullopt;
    if (const SpinButton* spin = Spin(n))
        if (const auto from = spin->typedFrom()) return *from;
    return oldval;
}

void TaskDialog::Calc(int n) {
    RunRecalcPlan(estimate(), n);
}

bool TaskDialog::InUpdate() const {
    return program_.update != 0;
}

void TaskDialog::Equation(int n) {
    if (equationView_) ShowEquation(n);
}

void TaskDialog::EquationUnlessUpdate(int n) {
    if (equationView_ && !InUpdate()) ShowEquation(n);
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

void TaskDialog::ValidateInputNew(int n) {
    Estimate& e = estimate();
    const auto c = kalmir::ValidateInputNew(e, n);
    if (!c) return;
    if (SpinButton* spin = Spin(n)) spin->setCurrentValue(F(n).Value);
    ShowRangeMessage(e, *c);
}

void TaskDialog::ValidateInput2(int n) {
    Estimate& e = estimate();
    const auto c = kalmir::ValidateInput2(e, n);
    if (!c) return;
    if (SpinButton* spin = Spin(n)) spin->setCurrentValue(F(n).Value);
    ShowRangeMessage(e, *c);
}

void TaskDialog::SetByProgram(int n, std::int32_t value) {
    const UpdateScope update(program_);
    if (SpinButton* spin = Spin(n))
        spin->setCurrentValue(value);
    else
        F(n).Value = value;
}

void TaskDialog::ValidateRange(int mainfield, int relatedfield, std::int32_t upper, std::int32_t lower,
                               bool pullValue) {
    const record& main = F(mainfield);
    record& related = F(relatedfield);
    if (main.Value > 0) EnableInputField(relatedfield, true);
    related.Max = upper;
    related.Min = lower;
    if (SpinButton* spin = Spin(relatedfield)) spin->overrideLimits(lower, upper);
    if (main.Value == 0) {
        if (pullValue) SetByProgram(relatedfield, related.Min);
        EnableInputField(relatedfield, false);
    } else if (!pullValue) {
        return;
    } else if (related.Value < lower) {
        SetByProgram(relatedfield, related.Min);
    } else if (related.Value > upper) {
        SetByProgram(relatedfield, related.Max);
    }
}

void TaskDialog::ShowEquation(int n) {
    frame_.SetInfoLine(ToQString(estimate().EquationLine(n)));
}

}  // namespace kalmir::gui
