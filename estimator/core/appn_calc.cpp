// APPN Network Setup: a network-node variant (Network Node, Interchange Node) and an
// end-node variant (every other configuration). No state of its own: every run recomputes
// all figures from the values.

#include "arithmetic.h"
#include "cost_table.h"
#include "estimate.h"
#include "storage_sums.h"

namespace kalmir {
namespace {
using PrivateFields = Fields<103, 102, 142, 143, 109, 110, 144, 108, 140, 141>;
}

// Works out the storage that both variants draw on. It also sets the private and common parts that
// ComputeAPPN adds up, so it must run before any total is formed.
void Estimate::CalcAPPNCommonPart() {
    auto V = [&](int i) { return I64(fieldlst[static_cast<std::size_t>(i)].Value); };
    auto S = [&](int i) -> double& { return fieldlst[static_cast<std::size_t>(i)].Storage; };
    S(109) = ToK(V(109) * Whole("NetworkNode"));
    S(110) = ToK(V(110) * Whole("EndNode"));
    S(144) = ToK(V(144) * (Whole("TgDirections") * Whole("Tg")));
    const double temp1 =
        static_cast<double>(Whole("CosNetworkNodeWeight") * V(109) + Whole("CosEndNodeWeight") * V(110));
    // The division is between integers and is done before the cast, so the remainder is dropped
    // and a started group counts in full. With an offset of 1 and a group of 8, for example, 20
    // would give 19 / 8 + 1 = 3.
    const double temp2 = static_cast<double>((V(108) - Whole("CosOffset")) / Whole("CosGroup") + 1);
    const double temp3 = static_cast<double>(V(108) * Whole("CosEntryPart1"));
    const double temp4 = static_cast<double>(V(108) * Whole("CosEntryPart2"));
    const double temp5 = static_cast<double>(V(108) * Whole("CosEntryPart3"));
    S(108) = (temp1 * temp2 * Cost("CosRouteBytes") + temp3 + temp4 + temp5) / 1024;
    // The two parts are kept apart because the private and common totals each need their own,
    // while the field's Storage holds only the sum. Fields 107 and 111 work the same way.
    priadjENsK = ToK(V(104) * Whole("AdjacentENPrivate"));
    comadjENsK = ToK(V(104) * Whole("AdjacentENCommon"));
    S(104) = priadjENsK + comadjENsK;
    priadjNNsK = ToK(V(107) * Whole("AdjacentNNPrivate"));
    comadjNNsK = ToK(V(107) * Whole("AdjacentNNCommon"));
    S(107) = priadjNNsK + comadjNNsK;
    priCNsK = ToK(V(111) * Whole("ConnectionNetworkPrivate"));
    comCNsK = ToK(V(111) * Whole("ConnectionNetworkCommon"));
    S(111) = priCNsK + comCNsK;
}

void Estimate::ComputeAPPN() {
    auto V = [&](int i) { return I64(fieldlst[static_cast<std::size_t>(i)].Value); };
    auto S = [&](int i) -> double& { return fieldlst[static_cast<std::size_t>(i)].Storage; };
    CalcAPPNCommonPart();

    const bool networkNode = IsNetworkNodeType(config);
    if (networkNode) {
        S(103) = ToK(V(103) * Whole("DefinedDestination"));
        S(102) = ToK(V(102) * Whole("RegisteredResource"));
        S(142) = ToK(V(142) * Whole("Tg"));
        S(143) = ToK(V(143) * Whole("Tg"));
        // A DIRSIZE of 0 counts every unique destination resource; a non-zero DIRSIZE caps
        // the count. Both may reach 2147483647, so the product is taken in 64 bits.
        const std::int64_t counted = (V(140) == 0 || V(100) < V(140)) ? V(100) : V(140);
        // With 500 in field 100, a 300 in field 140 counts 300 entries and a 0 counts all 500.
        S(140) = ToK(counted * Whole("DirectoryEntry"));
        S(141) = (static_cast<double>(V(108)) * Cost("TreeCosFactor") * Cost("TreeCosBytes") +
                  static_cast<double>(V(109) * Whole("TreeNetworkNode")) +
                  static_cast<double>(V(141) * Whole("Tree"))) /
                 1024;
        appncommon = Cost("AppnNetworkNodeCommonK");
        // AddStorage reads the Storage values set above, so it must come after them. PrivateFields
        // leaves out 104, 107 and 111, whose Storage mixes private and common; their private parts
        // are added on the next line.
        appnprivate = AddStorage(*this, Cost("AppnNetworkNodePrivateK"), PrivateFields{});
        appnprivate = priadjENsK + priadjNNsK + priCNsK + appnprivate;
        appncommon = comadjENsK + comadjNNsK + comCNsK + appncommon;
    } else {
        // Here the adjacent parts of field 104 and the storage of field 109 do not enter the
        // totals, although the common part has computed them.
        appncommon = comadjNNsK + comCNsK + Cost("AppnEndNodeCommonK");
        appnprivate = S(110) + S(144) + S(108) + priadjNNsK + priCNsK + Cost("AppnEndNodePrivateK");
    }
}

// The two variants have different sets of edit states on the same frame, so the configuration
// picks the set.
void Estimate::RefreshAPPNEditState() {
    if (IsNetworkNodeType(config))
        RefreshEditState(APPNFrame(), APPNind);
    else
        RefreshEditState(APPNFrame(), APPN2ind);
}

// The totals must be computed before they are shown. While firstrun is not 0, the overall totals
// are left alone and only the task's own are shown.
void Estimate::CalcAPPN() {
    ComputeAPPN();
    RefreshAPPNEditState();
    const Frame frame = APPNFrame();
    ShowTaskTotals(frame, appncommon, appnprivate);
    if (firstrun == 0) ShowOverallTotals();
}

}  // namespace kalmir
