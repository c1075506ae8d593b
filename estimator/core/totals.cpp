// Overall totals, the storage breakdown and the totals lines.

#include <utility>

#include "arithmetic.h"
#include "breakdown.h"
#include "cost_table.h"
#include "estimate.h"
#include "format.h"
#include "string_table.h"

namespace kalmir {

// Adds the task totals up to the overall totals, derives the storage breakdown from them and words
// the totals lines for the display. The sums come before the breakdown, which subtracts its
// below-the-line amounts from them. While refreshDepth_ is above 0, requests for task or overall
// totals only set a pending flag, and FlushRefresh carries them out later; until then the overall
// totals and the breakdown keep their previous figures.
void Estimate::ShowOverallTotals() {
    if (refreshDepth_ > 0) {
        overallPending_ = true;
        return;
    }
    totalcommon = majcommon + dyncommon + sesscommon + netcommon;
    totalprivate = majprivate + dynprivate + sessprivate + netprivate;
    if (!IsSubareaNode(config)) {
        totalcommon += appncommon;
        totalprivate += appnprivate;
    } else {
        totalcommon += kSubareaFixedCommon;
        totalprivate += kSubareaFixedPrivate;
    }

    const EditState state = EditStateOfEveryField();
    // Must be set before OverallTotalsLine runs, which picks its text by this flag.
    UsingDefaults = state.defaultsChanged ? 0 : 1;
    if (shown_) {
        TellEditState(Frame::Main, state);
        if (display().TotalsLineWanted(Frame::Main)) display().SetMainTotalsLine(OverallTotalsLine());
    }
    // Runs even when nothing is shown, so the breakdown figures always match the sums just made.
    ShowStorageBreakdown();
}

void Estimate::ShowAllTotals() {
    ShowTaskTotals(Frame::Major, majcommon, majprivate);
    ShowTaskTotals(Frame::Network, netcommon, netprivate);
    ShowTaskTotals(SessionFrame(), sesscommon, sessprivate);
    ShowTaskTotals(Frame::Dynamic, dyncommon, dynprivate);
    ShowTaskTotals(APPNFrame(), appncommon, appnprivate);
    ShowOverallTotals();
}

void Estimate::ShowStorageBreakdown() {
    // Widened to 64 bits so that the products below are not formed in 32-bit arithmetic.
    auto V = [&](int i) { return I64(fieldlst[static_cast<std::size_t>(i)].Value); };
    ctotalb = static_cast<double>(Whole("QiraLUBelowLine") * V(55) +
                                  Whole("BelowLineConnection") * (V(11) + V(5) + V(14) + V(120))) /
                  1024 +
              Cost("BelowLineCommonK");
    ctotal = totalcommon - ctotalb;
    ptotalb = Cost("BelowLinePrivateK");
    ptotal = totalprivate - ptotalb;
    // Whole-number division drops the remainder and the added 1 covers it, at both levels. With 10
    // resources per record and 4 records per block, say, 35 resources give 3 + 1 = 4 records, then
    // 4 / 4 + 1 = 2.
    DSDBtotal = static_cast<double>(
        ((V(100) / Whole("DsdbResourcesPerRecord")) + 1) / Whole("DsdbRecordsPerBlock") + 1);
    const std::int64_t directions = Whole("TgDirections");
    TRSDBtotal = static_cast<double>((Whole("TrsdbVirtualTg") * (directions * V(143)) +
                                      Whole("TrsdbTg") * (directions * V(144) + V(142)) +
                                      Whole("TrsdbNode") * (V(109) + V(110) + V(111)) + Whole("TrsdbFixed")) /
                                         Whole("DatabaseBlock") +
                                     1);
    if (IsSubareaNode(config)) {
        DSDBtotal = 0;
        TRSDBtotal = 0;
    }
    if (shown_) display().RefreshBreakdown(*this);
}

void Estimate::ShowTaskTotals(Frame frame, double common, double priv) {
    if (refreshDepth_ > 0) {
        taskPending_[static_cast<std::size_t>(frame)] = true;
        return;
    }
    if (shown_) ShowTaskTotalsLine(frame, common, priv);
}

void Estimate::ShowTaskTotalsLine(Frame frame, double common, double priv) {
    if (display().TotalsLineWanted(frame))
        display().SetStatusLine(frame, TaskTotalsLine(common, priv));
    else
        display().SetStatusLine(frame, "");
}

std::pair<double, double> Estimate::TaskTotals(Frame frame) const {
    switch (frame) {
        case Frame::Major: return {majcommon, majprivate};
        case Frame::Network: return {netcommon, netprivate};
        case Frame::Session:
        case Frame::Session2: return {sesscommon, sessprivate};
        case Frame::Dynamic: return {dyncommon, dynprivate};
        case Frame::APPN:
        case Frame::APPN2: return {appncommon, appnprivate};
        case Frame::Main: break;
    }
    return {totalcommon, totalprivate};
}

void Estimate::FlushRefresh() {
    // The depth is 0 during the replay, as otherwise the calls below would only set their flags
    // again; the caller's depth is put back at the end.
    const int depth = std::exchange(refreshDepth_, 0);
    for (std::size_t i = 0; i < taskPending_.size(); ++i) {
        // The flag is cleared as it is read, so several requests for one frame lead to a single
        // refresh with the current totals.
        if (!std::exchange(taskPending_[i], false)) continue;
        const auto frame = static_cast<Frame>(i);
        const auto [common, priv] = TaskTotals(frame);
        ShowTaskTotals(frame, common, priv);
    }
    if (std::exchange(overallPending_, false)) ShowOverallTotals();
    refreshDepth_ = depth;
}

std::string Estimate::OverallTotalsLine() const {
    // Totals are held in kilobytes and shown in megabytes: 2048 becomes 2.
    return Format(LoadString(UsingDefaults ? IDS_DEFAULT_TOTALS : IDS_TOTALS), totalcommon / 1024,
                  totalprivate / 1024);
}

std::string Estimate::TaskTotalsLine(double common, double priv) {
    return Format(LoadString(IDS_TASK_COMMON), common / 1024) + "    " +
           Format(LoadString(IDS_TASK_PRIVATE), priv / 1024);
}

}  // namespace kalmir
