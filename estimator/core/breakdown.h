#pragma once
// The storage breakdown by name: each kind of storage split above and below the 16 MB line
// and into its constant and dynamic parts, with the disk blocks of the directory-services
// and topology databases. The breakdown window, the storage chart, kalmir-cli and the
// reports all read it from here.

#include <string>

#include "cost_table.h"
#include "estimate.h"

namespace kalmir {

// One kind of storage (common or private), kilobytes.
struct StorageSplit {
    double aboveConstant = 0, aboveDynamic = 0, aboveTotal = 0;
    double belowConstant = 0, belowDynamic = 0, belowTotal = 0;
    double total = 0;
};

struct StorageBreakdown {
    StorageSplit common, priv;
    double dsdbBlocks = 0;   // each of DSDB1 and DSDB2
    double trsdbBlocks = 0;  // TRSDB
};

// The storage a Subarea node's overall totals hold in place of the APPN task, kilobytes.
inline constexpr double kSubareaFixedCommon = Cost("SubareaFixedCommonK"),
                        kSubareaFixedPrivate = Cost("SubareaFixedPrivateK");

// The fixed amounts in the estimate's overall totals: those of a Subarea node, else none.
struct FixedAmounts {
    double common = 0, priv = 0;
};
FixedAmounts FixedAmountsOf(const Estimate& e);

// The breakdown of the estimate's last overall totals (ShowOverallTotals).
StorageBreakdown BreakdownOf(const Estimate& e);

// "%1.3f MB" of the kilobytes in megabytes.
std::string BreakdownText(double kilobytes);
// "%1.0f" of a block count.
std::string BlockText(double blocks);

}  // namespace kalmir
