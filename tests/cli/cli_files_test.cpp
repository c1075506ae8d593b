// kalmir-cli with data files: --user-data, --host-data, report and save.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "folder_test.h"
#include "run_process.h"

namespace kalmir::test {
namespace {

using nlohmann::json;

// Pins the time a report is made for, so that its bytes can be compared with stored files and
// between runs. It has the form NAME=value because it goes to the program as an entry of its
// environment.
const std::string kEpoch = "SOURCE_DATE_EPOCH=818082420";  // 04-12-1995 13:07 UTC

// Expected messages are built from this same string, since the program names a file by the path it
// was given.
std::string Fixture(const std::string& f) {
    return std::string(KALMIR_FIXTURES) + "/" + f;
}

// Binary mode keeps the CR/LF pairs as they are on disk. A file that cannot be opened reads as an
// empty string without any failure here, so the callers check the exit status of the run first.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts repeats, not bytes: a two-byte UTF-8 character repeated 60 times gives 120 bytes. With
// zero or fewer times the result is empty.
std::string Repeat(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

// Runs the built executable as a process of its own, so the tests see what a shell would see: exit
// status, standard output and standard error. Each entry of env is one NAME=value string.
ProcessResult Cli(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return RunProcess(KALMIR_CLI, args, env);
}

// Path() and dir_ come from FolderTest. The tests write only below that folder and leave the
// fixtures unchanged, which lets several tests share one fixture.
class CliFiles : public FolderTest {};

struct Golden {
    // Path below the fixture folder, passed to Fixture() as it stands.
    const char* file;
    // Options after the common start "report --kind both", which the test puts in front.
    std::vector<std::string> args;
};

// One report each for an end node, a network node and a subarea node. The network node has no
// description while the other two do, so both layouts are held to stored bytes. Any change to an
// entry here needs its golden file changed with it.
const Golden kGoldens[] = {
    {"reports/end_node.txt", {"--config",      "en",
                              "--set",         "125=1",
                              "--set",         "126=40000",
                              "--set",         "19=0",
                              "--set",         "66=2",
                              "--set",         "67=3",
                              "--set",         "68=1",
                              "--set",         "7=1",
                              "--set",         "100=5000",
                              "--set",         "109=3",
                              "--description", "End node estimate"}},
    {"reports/network_node.txt",
     {"--config", "nn", "--set", "125=0", "--set", "14=2", "--set", "15=4", "--set", "17=0", "--set", "102=5",
      "--set", "140=5000", "--set", "143=3", "--set", "144=2"}},
    {"reports/subarea.txt", {"--config",      "subarea",
                             "--set",         "7=1",
                             "--set",         "8=2",
                             "--set",         "9=2",
                             "--set",         "10=3",
                             "--set",         "5=2",
                             "--set",         "6=4",
                             "--set",         "11=1",
                             "--set",         "12=3",
                             "--set",         "13=2",
                             "--set",         "120=1",
                             "--set",         "121=2",
                             "--set",         "122=2",
                             "--set",         "123=4",
                             "--set",         "124=4",
                             "--set",         "125=1",
                             "--set",         "126=40000",
                             "--set",         "66=1",
                             "--set",         "67=2",
                             "--set",         "14=3",
                             "--set",         "15=5",
                             "--set",         "17=0",
                             "--description", "Subarea node, all rows"}},
};

// Each golden runs twice with the same options, once to standard output and once to a file, and
// both must give the stored bytes. This shows that -o changes only where the report goes.
TEST_F(CliFiles, ReportWritesTheGoldenBytesToStandardOutputAndToAFile) {
    for (const Golden& g : kGoldens) {
        // Built anew for every golden, because the -o added further down must not reach the next
        // one's run to standard output.
        std::vector<std::string> args = {"report", "--kind", "both"};
        args.insert(args.end(), g.args.begin(), g.args.end());
        auto r = Cli(args, {kEpoch});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, ReadBytes(Fixture(g.file))) << g.file;
        // The name is the same for all goldens, so from the second round on the program writes
        // over the report of the round before. Bytes left over from a longer old report would show
        // in the comparison.
        args.insert(args.end(), {"-o", Path("report.txt")});
        r = Cli(args, {kEpoch});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ReadBytes(Path("report.txt")), ReadBytes(Fixture(g.file))) << g.file;
    }
}

// First checks how the three kinds relate to each other, then runs a table of refused calls.
TEST_F(CliFiles, ReportKindsAndTheirProblems) {
    // No --kind is given here: the default is the summary alone, as the next two checks show.
    const auto summary = Cli({"report", "--config", "nn"}, {kEpoch});
    ASSERT_EQ(summary.status, 0);
    EXPECT_NE(summary.out.find("\r                          Summary Report\n"), std::string::npos);
    EXPECT_EQ(summary.out.find("Storage Breakdown"), std::string::npos);
    const auto brk = Cli({"report", "--config", "nn", "--kind", "breakdown"}, {kEpoch});
    EXPECT_EQ(brk.out.find("Summary Report"), std::string::npos);
    // The combined report is the breakdown followed by the summary from its title line on.
    // Whatever the summary prints before that title is not repeated in the middle.
    EXPECT_EQ(Cli({"report", "--config", "nn", "--kind", "both"}, {kEpoch}).out,
              brk.out + summary.out.substr(summary.out.find("\r                          Summary Report")));
    // 60 characters of two bytes each are a description the report holds whole.
    const std::string accented = Repeat("\xc3\xa9", 60);
    const auto described = Cli({"report", "--config", "nn", "--description", accented}, {kEpoch});
    EXPECT_EQ(described.status, 0) << described.err;
    // The search text holds the line before and the line end after, so a description that was cut
    // short or wrapped would not match.
    EXPECT_NE(described.out.find("\r      \nReport Description: " + accented + "\r      \n"),
              std::string::npos);

    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        // In these cases 2 stands for a command line or environment that cannot be used, and 1 for
        // an output file that cannot be created.
        int status;
        // Only the start of standard error is compared, so a case may leave out the tail of a long
        // message. Where the text ends in a line end, the whole first line is held.
        std::string message;
    };
    // Positions count from 1 and in characters. In the case with an accented letter before the
    // tab, the letter takes two bytes but is one character, so the tab is at 2 and not at 3. In
    // "next" followed by U+0085, the four letters put the control character at 5, although it is
    // itself two bytes long.
    const Case cases[] = {
        {{"report", "--config", "nn", "--description", std::string(61, 'x')},
         {},
         2,
         "kalmir-cli: --description: 61 characters; a report description has at most 60\n"},
        // Characters are counted, not bytes: 61 of two bytes each are 61.
        {{"report", "--config", "nn", "--description", Repeat("\xc3\xa9", 61)},
         {},
         2,
         "kalmir-cli: --description: 61 characters; a report description has at most 60\n"},
        // A control character would reach the report: a form feed adds a page, a line end
        // breaks the CR/LF lines. Its place is counted in characters.
        {{"report", "--config", "nn", "--description", "Plan\f2"},
         {},
         2,
         "kalmir-cli: --description: holds a control character, U+000C, at character 5; a report "
         "description takes printable characters only\n"},
        {{"report", "--config", "nn", "--description", "one\ntwo", "-o", Path("described.txt")},
         {},
         2,
         "kalmir-cli: --description: holds a control character, U+000A, at character 4;"},
        {{"report", "--config", "nn", "--description", "\xc3\xa9\tx"},
         {},
         2,
         "kalmir-cli: --description: holds a control character, U+0009, at character 2;"},
        {{"report", "--config", "nn", "--description", "end\r"},
         {},
         2,
         "kalmir-cli: --description: holds a control character, U+000D, at character 4;"},
        {{"report", "--config", "nn", "--description", "x\x7f"},
         {},
         2,
         "kalmir-cli: --description: holds a control character, U+007F, at character 2;"},
        {{"report", "--config", "nn", "--description", "next\xc2\x85line"},
         {},
         2,
         "kalmir-cli: --description: holds a control character, U+0085, at character 5;"},
        {{"report", "--config", "nn", "--kind", "all"},
         {},
         2,
         "kalmir-cli: --kind: all not in {breakdown,summary,both}"},
        {{"report", "--config", "nn", "-o", ""}, {}, 2, "kalmir-cli: -o: the file name is empty\n"},
        {{"report", "--config", "nn"},
         {"SOURCE_DATE_EPOCH=yesterday"},
         2,
         "kalmir-cli: SOURCE_DATE_EPOCH=yesterday is not a number of seconds"},
        {{"report", "--config", "nn", "-o", Path("no/such/report.txt")},
         {},
         1,
         "kalmir-cli: " + Path("no/such/report.txt") + ": cannot be created: No such file or directory\n"},
        {{"save", "--config", "nn"}, {}, 2, "kalmir-cli: --output is required"},
        {{"save", "--config", "nn", "-o", Path("no/such/e.dat")},
         {},
         1,
         "kalmir-cli: " + Path("no/such/e.dat") + ": cannot be created: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const auto r = Cli(c.args, c.env);
        EXPECT_EQ(r.status, c.status) << c.message;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: 0 when the message opens the text, npos otherwise.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        // A refused call must not leave part of a report on standard output, where a pipe would
        // take it for a result.
        EXPECT_EQ(r.out, "");
    }
    // The line end case above names this file with -o. The description has to be refused before
    // the output file is created, or an empty file would be left behind.
    EXPECT_FALSE(std::filesystem::exists(Path("described.txt")));
}

// An estimate takes two ways to the same totals: straight from the command line, and through a
// saved file. The file is then used again with a contrary --config, saved once more, and read with
// a changed value.
TEST_F(CliFiles, SavedEstimateReadsBackWithItsNodeType) {
    // Shared by the save and the direct run, so that the two cannot drift apart.
    const std::vector<std::string> values = {"--set", "48=200", "--set", "125=1",
                                             "--set", "126=40", "--set", "7=1"};
    std::vector<std::string> save = {"save", "--config", "icn", "-o", Path("e.dat")};
    save.insert(save.end(), values.begin(), values.end());
    auto r = Cli(save);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string bytes = ReadBytes(Path("e.dat"));
    // The size is fixed for the format, and is asserted first because the check of the leading
    // bytes has no meaning on a truncated file.
    ASSERT_EQ(bytes.size(), 18905u);
    // The explicit length takes the four letters and the byte 4 after them. That byte agrees with
    // the config number 4 that totals reports for this node type below.
    EXPECT_EQ(bytes.substr(0, 5), std::string("DATA\x04", 5));

    std::vector<std::string> direct = {"totals", "--json", "--config", "icn"};
    direct.insert(direct.end(), values.begin(), values.end());
    // The reference comes from a run that reads no file, so a value lost in saving or loading
    // shows as a difference.
    const auto expected = Cli(direct);
    r = Cli({"totals", "--json", "--user-data", Path("e.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    // With no --config on the command line there is nothing to overrule, so no warning may appear.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected.out);

    // The file brings its own node type; a different --config is named and overruled.
    r = Cli({"totals", "--json", "--config", "en", "--user-data", Path("e.dat")});
    // Standard error is compared whole here, so this notice must be the only one, with its spacing
    // kept exactly.
    EXPECT_EQ(r.err, "kalmir-cli: warning: The configuration will be Interchange Node ! \n");
    EXPECT_EQ(json::parse(r.out)["config"], 4);
    // --set applies after the file; saving again gives the same bytes when nothing changed.
    r = Cli({"save", "--user-data", Path("e.dat"), "-o", Path("again.dat")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBytes(Path("again.dat")), bytes);
    r = Cli({"totals", "--json", "--user-data", Path("e.dat"), "--set", "48=300"});
    // The file holds 200 for field 48. If the file were applied after --set, the 300 would be lost
    // and both figures would be equal.
    EXPECT_NE(json::parse(r.out)["tasks"]["major"]["private"],
              json::parse(expected.out)["tasks"]["major"]["private"]);
}

// Problems inside a capture that can still be used are warnings: the exit status stays 0 and
// standard output stays pure JSON, which the parse below depends on.
TEST_F(CliFiles, HostDataWarningsOnStandardError) {
    auto r = Cli({"totals", "--json", "--host-data", Fixture("host_data/three_tokens.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string f = Fixture("host_data/three_tokens.txt");
    // The lines are looked for one by one, so their order is free. The last two are wrapped in
    // std::string because a braced list in a range loop needs elements of one type, and the first
    // two are already strings by concatenation.
    for (const std::string& line :
         {"kalmir-cli: warning: " + f + ": 1 line ignored: not an IST1227I data line\n",
          "kalmir-cli: warning: " + f + ": 2 lines ignored: a field number outside 0 to 149\n",
          std::string("kalmir-cli: warning: The value you entered for IOBUF size (bytes) (0) is out of "
                      "range.  It has been "
                      "changed to the nearest valid number.  You can change the value to a number from 64 to "
                      "4000.\n"),
          std::string(
              "kalmir-cli: warning: The value you entered for Cross-node APPL sess. (150000) is out of "
              "range.  It "
              "has been changed to the nearest valid number.  You can change the value to a number from 0 to "
              "99999.\n")}) {
        EXPECT_NE(r.err.find(line), std::string::npos) << line << r.err;
    }
    EXPECT_EQ(json::parse(r.out)["config"], 2);  // the capture's node type

    // The capture's node type wins over --config, with the notice.
    r = Cli({"totals", "--json", "--config", "en", "--host-data", f});
    EXPECT_NE(
        r.err.find("kalmir-cli: warning: The host data shows your ZELKO is configured as network node.\n"),
        std::string::npos);
    EXPECT_EQ(json::parse(r.out)["config"], 2);

    // Without a node type in the capture --config is needed.
    const std::string none = Fixture("host_data/no_node_type.txt");
    // The file itself is readable, so this counts as an incomplete command line with status 2, not
    // as an unusable file with status 1.
    r = Cli({"totals", "--host-data", none});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(none + ": names no node type"), std::string::npos) << r.err;
    r = Cli({"fields", "--json", "--config", "subarea", "--host-data", none});
    ASSERT_EQ(r.status, 0) << r.err;
    // Field 48 is found by its number and not by its place in the list, so the order of the fields
    // may change.
    for (const json& field : json::parse(r.out)) {
        if (field["field"] == 48) {
            EXPECT_EQ(field["value"], 200);
        }
    }
}

// Each message must name the file and say what is wrong with it. Several cases hand a file of one
// kind to the option for the other kind.
TEST_F(CliFiles, UnusableFilesEndWithStatusOne) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // No file of this name may be added to the fixtures: two cases need it to be absent.
    const std::string missing = Fixture("host_data/missing.txt");
    const Case cases[] = {
        {{"totals", "--host-data", missing}, missing + ": cannot be opened: No such file or directory"},
        {{"totals", "--user-data", missing}, missing + ": cannot be opened: No such file or directory"},
        {{"totals", "--host-data", Fixture("host_data/wrong_line2.txt")},
         Fixture("host_data/wrong_line2.txt") +
             ": is not a valid host data file: line 2 is not an IST097I message"},
        {{"totals", "--host-data", Fixture("user_data/subarea.dat")},
         Fixture("user_data/subarea.dat") + ": is a user data file, not a host data file"},
        {{"totals", "--user-data", Fixture("host_data/three_tokens.txt")},
         Fixture("host_data/three_tokens.txt") + ": is not a user data file: it is "},
        {{"totals", "--user-data", Fixture("user_data/short.dat")},
         Fixture("user_data/short.dat") + ": is not a user data file: it is 100 bytes long"},
    };
    for (const Case& c : cases) {
        const auto r = Cli(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.err.rfind("kalmir-cli: " + c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Neither "a" nor "b" has to exist. Status 2 instead of 1 shows that the clash of options is
    // found before any file is opened.
    const auto both = Cli({"totals", "--user-data", "a", "--host-data", "b"});
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err.rfind("kalmir-cli: --user-data excludes --host-data", 0), 0u) << both.err;
}

}  // namespace
}  // namespace kalmir::test

namespace kalmir::test {
namespace {

// A capture the user may only read (copied from a read-only medium, say) must open: the
// program never writes to host data. Root may write any file, so as root the check runs as
// the unprivileged user "nobody".
TEST_F(CliFiles, HostDataOpensAReadOnlyCapture) {
    const std::string capture = Path("read_only_capture.txt");
    // Works on a copy because the permissions are changed next, and the fixture has to keep its
    // own.
    std::filesystem::copy_file(Fixture("host_data/three_tokens.txt"), capture);
    std::filesystem::permissions(capture, std::filesystem::perms::owner_read |
                                              std::filesystem::perms::group_read |
                                              std::filesystem::perms::others_read);
    std::filesystem::permissions(
        dir_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                  std::filesystem::perms::others_exec);

    auto run = [&](const std::vector<std::string>& args) {
        // For an ordinary user the read-only mode already binds, so no change of user is needed.
        if (::geteuid() != 0) return Cli(args);
        // The supplementary groups are dropped too, since the groups of root would otherwise stay
        // with the process. The program's path comes last because setpriv takes what follows its
        // own options as the command to run.
        std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups", KALMIR_CLI};
        all.insert(all.end(), args.begin(), args.end());
        return RunProcess("/usr/bin/setpriv", all);
    };
    // A trial run with --help separates a machine that cannot make this check, for example one
    // without setpriv, from a real failure to open the capture.
    if (::geteuid() == 0 && run({"--help"}).status != 0) {
        GTEST_SKIP() << "cannot run kalmir-cli as an unprivileged user here";
    }
    const auto r = run({"totals", "--json", "--host-data", capture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["config"], 2);
}

}  // namespace
}  // namespace kalmir::test
