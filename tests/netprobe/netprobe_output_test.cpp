// netprobe run as a process against the LANBIOS stand-in: every byte it writes, in each
// console form, and its exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "netprobe_harness.h"

namespace netprobe_test {
namespace {

// Rows of kCases fill these members by position, so a new member belongs at the end, with a
// default, or every row shifts. The defaults describe an ordinary run, and a row spells out only
// what differs from it. An empty expected_stderr is a check too: nothing may be written there.
struct OutputCase {
    const char* name;
    std::vector<std::string> args;
    std::string expected;  // file under expected/, shown after the banner
    int exit_status;
    std::string library_dir = LANBIOS_DIR;
    std::string config = fixture_path("adapters.conf");
    std::string expected_stderr = {};
    std::vector<std::pair<std::string, std::string>> substitutions = {};
};

// Objects at namespace scope in one source file are initialised in the order they are defined.
// These two strings must therefore stay above kCases, whose rows copy their values.
const std::string kMissingConfig = fixture_path("no-such-file.conf");
const std::string kNoEntryLibrary = std::string(NO_ENTRY_DIR) + "/libLANBIOS.so";

// Each name becomes part of a test name, so it must be unique and made of letters, digits and
// underscores. Exit status 0 goes with results, 1 with an adapter or return code the library
// refuses, 2 with a usage error, 3 and 4 with a library that cannot be used. No argument and an
// empty argument differ: the first tests adapter 0, the second is refused with 2.
const std::vector<OutputCase> kCases = {
    {"NoArgumentTestsAdapterZeroAndAcceptsCode56", {}, "results_adapter_0.txt", 0},
    {"DigitSevenTestsAdapterSeven", {"7"}, "results_adapter_7.txt", 0},
    {"ResetAnsweringZeroShowsTheBox", {"5"}, "results_adapter_5.txt", 0},
    {"MoreAvailableThanDefinedShowsNegativeUsed", {"9"}, "results_adapter_9.txt", 0},
    {"TwoDigitsAreIncorrectParameters", {"12"}, "incorrect_parameters.txt", 2},
    {"TwoArgumentsAreIncorrectParameters", {"1", "2"}, "incorrect_parameters.txt", 2},
    {"QuestionMarkShowsOnlyTheSyntax", {"?"}, "syntax.txt", 2},
    {"LetterIsAnIncorrectAdapterNumber", {"x"}, "incorrect_adapter.txt", 2},
    {"EmptyArgumentIsAnIncorrectAdapterNumber", {""}, "incorrect_adapter.txt", 2},
    {"UnconfiguredAdapterIsNotValid", {"3"}, "invalid_adapter_3.txt", 1},
    {"MalformedConfigurationIsABadReturnCode",
     {},
     "bad_return_code_63.txt",
     1,
     LANBIOS_DIR,
     fixture_path("malformed.conf"),
     "libLANBIOS: " + fixture_path("malformed.conf") +
         ":3: commands count \"300\" is not a number from 0 to 255\n"},
    {"MissingConfigurationIsABadReturnCode",
     {"0"},
     "bad_return_code_63.txt",
     1,
     LANBIOS_DIR,
     kMissingConfig,
     "libLANBIOS: " + kMissingConfig + ": cannot open: No such file or directory\n"},
    {"LibraryThatCannotBeLoaded", {}, "library_missing.txt", 3, EMPTY_LIBRARY_DIR},
    {"LibraryWithoutTheEntry",
     {"7"},
     "entry_missing.txt",
     4,
     NO_ENTRY_DIR,
     fixture_path("adapters.conf"),
     "",
     {{"LIBRARY", kNoEntryLibrary}}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OutputCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const OutputCase& test_case, std::ostream* os) {
    *os << test_case.name;
}

// The tuple pairs a row with a console form, so the 14 rows give 14 tests for each form.
class NetprobeOutput : public testing::TestWithParam<std::tuple<OutputCase, ConsoleForm>> {};

TEST_P(NetprobeOutput, WritesTheBannerThenItsAnswerByteForByte) {
    const auto& [test_case, form] = GetParam();
    NetprobeRun run;
    run.args = test_case.args;
    run.library_dir = test_case.library_dir;
    run.config = test_case.config;

    const ProcessResult result = run_netprobe(run, form);

    // The banner is expected in every row, even when the library cannot be loaded. Comparing the
    // whole text also catches bytes added between the two parts or after them.
    EXPECT_EQ(result.out, expected_output("banner.txt", form) +
                              expected_output(test_case.expected, form, test_case.substitutions));
    EXPECT_EQ(result.err, test_case.expected_stderr);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, test_case.exit_status);
}

// Combine builds its tuples in the order of its arguments, which must match the tuple type of
// NetprobeOutput.
INSTANTIATE_TEST_SUITE_P(Cases, NetprobeOutput,
                         testing::Combine(testing::ValuesIn(kCases), testing::ValuesIn(console_forms())),
                         [](const testing::TestParamInfo<NetprobeOutput::ParamType>& info) {
                             // Joins the two names, so the row "DigitSevenTestsAdapterSeven" in a
                             // form named "Cp437" would end in
                             // "DigitSevenTestsAdapterSeven_Cp437".
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The transformation of the expected files is checked against literal bytes once, so
// that a slip in it cannot hide the same slip in the program.
TEST(NetprobeCodePage437, BoxCharactersAreSingleBytes) {
    const ConsoleForm plain_cp437{"Cp437", {"LC_ALL=C", "NO_COLOR=1"}, false, false};
    NetprobeRun run;
    run.args = {"?"};

    const ProcessResult result = run_netprobe(run, plain_cp437);

    // The top of the box is a corner, 48 double bars and a corner, 50 bytes between two line
    // feeds.
    const std::string top = "\n\xC9" + std::string(48, '\xCD') + "\xBB\n";
    // The branch hangs under the first tee: "Syntax: >" is 9 columns, three bars, NETPROBE and two
    // bars bring it to 22, and the next line starts with 22 blanks. The literal is split before
    // "Adapter_Number" because a hexadecimal escape takes every hexadecimal digit after it, and
    // "A" is one.
    const std::string syntax = "Syntax: >\xC4\xC4\xC4NETPROBE\xC4\xC4\xC2" + std::string(18, '\xC4') +
                               "\xC2\xC4\xC4><\n" + std::string(22, ' ') +
                               "\xC0\xC4\xC4"
                               "Adapter_Number\xC4\xC4\xD9";
    EXPECT_EQ(result.out.substr(0, top.size()), top);
    // The sizes are unsigned, so a shorter output would make the subtraction below wrap round and
    // substr throw. The syntax is compared with the very end, so a line feed after it would fail.
    ASSERT_GE(result.out.size(), syntax.size());
    EXPECT_EQ(result.out.substr(result.out.size() - syntax.size()), syntax);
}

// By the NO_COLOR convention the variable counts only when it is not empty.
TEST(NetprobeColour, EmptyNoColorKeepsTheColours) {
    const ConsoleForm& utf8_colour = console_forms().front();
    NetprobeRun run;
    run.args = {"x"};
    run.extra_environment = {"NO_COLOR="};

    const ProcessResult result = run_netprobe(run, utf8_colour);

    EXPECT_EQ(result.out, expected_output("banner.txt", utf8_colour) +
                              expected_output("incorrect_adapter.txt", utf8_colour));
}

// Standard output that cannot take what netprobe writes: the reason goes to standard
// error and the exit status says so, whether the banner or the counts were refused.
TEST(NetprobeOutputFailure, IsSaidOnStandardErrorWithItsOwnStatus) {
    struct Case {
        const char* name;
        std::string shell;
        std::vector<std::string> args;
        std::string reason;
        std::size_t resets;  // RESET calls the library saw
    };
    const ScratchFolder folder;
    const std::string out_file = folder / "out.txt";
    const std::string record = folder / "record.txt";
    // The "exec" puts netprobe in the shell's place, so the status seen is its own. Ignoring XFSZ
    // is inherited through exec; otherwise the signal would end netprobe at the size limit, while
    // now the write fails with "File too large". A refused banner means no RESET at all.
    for (const Case& c : {
             Case{"full disk", R"(exec "$0" "$@" > /dev/full)", {}, "No space left on device", 0},
             Case{"closed output", R"(exec "$0" "$@" >&-)", {"?"}, "Bad file descriptor", 0},
             Case{"full disk, usage error",
                  R"(exec "$0" "$@" > /dev/full)",
                  {"x"},
                  "No space left on device",
                  0},
             // Two blocks (of 512 bytes, or 1024 in some shells) take the banner but not the counts.
             Case{"file size limit after the banner",
                  R"(trap '' XFSZ; ulimit -f 2; exec "$0" "$@" > "$OUT_FILE")",
                  {"4"},
                  "File too large",
                  2},
         }) {
        // The record of the previous case would otherwise be counted again.
        std::remove(record.c_str());
        NetprobeRun run;
        run.args = c.args;
        run.library_dir = RECORDING_DIR;
        run.shell = c.shell;
        run.extra_environment = {"NETBIOS_RECORD=" + record, "OUT_FILE=" + out_file};

        const ProcessResult result = run_netprobe(run, console_forms().front());

        EXPECT_EQ(result.status, 5) << c.name;
        EXPECT_EQ(result.err, "netprobe: cannot write to standard output: " + c.reason + "\n") << c.name;
        // No record file counts as no calls; otherwise each line feed in it stands for one RESET.
        std::size_t resets = 0;
        if (std::filesystem::exists(record)) {
            const std::string blocks = read_file(record);
            resets = static_cast<std::size_t>(std::count(blocks.begin(), blocks.end(), '\n'));
        }
        EXPECT_EQ(resets, c.resets) << c.name;
    }
}

// A configuration that is not a regular file is refused at once, without waiting for a
// writer to a FIFO, and the library answers as for any configuration it cannot use.
TEST(NetprobeConfiguration, ThatIsNotARegularFileIsRefusedAtOnce) {
    const ScratchFolder folder;
    const std::string fifo = folder / "lanbios.conf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const std::string directory = fixture_path("");
    const ConsoleForm& form = console_forms().front();
    for (const auto& [config, kind] : std::vector<std::pair<std::string, std::string>>{
             {fifo, "a FIFO"}, {directory, "a directory"}, {"/dev/null", "a character device"}}) {
        // Nobody opens the FIFO for writing, so a library that opened it in blocking mode would
        // hang the test here instead of failing it.
        NetprobeRun run;
        run.config = config;

        const ProcessResult result = run_netprobe(run, form);

        EXPECT_EQ(result.out,
                  expected_output("banner.txt", form) + expected_output("bad_return_code_63.txt", form))
            << config;
        EXPECT_EQ(result.err, "libLANBIOS: " + config + ": is " + kind + ", not a regular file\n");
        EXPECT_EQ(result.status, 1) << config;
    }
}

}  // namespace
}  // namespace netprobe_test
