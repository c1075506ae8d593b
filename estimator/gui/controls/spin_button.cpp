#include "controls/spin_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "controls/qt_text.h"
#include "format.h"
#include "gui_texts.h"

namespace kalmir::gui {
namespace {

// What a screen reader is told about a spin button: its value and the field's own limits,
// not the wider range that may be typed; the text is the entry's.
class SpinButtonAccessible : public QAccessibleWidget,
                             public QAccessibleValueInterface,
                             public QAccessibleTextInterface {
public:
    explicit SpinButtonAccessible(SpinButton* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return spin()->text();
        return QAccessibleWidget::text(t);
    }

    // Value.
    QVariant currentValue() const override { return spin()->value(); }
    // An unavailable field takes no value, from a screen reader either.
    void setCurrentValue(const QVariant& value) override {
        if (spin()->isEnabled() && !spin()->isReadOnly()) spin()->enterValue(value.toInt());
    }
    QVariant maximumValue() const override { return spin()->upperLimit(); }
    QVariant minimumValue() const override { return spin()->lowerLimit(); }
    QVariant minimumStepSize() const override { return spin()->singleStep(); }

    // Text: the entry's. (The toolkit gives the entry of a spin box no text interface of
    // its own.)
    QString text(int start, int end) const override { return edit()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int p) override { edit()->setCursorPosition(p); }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void selection(int i, int* start, int* end) const override {
        *start = *end = 0;
        if (i != 0 || !edit()->hasSelectedText()) return;
        *start = edit()->selectionStart();
        *end = edit()->selectionEnd();
    }
    void addSelection(int start, int end) override { edit()->setSelection(start, end - start); }
    void setSelection(int i, int start, int end) override {
        if (i == 0) edit()->setSelection(start, end - start);
    }
    void removeSelection(int i) override {
        if (i == 0) edit()->deselect();
    }
    QRect characterRect(int offset) const override {
        QLineEdit* e = edit();
        const QString t = e->text();
        if (offset < 0 || offset >= t.size()) return {};
        const QFontMetrics fm = e->fontMetrics();
        const QRect area = e->contentsRect();
        // The text stands at the right edge of the entry.
        const int left = area.right() - fm.horizontalAdvance(t) + fm.horizontalAdvance(t.left(offset));
        const QRect local(left, area.top(), fm.horizontalAdvance(t.at(offset)), area.height());
        return QRect(e->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int /*start*/, int end) override { edit()->setCursorPosition(end); }
    QString attributes(int /*offset*/, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    SpinButton* spin() const { return static_cast<SpinButton*>(widget()); }
    QLineEdit* edit() const { return spin()->lineEdit(); }
};

QAccessibleInterface* SpinButtonFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(SpinButton::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new SpinButtonAccessible(static_cast<SpinButton*>(object));
    return nullptr;
}

}  // namespace

SpinButton::SpinButton(int id, QWidget* parent) : QSpinBox(parent), id_(id) {
    static const bool accessible = [] {
        QAccessible::installFactory(&SpinButtonFactory);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("spin_%1").arg(id));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // What can be typed is every count the field table can hold; the limits are checked by
    // the program, not by refusing keystrokes.
    setRange(0, std::numeric_limits<std::int32_t>::max());
    setKeyboardTracking(true);
    connect(this, &QSpinBox::valueChanged, this, &SpinButton::OnValueChanged);
}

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
    upper_ = std::max(lower, upper);
    WidenTypingRange(lower_);
    setAccessibleDescription(ToQString(Format(gui_text::kSpinRange, lower_, upper_)));
}

void SpinButton::setCurrentValue(int v) {
    Put(v, false);
}

// The value into the box, without the toolkit's change signal counting as the user's edit.
void SpinButton::SetValueQuietly(int v) {
    WidenTypingRange(v);
    hasValue_ = true;
    programSet_ = true;
    setValue(v);
    programSet_ = false;
}

void SpinButton::showValue(int v) {
    SetValueQuietly(v);
    shown_ = value();
    typedFrom_.reset();
}

void SpinButton::enterValue(int v) {
    Put(v, true);
}

// A whole value, the program's or one from outside: notified once, changed or not, and never
// as the user's typing.
void SpinButton::Put(int v, bool fromOutside) {
    SetValueQuietly(v);
    const bool typing = std::exchange(typing_, false);
    const bool entering = std::exchange(entering_, fromOutside);
    NotifyFinished(Notify::Change);
    entering_ = entering;
    typing_ = typing;
}

void SpinButton::NotifyFinished(Notify code) {
    shown_ = value();
    holdEntry_ = false;
    emit notified(id_, code);
    if (!std::exchange(holdEntry_, false)) typedFrom_.reset();
}

void SpinButton::OnValueChanged(int) {
    if (programSet_) return;  // setCurrentValue notifies once, changed or not
    hasValue_ = true;
    if (stepping_ != Notify::Change) {
        NotifyFinished(stepping_);
        return;
    }
    if (!typedFrom_) typedFrom_ = shown_;
    shown_ = value();
    typing_ = true;
    emit notified(id_, Notify::Change);
    typing_ = false;
}

void SpinButton::stepBy(int steps) {
    if (steps == 0) return;
    const Notify arrow = steps > 0 ? Notify::UpArrow : Notify::DownArrow;
    const std::int64_t wanted = std::int64_t{value()} + steps;
    const int target = static_cast<int>(std::clamp<std::int64_t>(wanted, lower_, upper_));
    if (target == value()) {
        NotifyFinished(arrow);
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
    NotifyFinished(Notify::SetFocus);
}

void SpinButton::focusOutEvent(QFocusEvent* e) {
    QSpinBox::focusOutEvent(e);
    NotifyFinished(Notify::KillFocus);
}

bool SpinButton::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const QKeySequence pressed(ke->keyCombination());
        for (const QKeySequence& k : windowKeys_)
            if (k.matches(pressed) == QKeySequence::ExactMatch) return QWidget::event(e);
    }
    return QSpinBox::event(e);
}

}  // namespace kalmir::gui
