#pragma once
// The dialog procedures of the seven task windows.

#include "task_dialog.h"

namespace kalmir::gui {

// Dialog 11000, Major Node Activation.
class MajNodeDlgProc : public TaskDialog {
    Q_OBJECT
public:
    MajNodeDlgProc(Program& program, TaskWindow& frame);

    // The field and window changes of a configuration change between a node type with
    // subarea support and one without (`subarea` true: to Subarea or Interchange Node).
    // Program::EnableMajNodeFields calls it; without the window only the field table
    // changes.
    void EnableMajNodeFields(bool subarea);

protected:
    void Control(int id, Notify code) override;
    void PrepareField(int n) override;
    void AfterFieldsLoaded() override;
    int FocusAtOpen() const override;
    int EquationAtOpen() const override { return 125; }
    int SpecialHelpPanel(int control) const override;

private:
    void SessionManagerAnswer(bool yes);
    void ApplyDependants(int source, Notify code);
    void TraceBufferCoupling(int sizeField, std::int32_t oldval, bool setValue);
    void ActivatedFollowDefined(int defined, std::optional<std::int32_t> oldval);
    void CommSubareasFollow(Notify code);
};

// Dialog 12000, Network Activation.
class NetActDlgProc : public TaskDialog {
    Q_OBJECT
public:
    NetActDlgProc(Program& program, TaskWindow& frame);

    // The rules of Activated PUs (49) and Activated LUs (51) for a value the Major Node
    // Activation window has just put into the field table while this window does not exist:
    // the range check, the limit and reset of activated dependent LUs, the calculations.
    static void FollowWithoutWindow(Program& program, int n, std::int32_t oldval);

protected:
    void Control(int id, Notify code) override;
    void AfterFieldsLoaded() override;
    int FocusAtOpen() const override { return 549; }
    int EquationAtOpen() const override { return 49; }
    bool SwallowsSpace() const override { return true; }

private:
    static void Follow(Program& program, NetActDlgProc* window, int n, Notify code,
                       std::optional<std::int32_t> oldval);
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

    // LUs w/APPLs (71) and Dynamically defined LUs (81) follow the count that bounds them
    // once that count is entered: the limit moves, and a value above it goes back to the
    // field's default, as the field's own next notification would put it, whether or not
    // the session window exists.
    static void BoundFollows(Program& program, int n);

protected:
    SessionDlgProc(Program& program, TaskWindow& frame, int templateId, std::span<const std::int16_t> fields);
    void Control(int id, Notify code) override;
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

protected:
    void Control(int id, Notify code) override;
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
