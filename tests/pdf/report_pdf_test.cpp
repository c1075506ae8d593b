// How a report text is laid out on PDF pages, and which paper a locale gives.

#include "report_pdf.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <cstdlib>
#include <ctime>

#include "creation_date.h"
#include "reports.h"

namespace kalmir {
namespace {

// One QStringList for each page, holding one string for each line.
struct PagesCase {
    const char* name;
    std::string_view text;
    QList<QStringList> pages;
};

TEST(ReportPages, FollowTheReportsPrinterControls) {
    // In the first row the second carriage return goes back to column 0, where "XY" replaces "ab"
    // and leaves "cd", giving "XYcd". In the tab row "b" lands in column 8, after "a" and seven
    // blanks. The literal with control characters is split because "b" and "c" would be read as
    // further digits of the hexadecimal escapes before them.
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
    // The title is cut after 60 characters, not bytes. The 61 accented letters below take two
    // bytes each, 122 in all, and 120 of them must stay; a cut at 60 bytes would leave only 30
    // letters.
    EXPECT_EQ(ReportPdfTitle(REPORT_SUMMARY, std::string(70, 'x')), std::string(60, 'x'));
    std::string e61;
    for (int i = 0; i < 61; ++i) e61 += "\xc3\xa9";
    EXPECT_EQ(ReportPdfTitle(REPORT_SUMMARY, e61), e61.substr(0, 120));
}

TEST(Paper, LetterOnlyForTheLetterSheetAndItsTerritories) {
    EXPECT_EQ(PaperForMillimetres(216, 279), PaperSize::Letter);
    EXPECT_EQ(PaperForMillimetres(210, 297), PaperSize::A4);
    // Legal paper has the width of a letter sheet, so the width alone cannot decide.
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
    // The territory is what follows the underscore, up to a "." or "@" or the end. It must match
    // as a whole: "en_USA" begins with "US" there and still gives A4.
    for (const auto& n : names) EXPECT_EQ(PaperForLocaleName(n.name), n.paper) << n.name;
}

// GoogleTest makes a new fixture object for each test, so the application is static: one is
// created before the first test of the suite and serves them all.
class ReportPdfRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app_ = new PdfApplication("report_pdf_test"); }
    static void TearDownTestSuite() { delete app_; }
    static PdfApplication* app_;
};
PdfApplication* ReportPdfRender::app_ = nullptr;

TEST_F(ReportPdfRender, ShrinksTheFontToFitAndContinuesWhatStillDoesNot) {
    // lines(2, 3) gives "\rxxx\n\rxxx\n".
    auto lines = [](int n, std::size_t width) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "\r" + std::string(width, 'x') + "\n";
        return s;
    };
    // The bounds hold the range of sizes: 10 points at most and 6 at least. An upper bound of 9.9
    // demands that the font really shrank, and the last row must sit at exactly 6 before its one
    // page of text is carried over three.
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

// Renders a small report as the writer does it with the local time zone `tz`, and with
// SOURCE_DATE_EPOCH=`epoch` when it is not null.
QByteArray RenderIn(const char* tz, const char* epoch) {
    ::setenv("TZ", tz, 1);
    ::tzset();
    // Both branches are needed: a SOURCE_DATE_EPOCH already in the environment of the test would
    // otherwise date the document of a call that passes null.
    if (epoch)
        ::setenv("SOURCE_DATE_EPOCH", epoch, 1);
    else
        ::unsetenv("SOURCE_DATE_EPOCH");
    // The report must be rendered here, while the variables are set; they are removed again before
    // the bytes are returned.
    QByteArray bytes = RenderReportPdf("\rA report\n\f\rIts second page\n\f", "t", PaperSize::A4).bytes;
    ::unsetenv("SOURCE_DATE_EPOCH");
    ::unsetenv("TZ");
    ::tzset();
    return bytes;
}

