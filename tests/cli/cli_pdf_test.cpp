// kalmir-cli report --pdf: the report text as a PDF, checked with the poppler tools.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "folder_test.h"
#include "pdf_check.h"
#include "run_process.h"

namespace kalmir::test {
namespace {

// The same instant is looked for as the creation date inside the PDF further down, so the two have
// to be changed together.
const std::string kEpoch = "SOURCE_DATE_EPOCH=818082420";

// All output goes to the folder behind Path(). One test also lists dir_ to prove that nothing else
// is left there, so helpers must not put files of their own into it.
class CliPdf : public FolderTest {};

ProcessResult Cli(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return RunProcess(KALMIR_CLI, args, env);
}

// The key is the label as pdfinfo prints it, such as "Pages" or "Page size", and the result is
// text even for numbers. That is why page counts are compared through std::to_string.
std::string Info(const std::string& pdf, const std::string& key) {
    return PdfInfo(PDFINFO, pdf, key);
}

struct Report {
    // Options after the word "report", used unchanged for the text run and the PDF run.
    std::vector<std::string> args;
    // The title expected in the PDF's document information.
    std::string title;
};

// The plain text report is the reference: each set of options runs once as text and once as PDF,
// and the text taken out of the PDF must match it page by page.
TEST_F(CliPdf, EveryPageAndLineOfTheReportIsInThePdf) {
    // The title is the description when there is one, even if --kind is given too. Otherwise it
    // names the kind: "both" gives the two names joined, and the mdh entry without --kind gives
    // the summary's name. The entry of 60 letters is the longest description allowed.
    const Report reports[] = {
        {{"--config", "en", "--kind", "both", "--set", "125=1", "--set", "126=40000", "--set", "7=1"},
         "Storage Breakdown and Summary Report"},
        {{"--config", "subarea", "--kind", "summary", "--set", "120=1", "--description", "Subarea plan, MPC"},
         "Subarea plan, MPC"},
        {{"--config", "nn", "--kind", "breakdown"}, "Storage Breakdown"},
        {{"--config", "icn", "--description", std::string(60, 'd')}, std::string(60, 'd')},
        {{"--config", "mdh"}, "Summary Report"},
        // Characters beyond the text font's, and beyond the basic plane, read back as well.
        {{"--config", "nn", "--kind", "both", "--description",
          "Gr\u00f6\u00dfe \U0001F600 \U0001F680 caf\u00e9"},
         "Gr\u00f6\u00dfe \U0001F600 \U0001F680 caf\u00e9"},
    };
    for (const Report& report : reports) {
        SCOPED_TRACE(report.title);
        std::vector<std::string> args = {"report"};
        args.insert(args.end(), report.args.begin(), report.args.end());
        const ProcessResult text = Cli(args, {kEpoch});
        ASSERT_EQ(text.status, 0) << text.err;
        // Added to the options of the text run, so the two runs differ in the form of output and
        // not in the estimate.
        args.insert(args.end(), {"--pdf", "-o", Path("report.pdf")});
        // The locale chooses the paper. Fixing it to C gives the A4 size expected below on every
        // machine.
        const ProcessResult pdf = Cli(args, {kEpoch, "LC_ALL=C"});
        ASSERT_EQ(pdf.status, 0) << pdf.err;
        EXPECT_EQ(pdf.out, "");
        EXPECT_EQ(pdf.err, text.err);  // the same range warnings, nothing from the toolkit

        // Splits the text report into its pages, whose number the PDF has to match.
        const auto expected = ReportTextPages(text.out);
        EXPECT_EQ(Info(Path("report.pdf"), "Pages"), std::to_string(expected.size()));
        EXPECT_EQ(Info(Path("report.pdf"), "Title"), report.title);
        EXPECT_EQ(Info(Path("report.pdf"), "Page size"), "595 x 842 pts (A4)");

        const auto got = PdfTextPages(PDFTOTEXT, Path("report.pdf"));
        // Has to stop the test on a difference, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t p = 0; p < got.size(); ++p) EXPECT_EQ(got[p], expected[p]) << "page " << p + 1;
    }
}

// The paper follows the locale settings in their usual order of precedence, and every run here is
// made without a display.
TEST_F(CliPdf, ThePaperIsTheLocalesAndNoDisplayIsNeeded) {
    // A locale of the system's own data, compiled into a folder of the test's.
    const std::string locales = Path("locales");
    std::filesystem::create_directory(locales);
    // The output name contains a slash, which makes localedef write to that folder instead of the
    // system's locale archive. So the test needs no special rights and changes nothing outside its
    // folder.
    const ProcessResult def = RunProcess(LOCALEDEF, {"-i", "en_US", "-f", "UTF-8", locales + "/en_US.UTF-8"});
    ASSERT_EQ(def.status, 0) << def.err;

    struct Case {
        std::vector<std::string> env;
        std::string size;
    };
    // LC_ALL comes first, then LC_PAPER, then LANG, and an empty LC_ALL counts as not set. In the
    // third case LC_PAPER=C therefore wins over LANG=en_US.UTF-8 and the page is A4, while the
    // second case has the two the other way round and gives letter.
    const Case cases[] = {
        {{"LOCPATH=" + locales, "LC_ALL=en_US.UTF-8"}, "612 x 792 pts (letter)"},
        {{"LOCPATH=" + locales, "LC_ALL=", "LC_PAPER=en_US.UTF-8", "LANG=C"}, "612 x 792 pts (letter)"},
        {{"LOCPATH=" + locales, "LC_ALL=", "LC_PAPER=C", "LANG=en_US.UTF-8"}, "595 x 842 pts (A4)"},
        {{"LC_ALL=C"}, "595 x 842 pts (A4)"},
        // A locale that is not installed still names its territory.
        {{"LOCPATH=" + locales, "LC_ALL=es_MX.UTF-8"}, "612 x 792 pts (letter)"},
        {{"LOCPATH=" + locales, "LC_ALL=de_DE.UTF-8"}, "595 x 842 pts (A4)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> env = c.env;
        // Emptied for each run, so that a desktop session around the tests cannot lend the program
        // its display.
        env.insert(env.end(), {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
        const ProcessResult r = Cli({"report", "--config", "nn", "--pdf", "-o", Path("paper.pdf")}, env);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Info(Path("paper.pdf"), "Page size"), c.size) << c.env.back();
    }
}

TEST_F(CliPdf, AnOldPdfIsReplacedWholeAndAFailureNamesTheFile) {
    {
        // The inner block closes the stream, so the old text is on disk before the program starts.
        std::ofstream old(Path("report.pdf"));
        old << "an older report";
    }
    ASSERT_EQ(Cli({"report", "--config", "nn", "--pdf", "-o", Path("report.pdf")}).status, 0);
    // Only page counts are compared, so the two runs may carry different times and need no fixed
    // epoch.
    EXPECT_EQ(Info(Path("report.pdf"), "Pages"),
              std::to_string(ReportTextPages(Cli({"report", "--config", "nn"}).out).size()));

    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"report", "--config", "nn", "--pdf"}, 2, "kalmir-cli: --pdf: name the PDF file with -o FILE\n"},
        {{"report", "--config", "nn", "--pdf", "-o", Path("no/such/report.pdf")},
         1,
         "kalmir-cli: " + Path("no/such/report.pdf") + ": cannot be created: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        // Compared whole and not as a prefix, so any extra line on standard error fails the test.
        EXPECT_EQ(r.err, c.message);
    }
    // Collected after one success and two failures, so a temporary file left by any of them would
    // appear in the list.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"report.pdf"});
}

// An unreadable file gives an empty string, which differs from any PDF and from the old text used
// below.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CliPdf, TheSameReportForSourceDateEpochIsTheSameFileInEveryTimeZone) {
    // A date of the local time would read "Z" in UTC and "+09'00" east of it.
    std::vector<std::string> files;
    // In this POSIX form the sign is reversed: XYZ-9 lies nine hours east of UTC and ABC+3:30
    // three and a half hours west.
    for (const char* tz : {"TZ=UTC0", "TZ=XYZ-9", "TZ=ABC+3:30"}) {
        files.push_back(Path(std::string("report-") + tz + ".pdf"));
        const ProcessResult r =
            Cli({"report", "--config", "icn", "--kind", "both", "--pdf", "-o", files.back()}, {kEpoch, tz});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const std::string first = ReadFile(files[0]);
    // cairo 1.16 writes the date it is given without the optional "D:".
    EXPECT_NE(first.find("/CreationDate (19951204130700Z)"), std::string::npos);
    // The first file is known to hold the UTC date, so equality carries that over to the others.
    // The comparison sits inside EXPECT_TRUE so that a failure prints the file name and not two
    // whole PDFs.
    for (std::size_t i = 1; i < files.size(); ++i) EXPECT_TRUE(ReadFile(files[i]) == first) << files[i];
    EXPECT_EQ(
        Info(files[1], "Pages"),
        std::to_string(
            ReportTextPages(Cli({"report", "--config", "icn", "--kind", "both"}, {kEpoch}).out).size()));
}

// Two real platform names and one that does not exist, all without a display to connect to. None
// of them may have an effect on writing a PDF.
TEST_F(CliPdf, NoDisplayIsNeededWhateverToolkitPlatformIsNamed) {
    const std::string pages = std::to_string(ReportTextPages(Cli({"report", "--config", "nn"}).out).size());
    for (const char* platform : {"xcb", "wayland", "no-such-platform"}) {
        const ProcessResult r =
            Cli({"report", "--config", "nn", "--pdf", "-o", Path("report.pdf")},
                {std::string("QT_QPA_PLATFORM=") + platform, "DISPLAY=", "WAYLAND_DISPLAY="});
        // Checked apart from the exit status because Qt ends a program by abort when it cannot
        // start its platform plugin, and that shows as a signal.
        EXPECT_EQ(r.signal, 0) << platform;
        EXPECT_EQ(r.status, 0) << platform << ": " << r.err;
        EXPECT_EQ(r.err, "") << platform;
        EXPECT_EQ(Info(Path("report.pdf"), "Pages"), pages) << platform;
        // Without this a later round that wrote nothing could pass on the PDF of the round before.
        std::filesystem::remove(Path("report.pdf"));
    }
}

TEST_F(CliPdf, ADescriptionInFallbackFontsIsTheSameFileInEveryRunAndWithAnyFontCache) {
    // Every other run reads the installed fonts through a configuration of its own whose
    // cache starts empty, so that the first of them scans the font folders afresh.
    const std::string config = Path("fonts.conf");
    {
        std::ofstream conf(config);
        // Names the font folder and a private cache, then takes in the system's rules, so that the
        // choice of fallback fonts follows the same rules as in the other runs. With
        // ignore_missing, a system without that folder is no error.
        conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
             << "<fontconfig>\n  <dir>/usr/share/fonts</dir>\n  <cachedir>" << Path("font-cache")
             << "</cachedir>\n  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
    }
    std::vector<std::string> files;
    for (int run = 0; run < 8; ++run) {
        files.push_back(Path("run-" + std::to_string(run) + ".pdf"));
        std::vector<std::string> env = {kEpoch, "LC_ALL=C"};
        // Runs 1, 3, 5 and 7 use the private configuration. Run 1 meets the empty cache and fills
        // it, and the later ones find it filled, so both states are compared with the ordinary
        // runs.
        if (run % 2 == 1) env.push_back("FONTCONFIG_FILE=" + config);
        const ProcessResult r = Cli({"report", "--config", "icn", "--kind", "both", "--description",
                                     "\U0001F600 \U0001F680", "--pdf", "-o", files.back()},
                                    env);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    EXPECT_TRUE(std::filesystem::exists(Path("font-cache")));  // the private cache was made
    // The two symbols are not in the monospaced text font, so further fonts have to be embedded.
    // The exact set is expected, which means the machine must have all three installed.
    EXPECT_EQ(PdfFonts(PDFFONTS, files[0]),
              (std::set<std::string>{"DejaVuSansMono", "DejaVuSans", "Symbola"}));
    const std::string first = ReadFile(files[0]);
    for (std::size_t i = 1; i < files.size(); ++i) EXPECT_TRUE(ReadFile(files[i]) == first) << files[i];
}

TEST_F(CliPdf, WithoutTheTextFontTheFontIsNamedAndTheOldFileKept) {
    // A font configuration that finds no font at all.
    const std::string config = Path("fonts.conf");
    {
        std::ofstream conf(config);
        // No font folder is listed and no system rules are taken in, so fontconfig has nothing to
        // offer, whatever is installed.
        conf << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <cachedir>" << Path("font-cache")
             << "</cachedir>\n</fontconfig>\n";
        std::ofstream old(Path("report.pdf"));
        old << "an older report";
    }
    const ProcessResult r =
        Cli({"report", "--config", "nn", "--pdf", "-o", Path("report.pdf")}, {"FONTCONFIG_FILE=" + config});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "kalmir-cli: " + Path("report.pdf") +
                  ": cannot be created: the report font DejaVu Sans Mono is not installed (it comes with "
                  "the Debian package fonts-dejavu-core)\n");
    // The missing font has to be noticed before the target is touched: a failed run must not cost
    // the user the earlier report.
    EXPECT_EQ(ReadFile(Path("report.pdf")), "an older report");
}

// Looks at the libraries the executable is linked with, so it needs no folder and uses no fixture
// class.
TEST(CliPdfBuild, TheProgramLinksNoQt) {
    const ProcessResult r = RunProcess(LDD, {KALMIR_CLI});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("libc.so"), std::string::npos) << r.out;  // ldd did list the libraries
    EXPECT_EQ(r.out.find("libQt"), std::string::npos) << r.out;
    // The PDF libraries come with the PDF writer, loaded by --pdf alone.
    for (const char* library : {"libcairo", "libfontconfig", "libharfbuzz", "libfribidi"})
        EXPECT_EQ(r.out.find(library), std::string::npos) << r.out;
}

TEST_F(CliPdf, WithoutItsPdfWriterTheProgramSaysSoAndKeepsTheOldFile) {
    if (std::filesystem::exists(KALMIR_CLI_PDF_MODULE))
        GTEST_SKIP() << "an installed PDF writer would be found";
    // A copy of the program in a folder without the module.
    std::filesystem::copy_file(KALMIR_CLI, Path("kalmir-cli"));
    {
        std::ofstream old(Path("report.pdf"));
        old << "an older report";
    }
    // Runs the copy and not KALMIR_CLI, so a module beside the built program is not beside this
    // one.
    const ProcessResult r =
        RunProcess(Path("kalmir-cli"), {"report", "--config", "nn", "--pdf", "-o", Path("report.pdf")});
    EXPECT_EQ(r.status, 1);
    // Only the start is fixed. The reason after the colon comes from loading the module and may
    // differ between systems.
    EXPECT_EQ(r.err.rfind("kalmir-cli: " + Path("report.pdf") +
                              ": cannot be created: the PDF writer cannot be loaded: ",
                          0),
              0u)
        << r.err;
    EXPECT_EQ(ReadFile(Path("report.pdf")), "an older report");
    // Every other command works without it.
    EXPECT_EQ(RunProcess(Path("kalmir-cli"), {"totals", "--config", "nn"}).status, 0);
}

}  // namespace
}  // namespace kalmir::test
