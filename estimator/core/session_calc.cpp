// Session Establishment: one figure per field, common and private totals. Fields of the
// other configuration's session window get the figure 0.

#include <array>
#include <iterator>

#include "arithmetic.h"
#include "cost_table.h"
#include "estimate.h"
#include "storage_sums.h"

namespace kalmir {
namespace {

// The fields summed into sesscommon and sessprivate by the full calculation, in the order of
// the sums; the split fields 145 and 148 add their parts.
using CommonFields = Fields<53, 54, 55, 56, 57, 58, 59, 60, 61>;
using PrivateFields = Fields<71, 112, 73, 74, 119, 76, 79, 78, 77, 80, 81, 115, 147, 149, 146>;

// Which session window counts the field: both, the Subarea node's, or the other node types'.
enum class In { All, Subarea, Others };

struct SessionCost {
    int n;
    In in;
    std::int64_t bytes;  // per unit, for the ordinary fields
};

constexpr SessionCost kSessionCosts[] = {
    {53, In::Subarea, Whole("LuLuBfSession")},
    {54, In::Subarea, 0},
    {55, In::All, 0},
    {56, In::All, Whole("NonQiraLU")},
    {57, In::All, 0},
    {58, In::All, Whole("LU62Session")},
    {59, In::All, Whole("LU62Conversation")},
    {60, In::All, Whole("CiphraSession")},
    {61, In::All, Whole("Compression")},
    {71, In::All, Whole("LUWithAppl")},
    {73, In::Subarea, Whole("CrossDomainLUSession")},
    {74, In::Subarea, Whole("CrossNetworkApplSession")},
    {76, In::All, Whole("CrossNetworkGateway")},
    {77, In::All, Whole("SameDomainLU62Session")},
    {78, In::Subarea, Whole("CrossDomainLU62Session")},
    {79, In::All, Whole("CrossNetworkLU62Session")},
    {80, In::All, Whole("IndependentLU")},
    {81, In::All, Whole("DynamicLU")},
    {112, In::Subarea, Whole("CrossDomainApplSession")},
    {115, In::Others, Whole("RoutedLUWithAppl")},
    {119, In::Subarea, Whole("CrossNetworkLUSession")},
    {145, In::Others, 0},
    {146, In::Others, Whole("XnodeLUSession")},
    {147, In::Others, Whole("XnodeLU62Session")},
    {148, In::Others, 0},
    {149, In::Others, Whole("XnetLUSession")},
};

// Position of each field's entry in kSessionCosts, -1 for fields that are not session fields.
constexpr std::array<std::int8_t, kFieldCount> kCostIndex = [] {
    std::array<std::int8_t, kFieldCount> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < std::size(kSessionCosts); ++i)
        index[static_cast<std::size_t>(kSessionCosts[i].n)] = static_cast<std::int8_t>(i);
    return index;
}();

constexpr const SessionCost* FindSessionCost(int n) {
    if (n < 0 || n >= kFieldCount || kCostIndex[static_cast<std::size_t>(n)] < 0) return nullptr;
    return &kSessionCosts[static_cast<std::size_t>(kCostIndex[static_cast<std::size_t>(n)])];
}

// The figure of session field n for the configuration; also sets the part figures of the
// split fields 145 and 148. Inlined, so that the full calculation computes each figure
// straight from its formula.
[[gnu::always_inline]] inline double SessionFigure(Estimate& e, int n) {
    const SessionCost* c = FindSessionCost(n);
    if (!c) return kNoStorage;
    const bool subarea = IsSubareaNode(e.config);
    const bool computed = c->in == In::All || (c->in == In::Subarea) == subarea;
    const std::int32_t v = e.fieldlst[static_cast<std::size_t>(n)].Value;
    switch (n) {
        case 145:
            e.comxnodesessK = computed ? ToK(I64(v) * Whole("XApplSessionCommon")) : 0.0;
            e.prixnodesessK = computed ? ToK(I64(v) * Whole("XnodeApplSessionPrivate")) : 0.0;
            return e.comxnodesessK + e.prixnodesessK;
        case 148:
            e.comxnetLUsK = computed ? ToK(I64(v) * Whole("XApplSessionCommon")) : 0.0;
            e.prixnetLUsK = computed ? ToK(I64(v) * Whole("XnetApplSessionPrivate")) : 0.0;
            return e.comxnetLUsK + e.prixnetLUsK;
        default: break;
    }
    if (!computed) return 0.0;
    switch (n) {
        case 54:
            if (v == 0) return 0.0;
            return ToK((I64(v) / Whole("PersistentSessionsPerBlock")) * Whole("PersistentBlock") +
                       Whole("PersistentBlock") + I64(v) * Whole("PersistentSession"));
        case 55:
            return (v / 1024.0) *
                   static_cast<double>(I64(e.fieldlst[3].Value) + Whole("IobufPrefix") + Whole("QiraLU"));
        case 57: return v * Cost("LU62Appl") / 1024.0;
        default: return ToK(I64(v) * c->bytes);
    }
}

// Stores the figure of each field and returns `sum` plus them, in the order given.
template <int... N>
[[gnu::always_inline]] inline double StoreFigures(Estimate& e, double sum, Fields<N...>) {
    ((sum += (e.fieldlst[static_cast<std::size_t>(N)].Storage = SessionFigure(e, N))), ...);
    return sum;
}

}  // namespace

void Estimate::InitCalcSess() {
    const double common = StoreFigures(*this, 0.0, CommonFields{});
    const double priv = StoreFigures(*this, 0.0, PrivateFields{});
    StoreFigures(*this, 0.0, Fields<145, 148>{});
    sessprivate = priv + prixnodesessK + prixnetLUsK;
    sesscommon = common + comxnodesessK + comxnetLUsK;
}

void Estimate::CalcSess(int index) {
    if (!FindSessionCost(index)) {
        ShowTaskTotals(SessionFrame(), sesscommon, sessprivate);
        if (firstrun == 0) ShowOverallTotals();
        return;
    }
    record& f = fieldlst[static_cast<std::size_t>(index)];
    const double oldStorage = f.Storage;
    if (index == 145) {
        const double oldcomxnodeK = comxnodesessK, oldprixnodeK = prixnodesessK;
        f.Storage = SessionFigure(*this, index);
        sesscommon = sesscommon - oldcomxnodeK + comxnodesessK;
        sessprivate = sessprivate - oldprixnodeK + prixnodesessK;
    } else if (index == 148) {
        const double oldcomxnetLUsK = comxnetLUsK, oldprixnetLUsK = prixnetLUsK;
        f.Storage = SessionFigure(*this, index);
        sesscommon = sesscommon - oldcomxnetLUsK + comxnetLUsK;
        sessprivate = sessprivate - oldprixnetLUsK + prixnetLUsK;
    } else {
        f.Storage = SessionFigure(*this, index);
    }
    if (f.Stype == STYPE_COMMON)
        sesscommon += f.Storage - oldStorage;
    else if (f.Stype == STYPE_PRIVATE)
        sessprivate += f.Storage - oldStorage;

    RefreshEditState(SessionFrame(), index);
    ShowTaskTotals(SessionFrame(), sesscommon, sessprivate);
    if (firstrun == 0) ShowOverallTotals();
}

}  // namespace kalmir