// Empty when startxref gives the cross-reference table and every object in use stands where
// the table says; else what is wrong.
std::string CrossReferenceFault(const QByteArray& pdf) {
    // The last startxref is the one that counts for a PDF reader.
    const QString tail = QString::fromLatin1(pdf.mid(pdf.lastIndexOf("startxref")));
    const QRegularExpressionMatch start =
        QRegularExpression(QStringLiteral("^startxref\\s+(\\d+)")).match(tail);
    if (!start.hasMatch()) return "no startxref";
    const qsizetype table = start.captured(1).toLongLong();
    if (!pdf.mid(table).startsWith("xref")) return "startxref does not give the table";
    // Latin-1 turns each byte into one character, so nothing in the binary file is lost or joined.
    const QString entries = QString::fromLatin1(pdf.mid(table, pdf.indexOf("trailer", table) - table));
    // An object's number is its place in the table, so this works for a table in one section that
    // starts at object 0.
    int object = 0, used = 0;
    auto it = QRegularExpression(QStringLiteral("(\\d{10}) \\d{5} ([nf])")).globalMatch(entries);
    for (; it.hasNext(); ++object) {
        const QRegularExpressionMatch e = it.next();
        // A free entry is passed over, but the loop still counts it, which keeps the numbers of
        // the following objects right.
        if (e.captured(2) != QLatin1String("n")) continue;
        ++used;
        const QByteArray header = QByteArray::number(object) + " 0 obj";
        if (!pdf.mid(e.captured(1).toLongLong()).startsWith(header))
            return "object " + header.toStdString() + " moved";
    }
    // Without a lower limit a table in which the expression matched nothing would pass as correct.
    return used > 2 ? std::string() : "no objects";
}

TEST_F(ReportPdfRender, SourceDateEpochGivesTheSameBytesInEveryTimeZone) {
    // In UTC the writer's own date ends in "Z"; east of it, in "+09'00'", six bytes longer.
    const QByteArray utc = RenderIn("UTC0", "818082420");
    EXPECT_TRUE(utc.contains("/CreationDate (D:19951204130700Z)"));
    EXPECT_EQ(CrossReferenceFault(utc), "");
    // The sign in TZ is the reverse of the usual one: "XYZ-9" is nine hours east of UTC,
    // "ABC+3:30" three and a half hours west.
    for (const char* tz : {"XYZ-9", "ABC+3:30"}) {
        const QByteArray other = RenderIn(tz, "818082420");
        EXPECT_TRUE(other == utc) << tz;
    }
    // Without it the writer dates the document itself.
    const QByteArray now = RenderIn("XYZ-9", nullptr);
    EXPECT_FALSE(now.contains("D:1995"));
    EXPECT_TRUE(now.contains("'00')"));  // the writer's own date, with its offset
}

TEST_F(ReportPdfRender, CreationDateIsSetInTheWritersLayoutOnly) {
    const QByteArray written = RenderIn("XYZ-9", nullptr);
    // Works on a copy, so each row below has only its own change. Four of the changes keep the
    // length, so every offset in the table stays right and the changed word alone must cause the
    // refusal.
    auto replaced = [&](const char* from, const char* to) {
        QByteArray b = written;
        return b.replace(from, to);
    };
    const struct {
        const char* name;
        QByteArray pdf;
    } others[] = {
        {"no date", replaced("/CreationDate", "/CreationDatf")},
        {"no table where startxref points", replaced("startxref\n", "startxref\n1")},
        {"no information dictionary", replaced("/Info", "/Inf_")},
        {"an escape in the date", replaced(" (D:", " (\\D")},
        {"an XMP packet", written + "<x:xmpmeta>"},
        {"an earlier table", replaced("/Root", "/Prev")},
    };
    for (const auto& o : others) {
        // SetCreationDate changes its argument in place, so it gets a copy; a refusal must leave
        // every byte as it was.
        QByteArray pdf = o.pdf;
        EXPECT_FALSE(SetCreationDate(pdf, 818082420)) << o.name;
        EXPECT_EQ(pdf, o.pdf) << o.name;
    }
    QByteArray pdf = written;
    // This is the first second of the year 10000, and a PDF date has four digits for the year. The
    // next call uses the last second of 9999 on the same bytes, which the refusal left alone.
    EXPECT_FALSE(SetCreationDate(pdf, 253402300800LL));  // a year of five digits
    ASSERT_TRUE(SetCreationDate(pdf, 253402300799LL));
    EXPECT_TRUE(pdf.contains("/CreationDate (D:99991231235959Z)"));
    // "+09'00'" takes seven bytes and "Z" one, so six go away. Objects after the date move by as
    // much, and the table must follow them.
    EXPECT_EQ(pdf.size(), written.size() - 6);
    EXPECT_EQ(CrossReferenceFault(pdf), "");
}

}  // namespace
}  // namespace kalmir
