#pragma once
// What every task dialog shares: loading its fields into their spin buttons, the change
// protocol that runs when a field reports (the notification becomes an entry of the field,
// which the core's FinishEntry finishes; the dialog shows what it changed and the field's
// equation), the keys and the help request. Each dialog procedure is a subclass with the
// hooks of its window.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "controls/dialog_builder.h"
#include "controls/spin_button.h"
#include "display.h"
#include "field_entry.h"

namespace kalmir {
class Estimate;
struct record;
struct RangeCorrection;
}  // namespace kalmir

namespace kalmir::gui {

class Program;
class TaskWindow;

class TaskDialog : public QWidget {
    Q_OBJECT
public:
    using Notify = SpinButton::Notify;

    TaskDialog(Program& program, TaskWindow& frame, int templateId, std::span<const std::int16_t> fields);
    ~TaskDialog() override;

    // From now on no control reaches the dialog procedure: the window is being taken apart,
    // and a focus change on the way must not run a field's handling on it.
    void Detach();

    int templateId() const { return templateId_; }
    const DialogControls& controls() const { return controls_; }
    std::span<const std::int16_t> fields() const { return fields_; }
    SpinButton* Spin(int n) const { return controls_.spin(500 + n); }
    QWidget* Label(int n) const { return controls_.control(800 + n); }
    // CurrentField: the control that reported last.
    int currentField() const { return currentField_; }

    // WM_INITDLG: labels, equations and spin buttons of every field, then the window's
    // focus field and opening info line.
    void Initialise();
    // WM_CONTROL: every notification of a control; one refresh of the lines per edit.
    void OnControl(int id, Notify code);
    // WM_HELP (F1): help for the current field, or the window's special panel for it.
    void Help();
    // Gives the focus to the field that reported last, so that it shows its equation.
    void FocusCurrentField();

    // The shared field routines.
    static void SetSpinButton2(SpinButton* spin, const record& field);
    void EnableInputField(int n, bool enabled);
    void ShowEquation(int n);
    // The rules of an entry in another window put a value into field n: the info line shows
    // its equation where the window's line follows such a value.
    void ValueSetByRules(int n);
    // A field a command closes with no room to move: its limits as the table holds them, and
    // unavailable.
    void ShowClosed(int n);

protected:
    // The window's control-notification table: by default every field of the window is an
    // entry of its own.
    virtual void Control(int id, Notify code);
    // The entry of field n: finished by the core, its changes shown, its check after leaving
    // posted, its equation and its range messages shown.
    void Entry(int n, EntryWay way, std::optional<std::int32_t> shown);
    record& F(int n) const;
    // The field's equation on the info line, in equation view.
    void Equation(int n);

    // Hooks of the single windows.
    virtual void AfterFieldsLoaded() {}
    // Whether the info line follows a value the rules of another window's entry put into
    // field n.
    virtual bool ShowsLineWhenSet(int /*n*/) const { return false; }
    virtual int FocusAtOpen() const { return 0; }      // control identifier, 0 for none
    virtual int EquationAtOpen() const { return -1; }  // field number, -1 for none
    // The panel that F1 shows for the current control, 0 for its own help.
    virtual int SpecialHelpPanel(int /*control*/) const { return 0; }
    // The Space bar does nothing in some windows.
    virtual bool SwallowsSpace() const { return false; }

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    Estimate& estimate() const;
    Program& program_;
    TaskWindow& frame_;
    int templateId_;
    std::span<const std::int16_t> fields_;
    DialogControls controls_;
    int currentField_ = 0;

private:
    // The check an entry of field n left for after the focus has moved.
    void FinishAfterLeaving(int n);
    // Runs `f` once the focus has moved, as a message posted to the dialog.
    void Post(std::function<void()> f);
    // The first control the Tab key reaches, 0 for none.
    int FirstField() const;
    void Dispatch(int id, Notify code);

    bool detached_ = false;
    // The control given the focus as the window opened (the toolkit delivers its focus
    // notification once the window is active, after the loading is done); 0 once any other
    // notification came from the user. `openingFocusQuiet_`: the window names no field to
    // open on, and the focus is only a place for the keyboard to start from.
    int openingFocus_ = 0;
    bool openingFocusQuiet_ = false;
    bool equationView_ = false;  // View > Equation as it was when the notification came
};

// The range message of a corrected field, as the field routines show it: the lines are
// brought up to date first, then the alarm and the box.
void ShowRangeMessage(Estimate& e, const RangeCorrection& c);

// The dialog procedure of a task window.
TaskDialog* MakeTaskDialog(Program& program, TaskWindow& frame);

}  // namespace kalmir::gui
