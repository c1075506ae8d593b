#include "breakdown.h"

#include "format.h"

namespace kalmir {

std::array<BreakdownFigure, 14> BreakdownFigures(const Estimate& e) {
    return {{
        {18065, e.dynprivate},
        {18085, e.ptotal - e.dynprivate},
        {18175, e.ptotal},
        {18055, 0.0},
        {18075, e.ptotalb},
        {18185, e.ptotalb},
        {18025, e.dyncommon},
        {18045, e.ctotal - e.dyncommon},
        {18155, e.ctotal},
        {18015, 0.0},
        {18035, e.ctotalb},
        {18165, e.ctotalb},
        {18485, e.ctotal + e.ctotalb},
        {18495, e.ptotal + e.ptotalb},
    }};
}

std::string BreakdownText(double kilobytes) { return Format("%1.3f MB", kilobytes / 1024); }

std::string BlockText(double blocks) { return Format("%1.0f", blocks); }

}  // namespace kalmir
