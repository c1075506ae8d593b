#pragma once
// What every task dialog shares: loading its fields into their spin buttons, the change
// protocol that runs when a field reports (read the value, check it, apply the window's
// rules between fields, run the field's calculations, show its equation), the building
// blocks the windows' control-notification tables are made of, the keys and the help
// request. Each dialog procedure is a subclass with its own table.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "dialog_builder.h"
#include "display.h"
#include "spin_button.h"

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
    void ValidateInputNew(int n);
    void ValidateInput2(int n);
    // The related field's limits and enabling follow the main field; its value is pulled
    // into the limits only with `pullValue` (the main field's entry is finished).
    void ValidateRange(int mainfield, int relatedfield, std::int32_t upper, std::int32_t lower,
                       bool pullValue = true);
    void ShowEquation(int n);

    // A value the program puts into field n while `update` is 1: through the spin button,
    // whose notification runs the field's handling, or into the field table when this
    // window has no control for it.
    void SetByProgram(int n, std::int32_t value);

protected:
    // The window's control-notification table. By default every field of the window
    // follows the shared protocol.
    virtual void Control(int id, Notify code);
    // The shared protocol for field n: read, check, calculate, show the equation.
    void FieldUpdate(int n, Notify code);

    // Building blocks of the tables.
    record& F(int n) const;
    void Read(int n);
    // Remembers the old value and reads, unless the value has just come from host data.
    std::int32_t GuardedRead(int n);
    void ReadUnlessHostdata(int n);
    // Reads the spin button's limits into the field's Min and Max.
    void ReadLimits(int n);
    // The range check at once; a typed value below the minimum is checked when the user
    // leaves the field.
    void Check(int n, Notify code);
    // The range check of a field checked only when the user leaves it (at once for a value
    // entered whole from outside, which has no leaving to wait for).
    void CheckOnLeaving(int n, Notify code, bool dirsize = false);
    // True while field n reports a keystroke of the user's typing.
    bool Typing(int n) const;
    // Runs `f` once the focus has moved, as a message posted to the dialog.
    void Post(std::function<void()> f);
    // True once field n, reporting `code`, holds a finished entry, so that the rules that
    // change other fields may follow it. The digits on the way to a typed value ("3" of
    // "300") are no value of their own: the entry is finished when the user leaves the
    // field, steps it with an arrow, or a value is set into it. A value left below the
    // field's limits on leaving is finished by the correction that the check posted then
    // puts into it.
    bool Entered(int n, Notify code) const;
    // The value a count went down from, for the rules that react to a lowered count: none
    // until the entry is finished, then the value the field had when the typing began.
    std::optional<std::int32_t> CountBefore(int n, Notify code, std::int32_t oldval) const;
    // The calculations that follow a change of field n.
    void Calc(int n);
    // The field's equation on the info line, in equation view; the second form only while
    // the program is not setting a value itself.
    void Equation(int n);
    void EquationUnlessUpdate(int n);
    bool InUpdate() const;

    // `update` is 1 while the program itself sets a value (and as it was afterwards).
    class UpdateScope {
    public:
        explicit UpdateScope(Program& p);
        ~UpdateScope();
        UpdateScope(const UpdateScope&) = delete;
        UpdateScope& operator=(const UpdateScope&) = delete;

    private:
        Program& program_;
        std::uint16_t saved_;
    };

    // Hooks of the single windows.
    virtual void PrepareField(int /*n*/) {}  // before field n's spin button is loaded
    virtual void AfterFieldsLoaded() {}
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
    void PostCheck(int n, bool dirsize);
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
