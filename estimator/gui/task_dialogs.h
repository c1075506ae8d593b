#pragma once
// The dialog procedures of the seven task windows.

#include "task_dialog.h"

namespace kalmir::gui {

// Dialog 11000, Major Node Activation.
class MajNodeDlgProc : public TaskDialog {
    Q_OBJECT
public:
    MajNodeDlgProc(Program& program, TaskWindow& frame);
    void OnControl(int id, SpinButton::Notify code) override;

protected:
    Check CheckOf(int n) const override;
    int FocusAtOpen() const override;
    int EquationAtOpen() const override { return 125; }

private:
    void SessionManagerAnswer(bool yes);
};

// EnableMajNodeFields: after a change between a node type with subarea support and one
// without, the subarea-only fields of the Major Node Activation window are enabled with the
// value 1 (`flag` true) or set to 0 and disabled (false). The field table changes whether or
// not the window exists.
void EnableMajNodeFields(Program& program, bool flag);

// Dialog 12000, Network Activation.
class NetActDlgProc : public TaskDialog {
    Q_OBJECT
public:
    NetActDlgProc(Program& program, TaskWindow& frame);

protected:
    int FocusAtOpen() const override { return 549; }
    int EquationAtOpen() const override { return 49; }
};

// Dialog 15000, Dynamic Definition.
class DynamicDlgProc : public TaskDialog {
    Q_OBJECT
public:
    DynamicDlgProc(Program& program, TaskWindow& frame);

protected:
    int FocusAtOpen() const override { return 562; }
    int EquationAtOpen() const override { return 62; }
};

// Dialog 13000, Session Establishment of a Subarea node.
class SessionDlgProc : public TaskDialog {
    Q_OBJECT
public:
    SessionDlgProc(Program& program, TaskWindow& frame);

protected:
    int FocusAtOpen() const override { return 553; }
    int EquationAtOpen() const override { return 53; }
};

// Dialog 14000, Session Establishment of the other node types; it opens without choosing a
// focus field or an info line.
class Session2DlgProc : public TaskDialog {
    Q_OBJECT
public:
    Session2DlgProc(Program& program, TaskWindow& frame);
};

// Dialog 16000, APPN Network Setup of a network node; it opens without choosing a focus
// field or an info line.
class APPNDlgProc : public TaskDialog {
    Q_OBJECT
public:
    APPNDlgProc(Program& program, TaskWindow& frame);

protected:
    Check CheckOf(int n) const override;
};

// Dialog 17000, APPN Network Setup of an end node.
class APPN2DlgProc : public TaskDialog {
    Q_OBJECT
public:
    APPN2DlgProc(Program& program, TaskWindow& frame);

protected:
    int FocusAtOpen() const override { return 607; }
    int EquationAtOpen() const override { return 107; }
};

}  // namespace kalmir::gui
