#pragma once
// The dialog procedures of the seven task windows.

#include "tasks/task_dialog.h"

namespace kalmir::gui {

// Dialog 11000, Major Node Activation.
class MajNodeDlgProc : public TaskDialog {
    Q_OBJECT
public:
    MajNodeDlgProc(Program& program, TaskWindow& frame);

    // The window's part of a configuration change between a node type with subarea support
    // and one without, once the fields have changed: back to the top, Trace table size and
    // its equation. Program::EnableMajNodeFields calls it.
    void ShowSubareaChange();

protected:
    void Control(int id, Notify code) override;
    void AfterFieldsLoaded() override;
    int FocusAtOpen() const override;
    int EquationAtOpen() const override { return 125; }
    int SpecialHelpPanel(int control) const override;
};

// Dialog 12000, Network Activation.
class NetActDlgProc : public TaskDialog {
    Q_OBJECT
public:
    NetActDlgProc(Program& program, TaskWindow& frame);

protected:
    int FocusAtOpen() const override { return 549; }
    int EquationAtOpen() const override { return 49; }
    bool SwallowsSpace() const override { return true; }
    // The activated counts that the Major Node Activation window's defined counts put back
    // show their equation here.
    bool ShowsLineWhenSet(int n) const override;
};

// Dialog 15000, Dynamic Definition.
class DynamicDlgProc : public TaskDialog {
    Q_OBJECT
public:
    DynamicDlgProc(Program& program, TaskWindow& frame);

protected:
    int FocusAtOpen() const override { return 562; }
    int EquationAtOpen() const override { return 62; }
    int SpecialHelpPanel(int control) const override;
};

// Dialogs 13000 (a Subarea node) and 14000 (the other node types), Session Establishment.
class SessionDlgProc : public TaskDialog {
    Q_OBJECT
public:
    SessionDlgProc(Program& program, TaskWindow& frame);

protected:
    SessionDlgProc(Program& program, TaskWindow& frame, int templateId, std::span<const std::int16_t> fields);
    int FocusAtOpen() const override { return 553; }
    int EquationAtOpen() const override { return 53; }
};

// Dialog 14000 opens without choosing a focus field or an info line, and has help panels of
// its own.
class Session2DlgProc : public SessionDlgProc {
    Q_OBJECT
public:
    Session2DlgProc(Program& program, TaskWindow& frame);

protected:
    int FocusAtOpen() const override { return 0; }
    int EquationAtOpen() const override { return -1; }
    int SpecialHelpPanel(int control) const override;
};

// Dialog 16000, APPN Network Setup of a network node; it opens without choosing a focus
// field or an info line.
class APPNDlgProc : public TaskDialog {
    Q_OBJECT
public:
    APPNDlgProc(Program& program, TaskWindow& frame);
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
