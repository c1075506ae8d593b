#pragma once
// The numeric input of the task dialogs. Its limits are its own and separate from what may
// be typed: a typed value outside them stays until the program checks it. Every change,
// every arrow step (up and down told apart), focus gained and focus lost notify the
// dialog, and so does a value set by the program, at once and with the same notification
// as a user's edit.

#include <QKeySequence>
#include <QList>
#include <QSpinBox>
#include <optional>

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
    // Shows a value without notifying anyone: for a whole table of values put at once, so
    // that a dialog reading another field while one is notified finds the new value there.
    void showValue(int value);
    // A value entered whole from outside (a screen reader's accessible value): notifies with
    // Change as a finished entry, not as typing.
    void enterValue(int value);
    // The last valid value shown.
    int currentValue() const { return value(); }
    // False until the spin button has shown a value.
    bool hasValue() const { return hasValue_; }
    // True while the spin button reports a keystroke of the user's typing: the value may be
    // the first digits of the one the user means ("1" of "12").
    bool typing() const { return typing_; }
    // True while the spin button reports a value entered whole from outside.
    bool entering() const { return entering_; }
    // The value the field had before the user began typing, while the typed entry is open:
    // during the keystrokes, and during the notification that finishes the typing (leaving
    // the field, an arrow step, a value set by the program or from outside), unless the
    // dialog holds the entry open past it.
    std::optional<int> typedFrom() const { return typedFrom_; }
    // During a notification that would finish the typing: the entry stays open until the
    // next notification, which then reports the same typedFrom(). A value left below its
    // limits on leaving waits for the check posted then; the value that check sets finishes
    // the entry.
    void holdEntry() { holdEntry_ = true; }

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
    void SetValueQuietly(int value);
    void Put(int value, bool fromOutside);
    // Notifies the dialog of anything but a keystroke of typing, which that notification
    // finishes.
    void NotifyFinished(Notify code);

    int id_;
    int lower_ = 0;
    int upper_ = 0;
    bool programSet_ = false;
    bool hasValue_ = false;
    bool typing_ = false;
    bool entering_ = false;
    int shown_ = 0;  // the value of the last notification
    std::optional<int> typedFrom_;
    bool holdEntry_ = false;
    Notify stepping_ = Notify::Change;
    QList<QKeySequence> windowKeys_;
};

}  // namespace kalmir::gui
