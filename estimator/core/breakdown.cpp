#include "breakdown.h"

#include "config_texts.h"
#include "format.h"
#include "node_type.h"

namespace kalmir {

FixedAmounts FixedAmountsOf(const Estimate& e) {
    if (!IsSubareaNode(e.config)) return {};
    return {kSubareaFixedCommon, kSubareaFixedPrivate};
}

namespace {

// The dynamic part is the Dynamic Definition task's storage, all of it above the line;
// below the line there is only a constant part.
StorageSplit SplitOf(double above, double dynamic, double below) {
    StorageSplit s;
    s.aboveDynamic = dynamic;
    s.aboveConstant = above - dynamic;
    s.aboveTotal = above;
    s.belowDynamic = 0.0;
    s.belowConstant = below;
    s.belowTotal = below;
    s.total = above + below;
    return s;
}

}  // namespace

StorageBreakdown BreakdownOf(const Estimate& e) {
    StorageBreakdown b;
    b.common = SplitOf(e.ctotal, e.dyncommon, e.ctotalb);
    b.priv = SplitOf(e.ptotal, e.dynprivate, e.ptotalb);
    b.dsdbBlocks = e.DSDBtotal;
    b.trsdbBlocks = e.TRSDBtotal;
    return b;
}

std::string BreakdownText(double kilobytes) {
    return Format("%1.3f MB", kilobytes / 1024);
}

std::string BlockText(double blocks) {
    return Format("%1.0f", blocks);
}

}  // namespace kalmir
