#pragma once
// The whole state of one estimate and every calculation on it.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "display.h"
#include "field_table.h"
#include "node_type.h"

namespace kalmir {

struct RangeCorrection;

class Estimate {
public:
    explicit Estimate(Display* display = nullptr);

    // The window seam; nullptr restores the do-nothing display.
    void SetDisplay(Display* display);
    Display& display() const { return *display_; }

    NodeType config = NodeType::None;
    std::array<record, kFieldCount> fieldlst{};

    // Task totals, kilobytes.
    double majcommon = 0, majprivate = 0;
    double netcommon = 0, netprivate = 0;
    double sesscommon = 0, sessprivate = 0;
    double dyncommon = 0, dynprivate = 0;
    double appncommon = 0, appnprivate = 0;

    // Amounts that the major node totals currently contain for the application control
    // blocks, the defined-LU part, the MPC modules and the private base.
    double priACBsK = 0, comACBsK = 0, RTDEtotal = 0, MPCmodulesK = 0, priBaseK = 0;

    // Common and private parts of the split session fields 145 and 148.
    double comxnodesessK = 0, prixnodesessK = 0, comxnetLUsK = 0, prixnetLUsK = 0;

    // Parts of the APPN figures, kept for the reports.
    double priadjENsK = 0, comadjENsK = 0, priadjNNsK = 0, comadjNNsK = 0, priCNsK = 0, comCNsK = 0;

    // Overall totals and breakdown.
    double totalcommon = 0, totalprivate = 0;
    double ctotal = 0, ctotalb = 0, ptotal = 0, ptotalb = 0;
    double DSDBtotal = 0, TRSDBtotal = 0;
    std::uint16_t UsingDefaults = 0;

    // 1 while a task window fills its controls: the calculations then leave the menus and
    // the overall totals alone.
    std::uint16_t firstrun = 0;

    // Field table at the limits and defaults of `config`.
    void InitializeValues();

    // Major Node Activation.
    void InitCalcMajor();
    void CalcMajor(int index);
    double CalcPriBase() const;

    // Network Activation.
    void InitCalcNet();
    void CalcNet(int index);
    // Brings netprivate up to date after a change of SNA PUs or Non-SNA terminals, which
    // the Major Node Activation window edits.
    void UpdateNetPrivate();

    // Session Establishment.
    void InitCalcSess();
    void CalcSess(int index);

    // Dynamic Definition and APPN Network Setup (whole-task calculations).
    void CalcDyn();
    void CalcAPPN();

    // Totals.
    void ShowOverallTotals();
    // Every totals line at once: each task's, then the overall totals (with the breakdown).
    void ShowAllTotals();
    void ShowStorageBreakdown();
    void ShowTaskTotals(Frame frame, double common, double priv);
    // The totals of the task shown in `frame` (the overall totals for the main frame).
    std::pair<double, double> TaskTotals(Frame frame) const;

    // One edit in a window runs several calculations, and each would refresh the totals
    // lines and the breakdown. While a batch is open ShowOverallTotals and ShowTaskTotals
    // only note what is to be shown; when the outermost batch closes every noted line is
    // shown once, from the totals as they then are.
    class RefreshBatch {
    public:
        explicit RefreshBatch(Estimate& e) : e_(e) { ++e_.refreshDepth_; }
        ~RefreshBatch() {
            if (--e_.refreshDepth_ == 0) e_.FlushRefresh();
        }
        RefreshBatch(const RefreshBatch&) = delete;
        RefreshBatch& operator=(const RefreshBatch&) = delete;

    private:
        Estimate& e_;
    };
    // Shows now what an open batch has noted (before a message box, for one).
    void FlushRefresh();

    // Dependent limits from the current values, as after values come from outside. Each
    // value that is set to 0 whatever it was (a resource the node type does not have, or
    // one whose main field ends at 0) is told to `zeroed`, when given.
    void hostrange(const std::function<void(const RangeCorrection&)>& zeroed = {});

    // Every full calculation in the order major, network, dynamic, session, APPN, then
    // every totals line.
    void RecalculateAll();
    // The start-up order: major, dynamic, session, network, APPN, then every totals line.
    void RecalculateAtStartUp();

    // Texts.
    std::string OverallTotalsLine() const;  // string 190 or 191, filled
    static std::string TaskTotalsLine(double common, double priv);
    // The field's equation line: its note as it stands, or its format completed with the
    // equation's constants and the field's storage.
    std::string EquationLine(int n) const;

    // The frames of the tasks whose window depends on the configuration.
    Frame SessionFrame() const { return kalmir::SessionFrame(config); }
    Frame APPNFrame() const { return kalmir::APPNFrame(config); }

    // True when any used field's value differs from its default / checkpoint.
    bool AnyValueDiffersFromDefault() const;
    bool AnyValueDiffersFromOldval() const;
    // How the edits of every field stand (EditState::everyField set).
    EditState EditStateOfEveryField() const;

private:
    void CalcAPPNCommonPart();
    double NetPrivateFigure() const;
    // The figures and totals of the whole-task calculations, without the refresh.
    void ComputeDyn();
    void ComputeAPPN();
    // Tells the display how the edits of the task in `frame` stand after field n, or the
    // fields `fields`, were recalculated.
    void RefreshEditState(Frame frame, int n);
    void RefreshEditState(Frame frame, std::span<const std::int16_t> fields);
    void RefreshAPPNEditState();
    void TellEditState(Frame frame, EditState state);
    [[gnu::noinline]] void ShowTaskTotalsLine(Frame frame, double common, double priv);

    Display* display_;
    // Whether a display other than the do-nothing one is attached: without one, the lines
    // and menu states that only a display would show are not worked out at all.
    bool shown_ = false;
    int refreshDepth_ = 0;
    bool overallPending_ = false;
    std::array<bool, 8> taskPending_{};
};

}  // namespace kalmir
