// How a report text is laid out on PDF pages, and which paper a locale gives.

#include "report_pdf.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "reports.h"

namespace kalmir {
namespace {

struct PagesCase {
    const char* name;
    std::string_view text;
    QList<QStringList> pages;
};

TEST(ReportPages, FollowTheReportsPrinterControls) {
    const PagesCase cases[] = {
        {"a carriage return prints over the line", "\rabcd\rXY\n", {{"XYcd"}}},
        {"a blank leaves the character under it",
         "Report Description: X\r      \n",
         {{"Report Description: X"}}},
        {"a line feed starts at the left margin", "ab\ncd\n", {{"ab", "cd"}}},
        {"blanks at the end of a line print nothing", "\rab   \n\r   \n", {{"ab"}}},
        {"one page per form feed", "\ra\n\f\rb\n\f", {{"a"}, {"b"}}},
        {"an empty page between two form feeds stays", "\ra\f\f", {{"a"}, {}}},
        {"text after the last form feed is a page when it prints", "\ra\f\rb", {{"a"}, {"b"}}},
        {"blank lines after the last form feed are not a page", "\ra\f\r      \n\n", {{"a"}}},
        {"a tab moves to the next eighth column", "a\tb\n", {{"a       b"}}},
        {"other control characters print nothing",
         "a\x1b\x07"
         "b\x7f"
         "c\n",
         {{"abc"}}},
        {"a character is one column however it is encoded",
         "\xc3\xa9t\xc3\xa9\rE\n",
         {{QStringLiteral("Et\u00e9")}}},
        {"empty lines before text keep it down the page", "\n\n\rx\n", {{"", "", "x"}}},
    };
    for (const PagesCase& c : cases) EXPECT_EQ(ReportPages(c.text), c.pages) << c.name;
}

TEST(ReportPdfTitle, IsTheDescriptionOrTheKindsTitle) {
    EXPECT_EQ(ReportPdfTitle(REPORT_BREAKDOWN, ""), "Storage Breakdown");
    EXPECT_EQ(ReportPdfTitle(REPORT_SUMMARY, ""), "Summary Report");
    EXPECT_EQ(ReportPdfTitle(REPORT_BOTH, ""), "Storage Breakdown and Summary Report");
    EXPECT_EQ(ReportPdfTitle(REPORT_SUMMARY, "Plan B"), "Plan B");
    EXPECT_EQ(ReportPdfTitle(REPORT_SUMMARY, std::string(70, 'x')), std::string(60, 'x'));
    std::string e61;
    for (int i = 0; i < 61; ++i) e61 += "\xc3\xa9";
    EXPECT_EQ(ReportPdfTitle(REPORT_SUMMARY, e61), e61.substr(0, 120));
}

TEST(Paper, LetterOnlyForTheLetterSheetAndItsTerritories) {
    EXPECT_EQ(PaperForMillimetres(216, 279), PaperSize::Letter);
    EXPECT_EQ(PaperForMillimetres(210, 297), PaperSize::A4);
    EXPECT_EQ(PaperForMillimetres(216, 356), PaperSize::A4);  // legal
    const struct {
        const char* name;
        PaperSize paper;
    } names[] = {
        {"en_US.UTF-8", PaperSize::Letter},
        {"fr_CA", PaperSize::Letter},
        {"es_MX.utf8@x", PaperSize::Letter},
        {"en_GB.UTF-8", PaperSize::A4},
        {"C", PaperSize::A4},
        {"", PaperSize::A4},
        {"de_DE@euro", PaperSize::A4},
        {"en_USA.UTF-8", PaperSize::A4},
        {"POSIX", PaperSize::A4},
    };
    for (const auto& n : names) EXPECT_EQ(PaperForLocaleName(n.name), n.paper) << n.name;
}

class ReportPdfRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app_ = new PdfApplication("report_pdf_test"); }
    static void TearDownTestSuite() { delete app_; }
    static PdfApplication* app_;
};
PdfApplication* ReportPdfRender::app_ = nullptr;

TEST_F(ReportPdfRender, ShrinksTheFontToFitAndContinuesWhatStillDoesNot) {
    auto lines = [](int n, std::size_t width) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "\r" + std::string(width, 'x') + "\n";
        return s;
    };
    const struct {
        const char* name;
        std::string text;
        int pages;
        double minPoints, maxPoints;
    } cases[] = {
        {"a short report at the largest size", lines(20, 60) + "\f" + lines(20, 60) + "\f", 2, 10, 10},
        {"a long page at a smaller size", lines(90, 60) + "\f", 1, 6, 9.9},
        {"a wide line at a smaller size", lines(5, 130) + "\f", 1, 6, 9.9},
        {"a page too long even at the smallest size goes on", lines(300, 60) + "\f", 3, 6, 6},
    };
    for (const auto& c : cases) {
        const ReportPdf pdf = RenderReportPdf(c.text, "t", PaperSize::A4);
        ASSERT_FALSE(pdf.bytes.isEmpty()) << c.name;
        EXPECT_TRUE(pdf.bytes.startsWith("%PDF-")) << c.name;
        EXPECT_EQ(pdf.pages, c.pages) << c.name;
        EXPECT_GE(pdf.pointSize, c.minPoints) << c.name;
        EXPECT_LE(pdf.pointSize, c.maxPoints) << c.name;
    }
}

}  // namespace
}  // namespace kalmir
