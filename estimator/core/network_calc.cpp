// Network Activation: common storage per field, private storage for the task as a whole
// (which also takes in SNA PUs and Non-SNA terminals of the Major Node Activation task).

#include "arithmetic.h"
#include "cost_table.h"
#include "estimate.h"

namespace kalmir {

namespace {

// Inlined, so that the full calculation computes each figure straight from its formula.
[[gnu::always_inline]] inline double NetworkFigure(const Estimate& e, int n) {
    const std::int32_t v = e.fieldlst[static_cast<std::size_t>(n)].Value;
    switch (n) {
        case 49:
        case 51: return ToK(Whole("ActivatedResource") * I64(v));
        case 52: return ToK(Whole("ActivatedDependentLU") * I64(v));
        default: return kNoStorage;
    }
}

}  // namespace

double Estimate::NetPrivateFigure() const {
    auto V = [&](int i) { return I64(fieldlst[static_cast<std::size_t>(i)].Value); };
    return (static_cast<double>(V(49) * Whole("ActivatedResourcePrivate")) +
            static_cast<double>(V(51) * Whole("ActivatedResourcePrivate")) +
            static_cast<double>((V(14) + V(16)) * Whole("NetPUPrivate"))) /
           1024.0;
}

void Estimate::InitCalcNet() {
    fieldlst[49].Storage = NetworkFigure(*this, 49);
    fieldlst[51].Storage = NetworkFigure(*this, 51);
    fieldlst[52].Storage = NetworkFigure(*this, 52);
    netprivate = NetPrivateFigure();
    netcommon = fieldlst[51].Storage + fieldlst[49].Storage + fieldlst[52].Storage;
}

void Estimate::CalcNet(int index) {
    if (index == 49 || index == 51 || index == 52) {
        record& f = fieldlst[static_cast<std::size_t>(index)];
        const double oldStorage = f.Storage;
        f.Storage = NetworkFigure(*this, index);
        if (index != 52) netprivate = NetPrivateFigure();
        netcommon += f.Storage - oldStorage;
        RefreshEditState(Frame::Network, index);
    }
    ShowTaskTotals(Frame::Network, netcommon, netprivate);
    if (firstrun == 0) ShowOverallTotals();
    CalcDyn();
}

// Renews the private total without touching netcommon, which reads neither field 14 nor field 16.
void Estimate::UpdateNetPrivate() {
    netprivate = NetPrivateFigure();
    ShowTaskTotals(Frame::Network, netcommon, netprivate);
    if (firstrun == 0) ShowOverallTotals();
}

}  // namespace kalmir
