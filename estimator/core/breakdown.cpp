#include "breakdown.h"

#include "config_texts.h"
#include "format.h"

namespace kalmir {

FixedAmounts FixedAmountsOf(const Estimate& e) {
    if (e.config != CONFIG_SUBAREA) return {};
    return {kSubareaFixedCommon, kSubareaFixedPrivate};
}

StorageBreakdown BreakdownOf(const Estimate& e) {
    // The dynamic part is the Dynamic Definition task's storage, all of it above the line;
    // below the line there is only a constant part.
    StorageBreakdown b;
    b.common.aboveDynamic = e.dyncommon;
    b.common.aboveConstant = e.ctotal - e.dyncommon;
    b.common.aboveTotal = e.ctotal;
    b.common.belowDynamic = 0.0;
    b.common.belowConstant = e.ctotalb;
    b.common.belowTotal = e.ctotalb;
    b.common.total = e.ctotal + e.ctotalb;
    b.priv.aboveDynamic = e.dynprivate;
    b.priv.aboveConstant = e.ptotal - e.dynprivate;
    b.priv.aboveTotal = e.ptotal;
    b.priv.belowDynamic = 0.0;
    b.priv.belowConstant = e.ptotalb;
    b.priv.belowTotal = e.ptotalb;
    b.priv.total = e.ptotal + e.ptotalb;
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
