#include "task_dialog.h"

#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <cstring>

#include "estimate.h"
#include "menu_ids.h"
#include "menus.h"
#include "message_box.h"
#include "program.h"
#include "qt_text.h"
#include "recalc_plan.h"
#include "string_table.h"
#include "task_window.h"
#include "validation.h"

namespace kalmir::gui {
namespace {

constexpr std::uint32_t kRangeBoxStyle = MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL | MB_MOVEABLE;
constexpr std::uint32_t kDirsizeBoxStyle = MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE;

}  // namespace

TaskDialog::TaskDialog(Program& program, TaskWindow& frame, int templateId,
                       std::span<const std::int16_t> fields)
    : QWidget(nullptr), program_(program), frame_(frame), fields_(fields) {
    setObjectName(QStringLiteral("dialog_%1").arg(templateId));
    if (const DialogTemplate* t = FindDialogTemplate(templateId))
        controls_ = BuildDialog(*t, this, program.metrics());
    setMinimumSize(controls_.size());
    for (auto& [id, w] : controls_.all()) {
        if (auto* spin = qobject_cast<SpinButton*>(w)) {
            connect(spin, &SpinButton::notified, this,
                    [this](int sid, SpinButton::Notify code) { OnControl(sid, code); });
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            const int rid = id;
            connect(radio, &QRadioButton::clicked, this,
                    [this, rid] { OnControl(rid, SpinButton::Notify::Change); });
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

void TaskDialog::Initialise() {
    Estimate& e = estimate();
    MenuSet& menus = frame_.menus();
    menus.Enable(IDM_SET_DEFAULTS, false);
    menus.Enable(IDM_UNDO, false);
    menus.Check(IDM_STORAGE_TOTALS, program_.IsMenuItemChecked(Frame::Main, IDM_STORAGE_TOTALS));
    e.firstrun = 1;
    for (std::int16_t n : fields_) {
        record& r = e.fieldlst[static_cast<std::size_t>(n)];
        const std::string_view eq = LoadString(n);
        r.Equation.fill('\0');
        std::memcpy(r.Equation.data(), eq.data(), std::min(eq.size(), r.Equation.size() - 1));
        if (auto* label = qobject_cast<QLabel*>(Label(n)))
            label->setText(ToQString(LoadString(kLabelBase + n)));
        if (SpinButton* spin = Spin(n)) SetSpinButton2(spin, r);
    }
    AfterFieldsLoaded();
    if (const int id = FocusAtOpen()) {
        if (QWidget* w = controls_.control(id)) w->setFocus();
        currentField_ = id;
    }
    // The opening line shows the field's equation completed with its figures, as an edit
    // of the field would, not the bare format.
    if (const int n = EquationAtOpen(); n >= 0) frame_.SetInfoLine(ToQString(e.EquationLine(n)));
    e.firstrun = 0;
}

void TaskDialog::OnControl(int id, SpinButton::Notify code) {
    if (detached_) return;
    const int n = id - 500;
    if (std::find(fields_.begin(), fields_.end(), n) != fields_.end()) FieldChanged(n, code);
}

void TaskDialog::FieldChanged(int n, SpinButton::Notify code) {
    currentField_ = 500 + n;
    const bool showEquation = frame_.menus().IsChecked(IDM_EQUATION);
    ReadField(n);
    const bool leaving = code == SpinButton::Notify::KillFocus;
    switch (CheckOf(n)) {
        case Check::Immediate: {
            // A typed value below the minimum may be the first digits of a valid one ("1" on
            // the way to "10"): it is checked when the user leaves the field. A value above
            // the maximum cannot become valid by typing more and is checked at once.
            const record& r = estimate().fieldlst[static_cast<std::size_t>(n)];
            const SpinButton* spin = Spin(n);
            if (r.Value < r.Min && (leaving || (spin && spin->typing()))) {
                if (leaving) PostCheck(n, false);
            } else {
                ValidateInputNew(n);
            }
            break;
        }
        case Check::OnLeave:
        case Check::OnLeaveDirSize:
            // Checked when the user leaves the field, so that typing may pass through values
            // outside the limits on the way to a valid one.
            if (leaving) PostCheck(n, CheckOf(n) == Check::OnLeaveDirSize);
            break;
    }
    RelatedFieldRule(n);
    RunRecalcPlan(estimate(), n);
    if (showEquation && !(program_.update && EquationWaitsForUser(n))) ShowEquation(n);
}

void TaskDialog::ReadField(int n) {
    if (SpinButton* spin = Spin(n))
        estimate().fieldlst[static_cast<std::size_t>(n)].Value = spin->currentValue();
}

// The check runs once the focus has moved, as a message posted to the dialog.
void TaskDialog::PostCheck(int n, bool dirsize) {
    QMetaObject::invokeMethod(
        this, [this, n, dirsize] { PostedCheck(n, dirsize); }, Qt::QueuedConnection);
}

void TaskDialog::PostedCheck(int n, bool dirsize) {
    if (dirsize)
        ValidateInput2(n);
    else
        ValidateInputNew(n);
}

void TaskDialog::FocusCurrentField() {
    QWidget* w = controls_.control(currentField_);
    if (!w) return;
    if (w->hasFocus())
        OnControl(currentField_, SpinButton::Notify::SetFocus);
    else
        w->setFocus(Qt::OtherFocusReason);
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
    if (SpinButton* spin = Spin(n)) spin->setCurrentValue(e.fieldlst[static_cast<std::size_t>(n)].Value);
    MessageBox(nullptr, ToQString(RangeMessage(e, *c)), ToQString(RangeMessageTitle()), 0, kRangeBoxStyle,
               true);
}

void TaskDialog::ValidateInput2(int n) {
    Estimate& e = estimate();
    const auto c = kalmir::ValidateInput2(e, n);
    if (!c) return;
    if (SpinButton* spin = Spin(n)) spin->setCurrentValue(e.fieldlst[static_cast<std::size_t>(n)].Value);
    MessageBox(nullptr, ToQString(RangeMessage(e, *c)), ToQString(RangeMessageTitle()), 0, kDirsizeBoxStyle,
               true);
}

void TaskDialog::ValidateRange(int mainfield, int relatedfield, std::int32_t upper, std::int32_t lower) {
    Estimate& e = estimate();
    const record& main = e.fieldlst[static_cast<std::size_t>(mainfield)];
    record& related = e.fieldlst[static_cast<std::size_t>(relatedfield)];
    SpinButton* spin = Spin(relatedfield);
    if (main.Value > 0) EnableInputField(relatedfield, true);
    related.Max = upper;
    related.Min = lower;
    if (spin) spin->overrideLimits(lower, upper);
    auto setByProgram = [&](std::int32_t v) {
        program_.update = 1;
        if (spin)
            spin->setCurrentValue(v);
        else
            related.Value = v;
        program_.update = 0;
    };
    if (main.Value == 0) {
        setByProgram(related.Min);
        EnableInputField(relatedfield, false);
    } else if (related.Value < lower) {
        setByProgram(related.Min);
    } else if (related.Value > upper) {
        setByProgram(related.Max);
    }
}

void TaskDialog::ShowEquation(int n) {
    frame_.SetInfoLine(ToQString(estimate().EquationLine(n)));
}

}  // namespace kalmir::gui
