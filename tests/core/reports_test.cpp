// The report files byte for byte (golden files per node type family, with a fixed date),
// the rows each node type and main field leaves out, CreateFile and the private folder of
// the temporary report names.

#include "reports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "estimate_fixture.h"
#include "scratch_dir.h"
#include "temp_folder.h"
#include "validation.h"

namespace kalmir {
namespace {

using test::Fixture;
using test::ReadFileBytes;
using test::SetValues;

// 04-12-1995 13:07.
const ReportTime kTime{1995, 12, 4, 13, 7};

// An estimate with values entered from outside, as kalmir-cli --set enters them.
Estimate WithValues(NodeType config, std::initializer_list<std::pair<int, std::int32_t>> values) {
    Estimate e;
    e.config = config;
    e.InitializeValues();
    SetValues(e, values);
    e.hostrange();
    ValidateOutsideValues(e, [](const RangeCorrection&) {});
    e.RecalculateAll();
    return e;
}

struct Golden {
    const char* file;
    NodeType config;
    std::initializer_list<std::pair<int, std::int32_t>> values;
    const char* title;
};

const Golden kGoldens[] = {
    {"reports/end_node.txt",
     NodeType::EndNode,
     {{125, 1}, {126, 40000}, {19, 0}, {66, 2}, {67, 3}, {68, 1}, {7, 1}, {100, 5000}, {109, 3}},
     "End node estimate"},
    {"reports/network_node.txt",
     NodeType::NetworkNode,
     {{125, 0}, {14, 2}, {15, 4}, {17, 0}, {102, 5}, {140, 5000}, {143, 3}, {144, 2}},
     ""},
    {"reports/subarea.txt",
     NodeType::Subarea,
     {{7, 1},   {8, 2},       {9, 2},   {10, 3},  {5, 2},   {6, 4},   {11, 1},
      {12, 3},  {13, 2},      {120, 1}, {121, 2}, {122, 2}, {123, 4}, {124, 4},
      {125, 1}, {126, 40000}, {66, 1},  {67, 2},  {14, 3},  {15, 5},  {17, 0}},
     "Subarea node, all rows"},
};

TEST(Reports, GoldenFilePerNodeTypeFamily) {
    for (const Golden& g : kGoldens) {
        Estimate e = WithValues(g.config, g.values);
        EXPECT_EQ(ReportText(e, REPORT_BOTH, g.title, kTime), ReadFileBytes(Fixture(g.file))) << g.file;
    }
}

// The lines of a report: split after each line feed or form feed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        cur += c;
        if (c == '\n' || c == '\f') {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Reports, HeaderAndBreakdownLayout) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    const std::string brk = ReportText(e, REPORT_BREAKDOWN, "", kTime);
    const std::string date = "                                    Date: 12-04-1995   Time: 13:07 \n\n\n";
    EXPECT_EQ(
        brk.rfind(date + "\r      \n\r      \n\r      \n\r                          Storage Breakdown\n", 0),
        0u);
    EXPECT_TRUE(Has(brk, "\r    Dynamic            0.000 MB           0.000 MB\n\n\r    Total   "));
    EXPECT_TRUE(Has(brk,
                    "\r    DSDB1           FB        1000      6000           1 \n\n"
                    "\r    DSDB2           FB        1000      6000           1 \n\n"));
    EXPECT_EQ(brk.substr(brk.size() - 16), "\r      \n\r      \f");
    // The description has no line end of its own and is cut at 60 characters, never inside
    // one: the line holds at most 80 characters, whatever their bytes.
    std::string e60;
    for (int i = 0; i < 60; ++i) e60 += "\xc3\xa9";
    const std::pair<std::string, std::string> descriptions[] = {
        {std::string(70, 'd'), std::string(60, 'd')},
        {e60 + "\xc3\xa9\xc3\xa9", e60},
        {std::string(59, 'd') + "\xe2\x82\xac" + "d", std::string(59, 'd') + "\xe2\x82\xac"},
    };
    for (const auto& [typed, held] : descriptions) {
        EXPECT_TRUE(Has(ReportText(e, REPORT_BREAKDOWN, typed, kTime),
                        date + "\r      \nReport Description: " + held + "\r      \n\r      \n\r "))
            << held;
    }
    // Both: the breakdown, then the summary, in one file.
    const std::string both = ReportText(e, REPORT_BOTH, "", kTime);
    EXPECT_EQ(both, brk + FormatSum(e));
    EXPECT_EQ(ReportText(e, 0, "x", kTime), "");
    EXPECT_EQ(ReportText(e, 4, "x", kTime), "");
    // Ties of the megabyte figures round half up: 0.0625 MB prints as 0.063.
    EXPECT_TRUE(Has(brk, "\r    Constant           0.231 MB           0.063 MB\n\n"));
}

TEST(Reports, RowsLeftOutByNodeTypeAndMainFields) {
    struct Case {
        NodeType config;
        std::initializer_list<std::pair<int, std::int32_t>> values;
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        // End Node: no subarea rows, Comm. subareas listed, the end-node APPN section.
        {NodeType::EndNode,
         {},
         {"\rComm. subareas                        0", "\r APPN Network Setup (End Node)",
          "\rRouted LUs w/APPLs"},
         {"TOLVs", "CTCs", "MAXBFRU xCTCs", "MPC major nodes", "READ addresses", "WRITE buffer",
          "Registered destination", "Cross-domain APPL sess."}},
        // Q58s 0: no XCA, Q58 adapter or line rows; session managers No.
        {NodeType::NetworkNode,
         {},
         {"\rWill you have any session manager applications?          NO      \n"},
         {"XCA major nodes", "Q58 adapters", "Q58 lines", "Application control blocks", "Switched PUs"}},
        {NodeType::NetworkNode,
         {{7, 1}},
         {"\r   XCA major nodes                    1", "\r   Q58 adapters", "\r   Q58 lines"},
         {}},
        // Main fields at 0 in Interchange Node.
        {NodeType::InterchangeNode,
         {{5, 0}, {11, 0}, {120, 0}, {14, 0}, {17, 0}, {19, 0}},
         {"\rTOLVs                                 0", "\rCTCs  ", "\rMPC major nodes",
          "\r APPN Network Setup (Interchange Node)", "\rRegistered destination resources"},
         {"MAXBFRU TOLVs", "MAXBFRU CTCs", "MAXBFRU xCTCs", "READ addresses", "MAXBFRU PUs",
          "PIU trace buff (num)", "SAW buffers (num)"}},
        // Subarea: the Subarea session rows and no APPN section.
        {NodeType::Subarea,
         {{125, 1}, {126, 40000}},
         {"\r   Application control blocks                         40000      \n",
          "\rCross-domain APPL sess.", "\r   MAXBFRU TOLVs"},
         {"APPN Network Setup", "Routed LUs w/APPLs", "Cross-node"}},
    };
    for (const Case& c : cases) {
        Estimate e = WithValues(c.config, c.values);
        const std::string sum = FormatSum(e);
        for (const auto& p : c.present) {
            EXPECT_TRUE(Has(sum, p)) << "config " << c.config << ": " << p;
        }
        for (const auto& a : c.absent) {
            EXPECT_FALSE(Has(sum, a)) << "config " << c.config << ": " << a;
        }
        // Every line of the summary starts with a carriage return, except the blanks that
        // the section titles and totals leave before the next line's return, the empty lines
        // and the form feeds after a section's last line.
        for (const std::string& line : Lines(sum)) {
            const std::string body = line.substr(line.find_first_not_of(' '));
            EXPECT_TRUE(body[0] == '\r' || line == "\n" || line == "\f") << "[" << line << "]";
        }
    }
    // A Subarea report ends after the session section.
    Estimate s = test::StartedEstimate(NodeType::Subarea);
    const std::string sum = FormatSum(s);
    EXPECT_EQ(sum.substr(sum.size() - 9), "\r      \n\f");
    EXPECT_TRUE(Has(sum.substr(sum.rfind("\r Session Establishment")), "\rSNA data compression"));
}

TEST(Reports, NoFigureRowsAndTheirWidths) {
    Estimate e = WithValues(NodeType::NetworkNode, {{66, 1}});
    const std::string sum = FormatSum(e);
    for (const char* row : {"\rIOBUF size (bytes)                  256          ****      \n",
                            "\rPIU trace buff (size)                 4          ****      \n",
                            "\rSAW buffers (size)                    4          ****      \n",
                            "\rSwitched nodes                        1          ****      \n",
                            "\rDevice-type LUs activated             0          ****     \n",
                            "\rUnique destination resources                   0            ****     \n",
                            "\rTrace table size                     50        216.00 K    \n"}) {
        EXPECT_TRUE(Has(sum, row)) << row;
    }
    // The summary recomputes each task: stale storage is replaced before it is listed.
    e.fieldlst[2].Storage = 1.0;
    e.majcommon = 0;
    EXPECT_EQ(FormatSum(e), sum);
}

TEST(Reports, CreateFileWritesTheFileOrATemporaryOne) {
    test::ScratchDir dir;
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    const std::string expected = ReportText(e, REPORT_SUMMARY, "t", kTime);

    ReportFileResult r = CreateFile(e, REPORT_SUMMARY, PRINT_FILE, dir / "r.txt", "t", kTime);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.path, dir / "r.txt");
    EXPECT_EQ(ReadFileBytes(dir / "r.txt"), expected);

