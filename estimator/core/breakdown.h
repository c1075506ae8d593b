#pragma once
// The figures of the Storage Breakdown window, by control identifier, in the order the
// window is filled.

#include <array>
#include <string>

#include "estimate.h"

namespace kalmir {

struct BreakdownFigure {
    int id;
    double kilobytes;
};

std::array<BreakdownFigure, 14> BreakdownFigures(const Estimate& e);

// "%1.3f MB" of the kilobytes in megabytes.
std::string BreakdownText(double kilobytes);
// "%1.0f" of a block count.
std::string BlockText(double blocks);

// Block count controls: DSDB1, DSDB2, TRSDB.
constexpr int kDSDB1Id = 18305, kDSDB2Id = 18315, kTRSDBId = 18435;

}  // namespace kalmir
