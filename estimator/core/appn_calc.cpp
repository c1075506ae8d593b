// APPN Network Setup: a network-node variant (Network Node, Interchange Node) and an
// end-node variant (every other configuration). No state of its own: every run recomputes
// all figures from the values.

#include "arithmetic.h"
#include "estimate.h"
#include "menu_ids.h"

namespace kalmir {
namespace {
// Fields whose whole storage is private in a network node. 104, 107 and 111 are missing because
// their storage is split; CalcAPPN adds their private parts separately.
constexpr int kAppnPri[] = {103, 102, 142, 143, 109, 110, 144, 108, 140, 141};
}

// Has to run before the totals are formed: CalcAPPN reads the storage and the private and common
// parts set here.
void Estimate::CalcAPPNCommonPart() {
    auto V = [&](int i) { return I64(fieldlst[static_cast<std::size_t>(i)].Value); };
    auto S = [&](int i) -> double& { return fieldlst[static_cast<std::size_t>(i)].Storage; };
    S(109) = ToK(V(109) * 205);
    S(110) = ToK(V(110) * 205);
    S(144) = ToK(V(144) * 456);
    const double temp1 = static_cast<double>(3 * V(109) + 2 * V(110));
    // Integer division, so this moves in steps of ten: 2 to 11 give 1, 12 gives 2.
    const double temp2 = static_cast<double>((V(108) - 2) / 10 + 1);
    const double temp3 = static_cast<double>(V(108) * 49);
    const double temp4 = static_cast<double>(V(108) * 96);
    const double temp5 = static_cast<double>(V(108) * 200);
    // With 12 in field 108 and 1 in each of 109 and 110: 5 * 2 * 32 + 588 + 1152 + 2400 = 4460
    // bytes, about 4.36 K.
    S(108) = (temp1 * temp2 * 32.0 + temp3 + temp4 + temp5) / 1024;
    priadjENsK = ToK(V(104) * 2760);
    comadjENsK = ToK(V(104) * 2204);
    S(104) = priadjENsK + comadjENsK;
    priadjNNsK = ToK(V(107) * 3766);
    comadjNNsK = ToK(V(107) * 1780);
    S(107) = priadjNNsK + comadjNNsK;
    priCNsK = ToK(V(111) * 3766);
    comCNsK = ToK(V(111) * 1780);
    S(111) = priCNsK + comCNsK;
}

void Estimate::CalcAPPN() {
    auto V = [&](int i) { return I64(fieldlst[static_cast<std::size_t>(i)].Value); };
    auto S = [&](int i) -> double& { return fieldlst[static_cast<std::size_t>(i)].Storage; };
    CalcAPPNCommonPart();

    const bool networkNode = IsNetworkNodeType(config);
    if (networkNode) {
        S(103) = ToK(V(103) * 105);
        S(102) = ToK(V(102) * 105);
        S(142) = ToK(V(142) * 228);
        S(143) = ToK(V(143) * 228);
        // A DIRSIZE of 0 counts every unique destination resource; a non-zero DIRSIZE caps
        // the count. Both may reach 2147483647, so the product is taken in 64 bits.
        const std::int64_t counted = (V(140) == 0 || V(100) < V(140)) ? V(100) : V(140);
        // With 500 in field 100 and 200 in field 140, 200 are counted, 21000 bytes; with 0 in
        // field 140 all 500 are.
        S(140) = ToK(counted * 105);
        S(141) = (static_cast<double>(V(108)) * 0.67 * 96.0 + static_cast<double>(V(109) * 112) +
                  static_cast<double>(V(141) * 56)) /
                 1024;
        // Assigned, not added to, so a repeated run starts from the fixed amounts again.
        appncommon = 2552.0;
        appnprivate = 4476.0;
        for (int n : kAppnPri) appnprivate += S(n);
        appnprivate = priadjENsK + priadjNNsK + priCNsK + appnprivate;
        appncommon = comadjENsK + comadjNNsK + comCNsK + appncommon;
    } else {
        // Field 104 adds nothing in this variant, and 109 counts only through the storage of 108.
        appncommon = comadjNNsK + comCNsK + 2404.0;
        appnprivate = S(110) + S(144) + S(108) + priadjNNsK + priCNsK + 4292.0;
    }

    const Frame frame = APPNFrame();
    if (firstrun == 0) {
        // One differing field is enough to enable a menu item, so each scan stops there. Nothing
        // here disables an item again.
        auto refresh = [&](auto const& list) {
            for (int n : list) {
                const record& r = fieldlst[static_cast<std::size_t>(n)];
                if (r.Value != r.Default) {
                    display().EnableMenuItem(frame, IDM_SET_DEFAULTS, true);
                    break;
                }
            }
            for (int n : list) {
                const record& r = fieldlst[static_cast<std::size_t>(n)];
                if (r.Value != r.Oldval) {
                    display().EnableMenuItem(frame, IDM_UNDO, true);
                    break;
                }
            }
        };
        if (networkNode) refresh(APPNind);
        else refresh(APPN2ind);
    }
    ShowTaskTotals(frame, appncommon, appnprivate);
    if (firstrun == 0) ShowOverallTotals();
}

}  // namespace kalmir