    // Printer only, or no name: the temporary name of the kind in the private folder.
    for (const auto& [printtype, name, kind] :
         {std::tuple{PRINT_PRINTER, std::string("ignored.txt"), REPORT_SUMMARY},
          std::tuple{PRINT_FILE, std::string(), REPORT_BOTH},
          std::tuple{PRINT_FILE_AND_PRINTER, std::string(), REPORT_BREAKDOWN}}) {
        r = CreateFile(e, kind, printtype, name, "t", kTime);
        ASSERT_TRUE(r.ok) << r.message;
        const std::string folder = *TempFolder::Instance().Path();
        EXPECT_EQ(r.path, folder + "/" + TemporaryReportName(kind));
        EXPECT_EQ(ReadFileBytes(r.path), ReportText(e, kind, "t", kTime));
    }
    EXPECT_FALSE(std::filesystem::exists("ignored.txt"));

    // Another kind writes nothing.
    r = CreateFile(e, 0, PRINT_FILE, dir / "none.txt", "", kTime);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(std::filesystem::exists(dir / "none.txt"));

    // A file that cannot be created is an error with the reason.
    r = CreateFile(e, REPORT_SUMMARY, PRINT_FILE, dir / "missing/r.txt", "", kTime);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, dir / "missing/r.txt" + ": cannot be created: No such file or directory");
}

