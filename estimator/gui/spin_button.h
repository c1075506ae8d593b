#pragma once
// The numeric input of the task dialogs. Its limits are its own and separate from what may
// be typed: a typed value outside them stays until the program checks it. Every change,
// every arrow step (up and down told apart), focus gained and focus lost notify the
// dialog, and so does a value set by the program, at once and with the same notification
// as a user's edit.

#include <QKeySequence>
#include <QList>
#include <QSpinBox>

namespace kalmir::gui {

class SpinButton : public QSpinBox {
    Q_OBJECT
public:
    enum class Notify { Change, UpArrow, DownArrow, SetFocus, KillFocus };
    Q_ENUM(Notify)

    SpinButton(int id, QWidget* parent = nullptr);

    int id() const { return id_; }

    // Sets the limits and pulls a value outside them to the nearest limit (with a Change
    // notification). A spin button that has shown no value yet has nothing to pull.
    void setLimits(int lower, int upper);
    // Sets the limits and leaves the value as it is.
    void overrideLimits(int lower, int upper);
    int lowerLimit() const { return lower_; }
    int upperLimit() const { return upper_; }

    // The value set by the program; notifies with Change even when it equals the old value.
    void setCurrentValue(int value);
    // The last valid value shown.
    int currentValue() const { return value(); }
    // False until the spin button has shown a value.
    bool hasValue() const { return hasValue_; }
    // True while the spin button reports a change the user typed (or a screen reader set).
    bool typing() const { return typing_; }
    // Whether the user typed since the spin button got the focus, and the value it had then.
    bool typedSinceFocus() const { return typedSinceFocus_; }
    int valueAtFocus() const { return valueAtFocus_; }

    // Keys that belong to the window's accelerators; the spin button leaves them alone.
    void setWindowKeys(QList<QKeySequence> keys) { windowKeys_ = std::move(keys); }

    void stepBy(int steps) override;
    using QSpinBox::lineEdit;

signals:
    void notified(int id, kalmir::gui::SpinButton::Notify code);

protected:
    StepEnabled stepEnabled() const override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    void OnValueChanged(int);
    void WidenTypingRange(int lower);

    int id_;
    int lower_ = 0;
    int upper_ = 0;
    bool programSet_ = false;
    bool hasValue_ = false;
    bool typing_ = false;
    bool typedSinceFocus_ = false;
    int valueAtFocus_ = 0;
    Notify stepping_ = Notify::Change;
    QList<QKeySequence> windowKeys_;
};

}  // namespace kalmir::gui
