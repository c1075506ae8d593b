/*
 * Keeps two ranges apart: the QSpinBox range, which bounds what can be typed, and the program's
 * limits, which bound stepping and pulls. Typed edits, arrow steps, program-set values and focus
 * changes all leave through the one signal, notified. Two members, programSet_ and stepping_, tell
 * OnValueChanged who caused a change, so they must be set before setValue and reset after it.
 */
#include "spin_button.h"

#include <QKeyEvent>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace kalmir::gui {

SpinButton::SpinButton(int id, QWidget* parent) : QSpinBox(parent), id_(id) {
    setObjectName(QStringLiteral("spin_%1").arg(id));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // What can be typed is every count the field table can hold; the limits are checked by
    // the program, not by refusing keystrokes.
    setRange(0, std::numeric_limits<std::int32_t>::max());
    setKeyboardTracking(true);
    connect(this, &QSpinBox::valueChanged, this, &SpinButton::OnValueChanged);
}

// Only ever lowers the minimum, so no value already shown gets clamped by Qt.
void SpinButton::WidenTypingRange(int lower) {
    if (lower < minimum()) setMinimum(lower);
}

void SpinButton::setLimits(int lower, int upper) {
    overrideLimits(lower, upper);
    if (!hasValue_) return;  // nothing shown yet that could be out of the limits
    const int v = value();
    if (v < lower_)
        setCurrentValue(lower_);
    else if (v > upper_)
        setCurrentValue(upper_);
}

void SpinButton::overrideLimits(int lower, int upper) {
    lower_ = lower;
    // Crossed limits collapse onto the lower one (5 and 3 become 5 and 5), since the clamp in
    // stepBy needs lower_ <= upper_.
    upper_ = std::max(lower, upper);
    WidenTypingRange(lower_);
}

void SpinButton::setCurrentValue(int v) {
    WidenTypingRange(v);
    hasValue_ = true;
    // Silences OnValueChanged, which Qt calls only for a differing value; the emit below then
    // notifies exactly once.
    programSet_ = true;
    setValue(v);
    programSet_ = false;
    emit notified(id_, Notify::Change);
}

void SpinButton::OnValueChanged(int) {
    if (programSet_) return;  // setCurrentValue notifies once, changed or not
    hasValue_ = true;
    emit notified(id_, stepping_ == Notify::Change ? Notify::Change : stepping_);
}

void SpinButton::stepBy(int steps) {
    if (steps == 0) return;
    const Notify arrow = steps > 0 ? Notify::UpArrow : Notify::DownArrow;
    // Widened to 64 bits, as a step up from the largest int would overflow.
    const std::int64_t wanted = std::int64_t{value()} + steps;
    const int target = static_cast<int>(std::clamp<std::int64_t>(wanted, lower_, upper_));
    // At a limit the value stays, but the arrow press is still reported.
    if (target == value()) {
        emit notified(id_, arrow);
        return;
    }
    stepping_ = arrow;
    setValue(target);
    stepping_ = Notify::Change;
}

QAbstractSpinBox::StepEnabled SpinButton::stepEnabled() const {
    StepEnabled e = StepNone;
    if (value() < upper_) e |= StepUpEnabled;
    if (value() > lower_) e |= StepDownEnabled;
    return e;
}

void SpinButton::focusInEvent(QFocusEvent* e) {
    QSpinBox::focusInEvent(e);
    emit notified(id_, Notify::SetFocus);
}

void SpinButton::focusOutEvent(QFocusEvent* e) {
    QSpinBox::focusOutEvent(e);
    emit notified(id_, Notify::KillFocus);
}

bool SpinButton::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const QKeySequence pressed(ke->keyCombination());
        // Going past QSpinBox leaves the key unaccepted, so the window's shortcut gets it.
        for (const QKeySequence& k : windowKeys_)
            if (k.matches(pressed) == QKeySequence::ExactMatch) return QWidget::event(e);
    }
    return QSpinBox::event(e);
}

}  // namespace kalmir::gui
