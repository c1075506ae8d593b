/*
 * Keeps the constant rows that define the used input fields and answers lookups on them. One
 * array, sorted by field number and checked while compiling, feeds both the full span and the
 * binary search. WidestLimits starts from the row that search finds and adjusts it where the
 * limits depend on another field. The window lists at the end hold bare field numbers, which lead
 * to their rows through FindFieldDef.
 */
#include "field_table.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "node_type.h"

namespace kalmir {
namespace {

// Columns follow FieldDef: number, dialog, minimum, maximum, default, configuration flag, storage
// type. Where the flag is true, DefaultOf takes ConfigDefault and ignores the default column.
constexpr FieldDef kFields[] = {
    {2, 11000, 50, 9999, 50, false, 1},
    {3, 11000, 64, 4000, 256, false, 4},
    {5, 11000, 0, 9999, 0, true, 3},
    {6, 11000, 0, 9999, 0, true, 1},
    {7, 11000, 0, 9999, 0, false, 2},
    {8, 11000, 0, 9999, 0, false, 1},
    {9, 11000, 0, 9999, 0, false, 1},
    {10, 11000, 0, 9999, 0, false, 1},
    {11, 11000, 0, 9999, 0, true, 3},
    {12, 11000, 0, 9999, 0, true, 1},
    {13, 11000, 0, 9999, 0, true, 1},
    {14, 11000, 0, 9999, 0, false, 3},
    {15, 11000, 0, 9999, 0, false, 1},
    {16, 11000, 0, 9999, 0, false, 3},
    {17, 11000, 0, 32, 4, false, 4},
    {18, 11000, 2, 255, 4, false, 1},
    {19, 11000, 0, 32, 4, false, 4},
    {20, 11000, 2, 255, 2, false, 1},
    {22, 11000, 0, 65535, 0, true, 3},
    {45, 11000, 0, 999999, 0, false, 1},
    {46, 11000, 0, 999999, 0, false, 1},
    {47, 11000, 255, 65535, 511, false, 3},
    {48, 11000, 0, 999999, 1, false, 2},
    {49, 12000, 0, 99999, 1, false, 0},
    {50, 11000, 0, 999999, 1, false, 3},
    {51, 12000, 0, 99999, 1, false, 0},
    {52, 12000, 0, 99999, 0, false, 0},
    {53, 13000, 0, 999999, 0, false, 1},
    {54, 13000, 0, 999999, 0, false, 1},
    {55, 13000, 0, 999999, 1, false, 1},
    {56, 13000, 0, 999999, 2, false, 1},
    {57, 13000, 0, 999999, 0, false, 1},
    {58, 13000, 0, 999999, 0, false, 1},
    {59, 13000, 0, 999999, 0, false, 1},
    {60, 13000, 0, 999999, 0, false, 1},
    {61, 13000, 0, 999999, 1, false, 1},
    {62, 15000, 0, 999999, 0, false, 0},
    {63, 15000, 0, 999999, 1, false, 0},
    {64, 15000, 0, 999999, 1, false, 0},
    {65, 11000, 0, 999996, 1, false, 2},
    {66, 11000, 0, 999999, 0, false, 4},
    {67, 11000, 0, 999999, 0, false, 2},
    {68, 11000, 0, 999999, 0, false, 2},
    {69, 11000, 0, 999999, 0, false, 2},
    {70, 11000, 0, 999999, 0, false, 2},
    {71, 13000, 0, 999999, 1, false, 2},
    {73, 13000, 0, 999999, 1, false, 2},
    {74, 13000, 0, 999999, 1, false, 2},
    {76, 13000, 0, 999999, 0, false, 2},
    {77, 13000, 0, 999999, 0, false, 2},
    {78, 13000, 0, 999999, 0, false, 2},
    {79, 13000, 0, 999999, 0, false, 2},
    {80, 13000, 0, 999999, 0, false, 2},
    {81, 13000, 0, 999999, 0, false, 2},
    {100, 16000, 0, 2147483647, 0, false, 0},
    {102, 16000, 0, 99999, 0, false, 0},
    {103, 16000, 0, 99999, 0, false, 0},
    {104, 16000, 0, 99999, 0, false, 0},
    {107, 17000, 0, 99999, 0, false, 0},
    {108, 17000, 0, 999999, 0, false, 0},
    {109, 17000, 0, 99999, 0, false, 0},
    {110, 17000, 0, 99999, 0, false, 0},
    {111, 17000, 0, 99999, 0, false, 0},
    {112, 13000, 0, 999999, 1, false, 2},
    {115, 14000, 0, 99999, 0, false, 2},
    {119, 13000, 0, 999999, 1, false, 2},
    {120, 11000, 0, 9999, 0, false, 3},
    {121, 11000, 0, 999999, 0, false, 1},
    {122, 11000, 0, 999999, 0, false, 1},
    {123, 11000, 0, 99999, 0, false, 1},
    {124, 11000, 0, 99999, 0, false, 1},
    {125, 11000, 0, 0, 0, false, 4},
    {126, 11000, 0, 999999, 0, false, 3},
    {140, 16000, 0, 2147483647, 0, false, 0},
    {141, 16000, 2, 10000, 100, false, 0},
    {142, 16000, 0, 999999, 0, false, 0},
    {143, 16000, 0, 999999, 0, false, 0},
    {144, 17000, 0, 999999, 0, false, 0},
    {145, 14000, 0, 99999, 0, false, 3},
    {146, 14000, 0, 99999, 0, false, 2},
    {147, 14000, 0, 99999, 0, false, 2},
    {148, 14000, 0, 99999, 0, false, 3},
    {149, 14000, 0, 999999, 0, false, 2},
};

// The >= makes a repeated number fail as well as one out of order.
constexpr bool Ascending() {
    for (std::size_t i = 1; i < std::size(kFields); ++i)
        if (kFields[i - 1].n >= kFields[i].n) return false;
    return true;
}
// The array takes its size from its rows, so adding or dropping a field stops the build until this
// count is changed too.
static_assert(std::size(kFields) == 83, "83 slots of the field table are used");
// The binary search in FindFieldDef relies on this order.
static_assert(Ascending(), "field definitions must be in ascending number");

}  // namespace

// The span views the static array without copying it, so it stays valid for the whole run.
std::span<const FieldDef> FieldDefs() { return kFields; }

const FieldDef* FindFieldDef(int n) {
    auto it = std::lower_bound(std::begin(kFields), std::end(kFields), n,
                               [](const FieldDef& f, int v) { return f.n < v; });
    // lower_bound stops at the first row whose number is not below n, so a gap must be ruled out:
    // 21 lands on row 22 and gives nullptr. 150 runs off the end, which is tested before the row
    // is read.
    if (it == std::end(kFields) || it->n != n) return nullptr;
    return &*it;
}

std::int32_t ConfigDefault(NodeType config) {
    return HasSubareaSupport(config) ? 1 : 0;
}

Limits WidestLimits(int n) {
    const FieldDef* f = FindFieldDef(n);
    // No used field ends up with {0, 0}, since field 125 is raised to 1 below.
    if (!f) return {0, 0};
    // A copy, so the table keeps its own figures. Cases that assign l whole replace both limits;
    // those that set only l.min or l.max keep the other one from the row.
    Limits l{f->min, f->max};
    // Dependent limits follow their main field (range rules of the windows and of host
    // data): the largest value the main field can take times the factor.
    switch (n) {
        // Field 6 goes from 9999 in its row to 9999 * 255 = 2549745, which fits std::int32_t.
        case 6: l = {0, 9999 * 255}; break;          // TOLVs x 255
        case 12: case 13: l = {0, 9999 * 16}; break;  // CTCs x 16
        case 15: l = {0, 9999 * 255}; break;         // SNA PUs x 255
        case 8: l = {0, 9999 * 99}; break;           // Q58s x 99
        case 9: l = {0, 9999 * 2}; break;            // Q58s x 2
        case 10: l = {0, std::numeric_limits<std::int32_t>::max()}; break;  // XCA x 9999
        case 18: case 20: l.min = 0; break;          // 0 while the buffer size is 0
        case 123: case 124: l = {0, 999999 * 16}; break;  // addresses x 16
        // Activated PUs and LUs are bounded by the defined ones, whose own limit is wider;
        // activated dependent LUs by the activated LUs.
        case 49: case 51: case 52: l.max = 999999; break;
        case 125: l = {0, 1}; break;                 // the yes/no answer
        default: break;
    }
    return l;
}

// Holds every field whose row has dialog 11000, in window order, not by number. The size is
// repeated in the header; with fewer entries than it states, the rest would be zeros, and field 0
// has no row.
const std::array<std::int16_t, 37> MAJind = {125, 126, 2,  3,  22, 7,  8,  9,  10, 66, 67, 68, 69,
                                             70,  47,  5,  6,  11, 12, 13, 48, 50, 65, 14, 15, 16,
                                             17,  18,  19, 20, 45, 46, 120, 121, 122, 123, 124};
const std::array<std::int16_t, 3> NETind = {49, 51, 52};
const std::array<std::int16_t, 20> SESSind = {53, 54, 55, 56, 57, 58, 59, 80, 81, 60,
                                              71, 112, 73, 74, 119, 76, 77, 79, 78, 61};
// Thirteen of these fields have dialog 13000 and are in SESSind too; only 115 and 145 to 149 have
// dialog 14000. A row's dlg therefore does not tell every list the field is in.
const std::array<std::int16_t, 19> SESS2ind = {115, 55, 56, 57, 58, 59, 80, 81, 60, 71,
                                               145, 146, 148, 149, 76, 77, 147, 79, 61};
const std::array<std::int16_t, 3> DYNind = {62, 63, 64};
// Includes the six dialog 17000 fields, which APPN2ind lists again in another order.
const std::array<std::int16_t, 14> APPNind = {102, 103, 104, 141, 107, 100, 140,
                                              108, 109, 110, 111, 142, 143, 144};
const std::array<std::int16_t, 6> APPN2ind = {107, 109, 110, 111, 144, 108};

}  // namespace kalmir
