// Session Establishment: one figure per field, common and private totals. Fields of the
// other configuration's session window get the figure 0.

#include <array>
#include <iterator>

#include "arithmetic.h"
#include "estimate.h"

namespace kalmir {
namespace {

// InitCalcSess adds these two lists up, while CalcSess picks the total by the field's Stype. A
// field must therefore stand in the list that matches its Stype, or the full and the step-by-step
// totals drift apart. Fields 145 and 148 are in neither list because each splits into a common and
// a private part.
constexpr int kSessCom[] = {53, 54, 55, 56, 57, 58, 59, 60, 61};
constexpr int kSessPri[] = {71, 112, 73, 74, 119, 76, 79, 78, 77, 80, 81, 115, 147, 149, 146};
constexpr int kAllSession[] = {53, 54, 55, 56, 57, 58, 59, 60, 61, 71, 73, 74, 76,
                               77, 78, 79, 80, 81, 112, 115, 119, 145, 146, 147, 148, 149};

enum class In { All, Subarea, Others };

struct Cost {
    int n;
    In in;
    int bytes;  // per unit, for the ordinary fields
};

// An entry with 0 bytes is not free storage: 54, 55, 57, 145 and 148 have formulas of their own in
// SessionFigure.
constexpr Cost kCosts[] = {
    {53, In::Subarea, 168}, {54, In::Subarea, 0},   {55, In::All, 0},       {56, In::All, 485},
    {57, In::All, 0},       {58, In::All, 911},     {59, In::All, 282},     {60, In::All, 80},
    {61, In::All, 88},      {71, In::All, 346},     {73, In::Subarea, 346}, {74, In::Subarea, 994},
    {76, In::All, 1098},    {77, In::All, 386},     {78, In::Subarea, 434}, {79, In::All, 706},
    {80, In::All, 384},     {81, In::All, 272},     {112, In::Subarea, 762}, {115, In::Others, 910},
    {119, In::Subarea, 514}, {145, In::Others, 0},  {146, In::Others, 410}, {147, In::Others, 434},
    {148, In::Others, 0},   {149, In::Others, 1176},
};

// Position of each field's entry in kCosts, -1 for fields that are not session fields.
constexpr std::array<std::int8_t, kFieldCount> kCostIndex = [] {
    std::array<std::int8_t, kFieldCount> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < std::size(kCosts); ++i) index[static_cast<std::size_t>(kCosts[i].n)] = static_cast<std::int8_t>(i);
    return index;
}();

const Cost* FindCost(int n) {
    // The bounds test comes first because CalcSess passes its index here unchecked.
    if (n < 0 || n >= kFieldCount || kCostIndex[static_cast<std::size_t>(n)] < 0) return nullptr;
    return &kCosts[static_cast<std::size_t>(kCostIndex[static_cast<std::size_t>(n)])];
}

}  // namespace

// The figure of session field n for the current configuration; also sets the part figures
// of the split fields 145 and 148.
double Estimate::SessionFigure(int n) {
    const Cost* c = FindCost(n);
    if (!c) return kNoStorage;
    const bool subarea = IsSubareaNode(config);
    // An entry for one configuration counts only there: field 73 (Subarea) is computed on a
    // Subarea node, field 115 (Others) on the rest.
    const bool computed = c->in == In::All || (c->in == In::Subarea) == subarea;
    const std::int32_t v = fieldlst[static_cast<std::size_t>(n)].Value;
    // The split fields come before the early return below, so that their parts are set to 0 as
    // well when the field does not apply; old parts would otherwise stay in the totals.
    switch (n) {
        case 145:
            comxnodesessK = computed ? ToK(I64(v) * 348) : 0.0;
            prixnodesessK = computed ? ToK(I64(v) * 978) : 0.0;
            return comxnodesessK + prixnodesessK;
        case 148:
            comxnetLUsK = computed ? ToK(I64(v) * 348) : 0.0;
            prixnetLUsK = computed ? ToK(I64(v) * 1176) : 0.0;
            return comxnetLUsK + prixnetLUsK;
        default:
            break;
    }
    if (!computed) return 0.0;
    switch (n) {
        case 54:
            if (v == 0) return 0.0;
            // One block of 64 bytes, another for each full 138 units, and 36 bytes per unit: 138
            // gives 64 + 64 + 4968 = 5096 bytes. Without the test above, a value of 0 would still
            // cost 64 bytes.
            return ToK((I64(v) / 138) * 64 + 64 + I64(v) * 36);
        case 55:
            // The figure also depends on field 3, so it is out of date after a change of field 3
            // until 55 is calculated again.
            return (v / 1024.0) * static_cast<double>(I64(fieldlst[3].Value) + 3337);
        case 57:
            return v * 56910.0 / 1024.0;
        default:
            // Widened before multiplying: at 1176 bytes a 32-bit product would overflow from
            // 1826092 units on.
            return ToK(I64(v) * c->bytes);
    }
}

void Estimate::InitCalcSess() {
    // All figures come before the sums, since SessionFigure also sets the four part figures added
    // below.
    for (int n : kAllSession) fieldlst[static_cast<std::size_t>(n)].Storage = SessionFigure(n);
    sessprivate = 0;
    for (int n : kSessPri) sessprivate += fieldlst[static_cast<std::size_t>(n)].Storage;
    sessprivate = sessprivate + prixnodesessK + prixnetLUsK;
    sesscommon = 0;
    for (int n : kSessCom) sesscommon += fieldlst[static_cast<std::size_t>(n)].Storage;
    sesscommon = sesscommon + comxnodesessK + comxnetLUsK;
}

// Moves the totals by the change of one field only, so InitCalcSess must have run before: the
// field's Storage has to be the amount already in the totals. An index that is no session field
// just shows the totals again.
void Estimate::CalcSess(int index) {
    if (!FindCost(index)) {
        ShowTaskTotals(SessionFrame(), sesscommon, sessprivate);
        if (firstrun == 0) ShowOverallTotals();
        return;
    }
    record& f = fieldlst[static_cast<std::size_t>(index)];
    const double oldStorage = f.Storage;
    if (index == 145) {
        // The old parts are saved first because SessionFigure overwrites them.
        const double oldcomxnodeK = comxnodesessK, oldprixnodeK = prixnodesessK;
        f.Storage = SessionFigure(index);
        sesscommon = sesscommon - oldcomxnodeK + comxnodesessK;
        sessprivate = sessprivate - oldprixnodeK + prixnodesessK;
    } else if (index == 148) {
        const double oldcomxnetLUsK = comxnetLUsK, oldprixnetLUsK = prixnetLUsK;
        f.Storage = SessionFigure(index);
        sesscommon = sesscommon - oldcomxnetLUsK + comxnetLUsK;
        sessprivate = sessprivate - oldprixnetLUsK + prixnetLUsK;
    } else {
        f.Storage = SessionFigure(index);
    }
    // The parts of 145 and 148 are already in the totals here; a Stype of common or private on
    // them would count the change twice.
    if (f.Stype == STYPE_COMMON) sesscommon += f.Storage - oldStorage;
    else if (f.Stype == STYPE_PRIVATE) sessprivate += f.Storage - oldStorage;

    RefreshTaskMenu(SessionFrame(), index);
    ShowTaskTotals(SessionFrame(), sesscommon, sessprivate);
    if (firstrun == 0) ShowOverallTotals();
}

}  // namespace kalmir
