#include <gtest/gtest.h>

#include "estimate_fixture.h"
#include "string_table.h"

namespace kalmir {
namespace {

TEST(Equation, LinesAsTheWindowsShowThem) {
    Estimate e = test::StartedEstimate(2);
    test::SetValues(e, {{7, 1}, {9, 2}, {14, 10}, {120, 0}, {109, 10}, {144, 3}});
    e.RecalculateAll();
    struct Case {
        int n;
        const char* line;
    };
    const Case cases[] = {
        {2, "Equation: 16 + (Trace table size * 4) = 216.00 K"},
        {3, "This value (IOBUF) is used in other equations"},
        {9, "Equation: (Q58 adapters * 43000) / 1024 = 83.98 K"},
        {14, "Equation: (SNA PUs * 2610) / 1024 = 25.49 K"},
        {16, "Equation: (Non-SNA terminals * (1172 + (IOBUF + 94))) / 1024 = 0.00 K"},
        {18, "Equation: PIU trace buffers(size) * PIU trace buffers(number) = 16.00 K"},
        {47, "Equation: ((Max subarea number + 1) * 4) / 1024 = 2.00 K"},
        {55, "Equation: (QIRA LUs * (3243 + (IOBUF + 94))) / 1024 = 3.51 K"},
        {57, "Equation: (LU 6.2 APPLs opened * 56910) / 1024 = 0.00 K"},
        {103, "(Defined destination resources * 105) / 1024 = 0.00 K"},
        {109, "Equation: (Network nodes * 205) / 1024 = 2.00 K"},
        {144, "Equation: ((2 * Network node TGs) * 228) / 1024 = 1.34 K"},
        {140, "Press F1 to see equation for DIRSIZE"},
        {62, "This value (Device-type LUs activated) is used in other equations"},
    };
    for (const auto& c : cases) EXPECT_EQ(e.EquationLine(c.n), c.line);

    e = test::StartedEstimate(1);
    test::SetValues(e, {{14, 10}});
    e.RecalculateAll();
    EXPECT_EQ(e.EquationLine(14), "Equation: (SNA PUs * 2684) / 1024 = 26.21 K");
}

TEST(Equation, EveryFormatIsCompletedAndEveryNoteShownAsItStands) {
    Estimate e = test::StartedEstimate(2);
    for (const FieldDef& f : FieldDefs()) {
        const std::string_view text = LoadString(f.n);
        const std::string line = e.EquationLine(f.n);
        EXPECT_EQ(line.find('%'), std::string::npos) << f.n << ": " << line;
        if (text.find('%') == std::string_view::npos) EXPECT_EQ(line, text) << f.n;
        else EXPECT_EQ(line.substr(line.size() - 2), " K") << f.n;
        EXPECT_LT(text.size(), kEquationSize) << f.n;
    }
}

}  // namespace
}  // namespace kalmir