TEST(Reports, TheTemporaryFolderIsPrivateAndRemovesOnlyWhatItCreated) {
    TempFolder folder;
    const auto path = folder.Path();
    ASSERT_TRUE(path);
    struct stat st {};
    ASSERT_EQ(::stat(path->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(*folder.FilePath("$$sum99.dat"), *path + "/$$sum99.dat");
    EXPECT_EQ(TemporaryReportName(1), "$$brk99.dat");
    EXPECT_EQ(TemporaryReportName(2), "$$sum99.dat");
    EXPECT_EQ(TemporaryReportName(3), "$$both99.dat");
    EXPECT_EQ(TemporaryReportName(4), "");

    test::WriteFileBytes(*folder.FilePath("$$brk99.dat"), "ours");
    folder.Created(*folder.FilePath("$$brk99.dat"));
    test::WriteFileBytes(*folder.FilePath("foreign"), "not ours");
    folder.RemoveAll();
    EXPECT_FALSE(std::filesystem::exists(*path + "/$$brk99.dat"));
    EXPECT_TRUE(std::filesystem::exists(*path + "/foreign"));  // so the folder stays too
    std::filesystem::remove_all(*path);

    TempFolder second;
    const auto p2 = second.Path();
    ASSERT_TRUE(p2);
    second.RemoveAll();
    EXPECT_FALSE(std::filesystem::exists(*p2));
}

TEST(Reports, DateLineFromSourceDateEpoch) {
    EXPECT_EQ(DateLine(ReportTimeFromEpoch(818082420)),
              "                                    Date: 12-04-1995   Time: 13:07 \n\n\n");
    EXPECT_EQ(DateLine(ReportTimeFromEpoch(0)),
              "                                    Date: 01-01-1970   Time: 00:00 \n\n\n");
    ::setenv("SOURCE_DATE_EPOCH", "818082420", 1);
    auto t = ReportTimeNow();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->year, 1995);
    EXPECT_EQ(t->minute, 7);
    ::setenv("SOURCE_DATE_EPOCH", "soon", 1);
    std::string problem;
    EXPECT_FALSE(ReportTimeNow(&problem));
    EXPECT_NE(problem.find("SOURCE_DATE_EPOCH=soon"), std::string::npos);
    ::unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_TRUE(ReportTimeNow());
}

}  // namespace
}  // namespace kalmir

namespace kalmir {
namespace {

// Counts every call that would reach a window.
class CountingDisplay : public Display {
public:
    int calls = 0;
    void EditStateChanged(Frame, EditState) override { ++calls; }
    bool TotalsLineWanted(Frame) const override { return true; }
    void SetStatusLine(Frame, std::string_view) override { ++calls; }
    void SetMainTotalsLine(std::string_view) override { ++calls; }
    void RefreshBreakdown(const Estimate&) override { ++calls; }
};

TEST(Reports, TheSummaryRefreshesNoWindowAndNotTheOverallTotals) {
    for (NodeType config : test::kAllConfigs) {
        Estimate e = WithValues(config, {{48, 20}, {63, 5}, {109, 4}});
        CountingDisplay display;
        e.SetDisplay(&display);
        e.totalcommon = -1;  // a value the recalculation would overwrite
        FormatSum(e);
        EXPECT_EQ(display.calls, 0) << config;
        EXPECT_EQ(e.totalcommon, -1) << config;
        EXPECT_EQ(e.firstrun, 0);
        EXPECT_EQ(&e.display(), &display);
    }
}

}  // namespace
}  // namespace kalmir
