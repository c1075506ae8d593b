#pragma once
// What every task dialog shares: loading its fields into their spin buttons and the change
// protocol that runs when a field reports (read the value, check it, apply the window's
// related-field rule, run the field's calculations, show its equation). Each dialog
// procedure is a subclass that names its fields and overrides the hooks where its window
// has rules of its own.

#include <QWidget>
#include <cstdint>
#include <span>

#include "dialog_builder.h"
#include "display.h"
#include "spin_button.h"

namespace kalmir {
class Estimate;
struct record;
}  // namespace kalmir

namespace kalmir::gui {

class Program;
class TaskWindow;

class TaskDialog : public QWidget {
    Q_OBJECT
public:
    TaskDialog(Program& program, TaskWindow& frame, int templateId, std::span<const std::int16_t> fields);
    ~TaskDialog() override;

    // From now on no control reaches the dialog procedure: the window is being taken apart,
    // and a focus change on the way must not run a field's handling on it.
    void Detach();

    const DialogControls& controls() const { return controls_; }
    std::span<const std::int16_t> fields() const { return fields_; }
    SpinButton* Spin(int n) const { return controls_.spin(500 + n); }
    QWidget* Label(int n) const { return controls_.control(800 + n); }
    int currentField() const { return currentField_; }

    // WM_INITDLG: labels, equations and spin buttons of every field, then the window's
    // focus field and opening info line.
    void Initialise();
    // WM_CONTROL.
    virtual void OnControl(int id, SpinButton::Notify code);
    // Gives the focus to the field that reported last, so that it shows its equation.
    void FocusCurrentField();

    // The shared field routines.
    static void SetSpinButton2(SpinButton* spin, const record& field);
    void EnableInputField(int n, bool enabled);
    void ValidateInputNew(int n);
    void ValidateInput2(int n);
    void ValidateRange(int mainfield, int relatedfield, std::int32_t upper, std::int32_t lower);
    void ShowEquation(int n);

protected:
    enum class Check { Immediate, OnLeave, OnLeaveDirSize };

    // The change protocol for field n.
    void FieldChanged(int n, SpinButton::Notify code);

    // Hooks of the single windows.
    virtual Check CheckOf(int /*n*/) const { return Check::Immediate; }
    virtual void ReadField(int n);
    virtual void RelatedFieldRule(int /*n*/) {}
    // Fields that a related-field rule sets show no equation for the program's own change.
    virtual bool EquationWaitsForUser(int /*n*/) const { return false; }
    virtual void AfterFieldsLoaded() {}
    virtual int FocusAtOpen() const { return 0; }      // control identifier, 0 for none
    virtual int EquationAtOpen() const { return -1; }  // field number, -1 for none

    Estimate& estimate() const;
    Program& program_;
    TaskWindow& frame_;
    std::span<const std::int16_t> fields_;
    DialogControls controls_;
    int currentField_ = 0;  // CurrentField: the control that reported last
    bool detached_ = false;

private:
    void PostCheck(int n, bool dirsize);
    void PostedCheck(int n, bool dirsize);
};

// The dialog procedure of a task window.
TaskDialog* MakeTaskDialog(Program& program, TaskWindow& frame);

}  // namespace kalmir::gui
