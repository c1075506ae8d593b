// Dynamic Definition: one common and one private figure for the whole task.

#include "arithmetic.h"
#include "cost_table.h"
#include "estimate.h"

namespace kalmir {

// Works out the two totals and leaves the display alone, so RecalculateAll can run it among the
// other tasks and show the lines once at the end.
void Estimate::ComputeDyn() {
    auto V = [&](int i) { return fieldlst[static_cast<std::size_t>(i)].Value; };
    const std::int32_t D = V(62), R = V(63), L = V(64);
    const std::int32_t B = V(3), P = V(17), S = V(19);
    const std::int32_t DP = V(48), DL = V(50), LN = V(65);
    const std::int32_t AP = V(49), AL = V(51);

    const std::int32_t maxval = R > L ? R : L;
    const double A = static_cast<double>(I64(AP) + AL);
    // On a Subarea node 10 sessions and 5 activated resources take 15 * 744 = 11160 bytes; on the
    // other types 10 * 2710 + 5 * 744 = 30820.
    const double X = IsSubareaNode(config)
                         ? (maxval + A) * Whole("DynamicSession")
                         : maxval * Cost("DynamicSessionAppn") + A * Whole("DynamicSession");
    const double N = static_cast<double>(Whole("DynamicLineCount") * I64(LN) + DP + DL);
    dynprivate = (X + N * Whole("DynamicDefinedResource")) / 1024 + Whole("DynamicPrivateFixedK");

    const double E = D * Cost("DeviceLUBuffers");
    // IOBUF size is never below 64, so the buffer parts never divide by zero.
    const double T = static_cast<double>(I64(P) * 1024) / B;
    const double W = static_cast<double>(I64(S) * 1024) / B;
    const double U = static_cast<double>(I64(B) + Whole("IobufPrefix"));
    // T and W are buffer counts with their fractions kept: B = 256 and P = 4 give 16 buffers of
    // 256 + 94 = 350 bytes.
    dyncommon = (E * U + T * U + W * U + maxval * Cost("DynamicSessionCommon")) / 1024;
}

void Estimate::CalcDyn() {
    ComputeDyn();
    RefreshEditState(Frame::Dynamic, DYNind);
    ShowTaskTotals(Frame::Dynamic, dyncommon, dynprivate);
    // Skipped while a window fills its controls.
    if (firstrun == 0) ShowOverallTotals();
}

}  // namespace kalmir
