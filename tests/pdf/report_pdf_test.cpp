// How a report text is laid out on PDF pages, and which paper a locale gives.

#include "report_pdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>
#include <set>

#include "creation_date.h"
#include "folder_test.h"
#include "pdf_check.h"
#include "reports.h"
#include "run_process.h"

namespace kalmir {
namespace {

// Checks how a report text with printer controls becomes pages, how a title and a paper size are
// chosen, and what the finished PDF holds. The rules for pages, titles, paper and dates are tested
// by comparing return values with tables of expected ones. The rendering tests go from text
// through RenderReportPdf to bytes, then either search those bytes directly or write them to the
// test's folder, where the poppler tools read them back. RenderIn changes the time zone and
// SOURCE_DATE_EPOCH for the whole process while it renders, and removes both before it returns.
struct PagesCase {
    const char* name;
    std::string_view text;
    std::vector<ReportPage> pages;
};

TEST(ReportPages, FollowTheReportsPrinterControls) {
    // Pages end at form feeds, so "\ra\f\f" gives a second, empty page, while blanks and line
    // feeds after the last form feed give none. Columns count characters, not bytes: in the accent
    // case the E replaces both bytes of the first letter. Some literals are split because a hex
    // escape takes in any hex digits that follow it: "\x07b" would be a single escape.
    const PagesCase cases[] = {
        {"a carriage return prints over the line", "\rabcd\rXY\n", {{U"XYcd"}}},
        {"a blank leaves the character under it",
         "Report Description: X\r      \n",
         {{U"Report Description: X"}}},
        {"a line feed starts at the left margin", "ab\ncd\n", {{U"ab", U"cd"}}},
        {"blanks at the end of a line print nothing", "\rab   \n\r   \n", {{U"ab"}}},
        {"one page per form feed", "\ra\n\f\rb\n\f", {{U"a"}, {U"b"}}},
        {"an empty page between two form feeds stays", "\ra\f\f", {{U"a"}, {}}},
        {"text after the last form feed is a page when it prints", "\ra\f\rb", {{U"a"}, {U"b"}}},
        {"blank lines after the last form feed are not a page", "\ra\f\r      \n\n", {{U"a"}}},
        {"a tab moves to the next eighth column", "a\tb\n", {{U"a       b"}}},
        {"other control characters print nothing",
         "a\x1b\x07"
         "b\x7f"
         "c\n",
         {{U"abc"}}},
        {"a character is one column however it is encoded", "\xc3\xa9t\xc3\xa9\rE\n", {{U"Et\u00e9"}}},
        {"empty lines before text keep it down the page", "\n\n\rx\n", {{U"", U"", U"x"}}},
        {"a character beyond the basic plane is one column too",
         "\r\xf0\x9f\x98\x80"
         "b\rX\n",
         {{U"Xb"}}},
        {"a byte that begins no UTF-8 character stands for U+FFFD",
         "\ra\xff\xc3(b\n",
         {{U"a\ufffd\ufffd(b"}}},
    };
    for (const PagesCase& c : cases) EXPECT_EQ(ReportPages(c.text), c.pages) << c.name;
}

TEST(ReportPdfTitle, IsTheDescriptionOrTheKindsTitle) {
    EXPECT_EQ(ReportPdfTitle(REPORT_BREAKDOWN, ""), "Storage Breakdown");
    EXPECT_EQ(ReportPdfTitle(REPORT_SUMMARY, ""), "Summary Report");
    EXPECT_EQ(ReportPdfTitle(REPORT_BOTH, ""), "Storage Breakdown and Summary Report");
    EXPECT_EQ(ReportPdfTitle(REPORT_SUMMARY, "Plan B"), "Plan B");
    EXPECT_EQ(ReportPdfTitle(REPORT_SUMMARY, std::string(70, 'x')), std::string(60, 'x'));
    // The limit of 60 counts characters. Here 61 letters of two bytes make 122 bytes, and the
    // title keeps 120 of them; a cut at 60 bytes would leave only 30 letters.
    std::string e61;
    for (int i = 0; i < 61; ++i) e61 += "\xc3\xa9";
    EXPECT_EQ(ReportPdfTitle(REPORT_SUMMARY, e61), e61.substr(0, 120));
}

TEST(Paper, LetterOnlyForTheLetterSheetAndItsTerritories) {
    EXPECT_EQ(PaperForMillimetres(216, 279), PaperSize::Letter);
    EXPECT_EQ(PaperForMillimetres(210, 297), PaperSize::A4);
    // This sheet is as wide as Letter, so the height has to decide as well: 356 is not 279.
    EXPECT_EQ(PaperForMillimetres(216, 356), PaperSize::A4);  // legal
    // The territory decides, not the language, and encoding and modifier are ignored: fr_CA gives
    // Letter, en_GB does not. It must match as a whole, so en_USA is not taken for en_US, and a
    // name without a territory gives A4.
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

class ReportPdfRender : public test::FolderTest {
protected:
    // The bytes as a file of the test's folder, for the poppler tools.
    std::string Written(const std::string& bytes, const std::string& name) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a tool opens its path. A second call with the same name replaces the
        // contents.
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
};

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
        // Equal bounds pin the size to the largest, 10, or the smallest, 6. The range 6 to 9.9
        // only asks that the font did shrink.
        double minPoints, maxPoints;
    } cases[] = {
        {"a short report at the largest size", lines(20, 60) + "\f" + lines(20, 60) + "\f", 2, 10, 10},
        {"a long page at a smaller size", lines(90, 60) + "\f", 1, 6, 9.9},
        {"a wide line at a smaller size", lines(5, 130) + "\f", 1, 6, 9.9},
        {"a page too long even at the smallest size goes on", lines(300, 60) + "\f", 3, 6, 6},
        {"an empty page of the report is a sheet", "\ra\f\f", 2, 10, 10},
        {"an empty report is one empty sheet", "", 1, 10, 10},
    };
    for (const auto& c : cases) {
        const ReportPdf pdf = RenderReportPdf(c.text, "t", PaperSize::A4);
        // Without bytes the remaining checks of the case mean nothing, so the test stops here and
        // shows the renderer's own reason.
        ASSERT_FALSE(pdf.bytes.empty()) << c.name << ": " << pdf.problem;
        EXPECT_TRUE(pdf.bytes.starts_with("%PDF-")) << c.name;
        EXPECT_EQ(pdf.pages, c.pages) << c.name;
        // The count the renderer reports is checked against the file itself, as pdfinfo reads it.
        EXPECT_EQ(test::PdfInfo(PDFINFO, Written(pdf.bytes, "shrink.pdf"), "Pages"), std::to_string(c.pages))
            << c.name;
        EXPECT_GE(pdf.pointSize, c.minPoints) << c.name;
        EXPECT_LE(pdf.pointSize, c.maxPoints) << c.name;
    }
}

// Renders a small report as the writer does it with the local time zone `tz`, and with
// SOURCE_DATE_EPOCH=`epoch` when it is not null.
std::string RenderIn(const char* tz, const char* epoch) {
    ::setenv("TZ", tz, 1);
    ::tzset();
    // With a null `epoch` the variable is removed, since one inherited from the caller's
    // environment would otherwise date the document.
    if (epoch)
        ::setenv("SOURCE_DATE_EPOCH", epoch, 1);
    else
        ::unsetenv("SOURCE_DATE_EPOCH");
    std::string bytes = RenderReportPdf("\rA report\n\f\rIts second page\n\f", "t", PaperSize::A4).bytes;
    ::unsetenv("SOURCE_DATE_EPOCH");
    ::unsetenv("TZ");
    ::tzset();
    return bytes;
}

// The search goes by length, so zero bytes inside a PDF do not end it early.
bool Contains(const std::string& bytes, const std::string& part) {
    return bytes.find(part) != std::string::npos;
}

// Empty when startxref gives the cross-reference table and every object in use stands where
// the table says; else what is wrong.
std::string CrossReferenceFault(const std::string& pdf) {
    const std::string tail = pdf.substr(pdf.rfind("startxref"));
    std::smatch start;
    if (!std::regex_search(tail, start, std::regex("^startxref\\s+(\\d+)"))) return "no startxref";
    const std::size_t table = std::stoull(start[1]);
    if (pdf.compare(table, 4, "xref") != 0) return "startxref does not give the table";
    // Cutting at the trailer keeps its numbers out of the search for entries.
    const std::string entries = pdf.substr(table, pdf.find("trailer", table) - table);
    // An entry's position in the table is its object number, counted from 0, so `object` also
    // advances over free entries. With the third entry reading "0000000015 00000 n", the text "2 0
    // obj" must stand at byte 15.
    int object = 0, used = 0;
    const std::regex entry("(\\d{10}) \\d{5} ([nf])");
    for (auto it = std::sregex_iterator(entries.begin(), entries.end(), entry); it != std::sregex_iterator();
         ++it, ++object) {
        if ((*it)[2] != "n") continue;
        ++used;
        const std::string header = std::to_string(object) + " 0 obj";
        if (pdf.compare(std::stoull((*it)[1]), header.size(), header) != 0)
            return "object " + header + " moved";
    }
    // A table in which the pattern found nothing would pass the loop unchecked, so more than two
    // objects in use are required.
    return used > 2 ? std::string() : "no objects";
}

TEST_F(ReportPdfRender, SourceDateEpochGivesTheSameBytesInEveryTimeZone) {
    // cairo 1.16 writes the date it is given without the optional "D:".
    const std::string utc = RenderIn("UTC0", "818082420");
    EXPECT_TRUE(Contains(utc, "/CreationDate (19951204130700Z)"));
    EXPECT_EQ(CrossReferenceFault(utc), "");
    // In TZ strings the sign is reversed: XYZ-9 is nine hours ahead of UTC and ABC+3:30 three and
    // a half behind. A date in local time would read 22:07 or 09:37 instead of 13:07.
    for (const char* tz : {"XYZ-9", "ABC+3:30"}) {
        const std::string other = RenderIn(tz, "818082420");
        // Compared as a bool, so a failure names the zone instead of printing two whole PDFs.
        EXPECT_TRUE(other == utc) << tz;
    }
    // Without it the document is dated by the local time of the moment it is written.
    const std::string now = RenderIn("XYZ-9", nullptr);
    EXPECT_FALSE(Contains(now, "1995"));
    EXPECT_TRUE(Contains(now, "+09'00"));
    EXPECT_EQ(CrossReferenceFault(now), "");
}

TEST(PdfMetadataDate, IsUtcWithFourDigitsOfYear) {
    EXPECT_EQ(PdfMetadataDate(818082420), "1995-12-04T13:07:00Z");
    EXPECT_EQ(PdfMetadataDate(0), "1970-01-01T00:00:00Z");
    // The last second that four digits of year can express; one second more gives no date.
    EXPECT_EQ(PdfMetadataDate(253402300799LL), "9999-12-31T23:59:59Z");
    EXPECT_EQ(PdfMetadataDate(253402300800LL), std::nullopt);  // a year of five digits
    EXPECT_EQ(PdfMetadataDate(-1), std::nullopt);
}

TEST_F(ReportPdfRender, ACharacterTheTextFontLacksComesFromTheFixedFallbacks) {
    const struct {
        const char* name;
        std::string text;
        std::set<std::string> fonts;
    } cases[] = {
        {"letters and accents in the text font", "\rPlan caf\xc3\xa9 \xe2\x82\xac\n", {"DejaVuSansMono"}},
        {"a face from DejaVu Sans", "\rPlan \xf0\x9f\x98\x80\n", {"DejaVuSansMono", "DejaVuSans"}},
        {"an emoji from Symbola", "\rPlan \xf0\x9f\x9a\x80\n", {"DejaVuSansMono", "Symbola"}},
        {"a character no font has: the text font's box", "\rPlan \U0010FFFD\n", {"DejaVuSansMono"}},
    };
    for (const auto& c : cases) {
        const ReportPdf pdf = RenderReportPdf(c.text, "t", PaperSize::A4);
        ASSERT_FALSE(pdf.bytes.empty()) << c.name << ": " << pdf.problem;
        const std::string file = Written(pdf.bytes, "fonts.pdf");
        // The whole set is compared, so an unexpected extra font fails as well as a missing one.
        EXPECT_EQ(test::PdfFonts(PDFFONTS, file), c.fonts) << c.name;
        // Each character reads back as it was written.
        const std::vector<test::PrintedPage> expected = test::ReportTextPages(c.text);
        EXPECT_EQ(test::PdfTextPages(PDFTOTEXT, file), expected) << c.name;
    }
}

// The characters of a one-line page in the order they stand, left to right, as the words
// pdftotext finds there, without the blanks between them.
std::string LeftToRight(const std::string& pdf) {
    const std::string boxes = test::RunProcess(PDFTOTEXT, {"-bbox", pdf, "-"}).out;
    std::vector<std::pair<double, std::string>> words;
    const std::regex word("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it)
        words.emplace_back(std::stod((*it)[1]), (*it)[2]);
    // Pairs sort by their left edge first, and as numbers: 90.5 comes before 100.2, which as text
    // would be the other way round.
    std::sort(words.begin(), words.end());
    std::string line;
    for (const auto& w : words) line += w.second;
    return line;
}

TEST_F(ReportPdfRender, RightToLeftWordsStandAsTheyAreReadAndNumbersLeftToRight) {
    // "shalom 12 olam (x)": the Hebrew words and the number between them read right to left
    // as one phrase, the number's digits left to right, what follows left to right again.
    const ReportPdf pdf =
        RenderReportPdf("\r\u05e9\u05dc\u05d5\u05dd 12 \u05e2\u05d5\u05dc\u05dd (x)\n", "t", PaperSize::A4);
    ASSERT_FALSE(pdf.bytes.empty()) << pdf.problem;
    // The expected text is in the order seen on the page: the second Hebrew word comes first, the
    // letters of both words run opposite to the source string, and 12 keeps its digits in order.
    // The blanks are missing because LeftToRight joins the words without them.
    EXPECT_EQ(LeftToRight(Written(pdf.bytes, "bidi.pdf")),
              "\u05dd\u05dc\u05d5\u05e2"
              "12"
              "\u05dd\u05d5\u05dc\u05e9"
              "(x)");
}

}  // namespace
}  // namespace kalmir
