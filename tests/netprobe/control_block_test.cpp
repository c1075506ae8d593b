// The control blocks netprobe hands to NETBIOS, seen by a library that records them.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "netprobe_harness.h"

namespace netprobe_test {
namespace {

std::vector<std::string> recorded_blocks(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(read_file(path));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string zeros(int bytes) {
    return std::string(static_cast<std::size_t>(bytes) * 2, '0');
}

// The first RESET for adapter 4, field by field.
const std::string kFirstBlock =
    "32"          // command RESET
    "00"          // return code
    "00"          // local session: ask for resources
    "00"          // name number
    + zeros(4)    // buffer address
    + zeros(2)    // buffer length
    + "ffffff"    // requested sessions, commands, names
    + zeros(13)   // rest of the call name
    + zeros(16)   // name
    + zeros(2)    // time-outs
    + zeros(4)    // post routine
    + "04"        // adapter
    + "00"        // completion code
    + zeros(14);  // reserved

// The same block as the library left it, with local session 1 to give resources back.
std::string second_block(const std::string& rc) {
    return "32" + rc + "01" + "00" + zeros(4) + zeros(2) + "ffffff" + zeros(13) +
           "010203eeeeeeeeee323c46eeeeeeeeee" + zeros(2) + zeros(4) + "04" + rc + zeros(14);
}

struct RecordingCase {
    const char* name;
    const char* rc;
    std::vector<std::string> blocks;
    int exit_status;
};

const std::vector<RecordingCase> kRecordingCases = {
    {"SuccessIsFollowedByARelease", "0", {kFirstBlock, second_block("00")}, 0},
    {"Code56IsFollowedByARelease", "56", {kFirstBlock, second_block("38")}, 0},
    {"InvalidAdapterIsNotReleased", "35", {kFirstBlock}, 1},
    {"OtherCodeIsNotReleased", "9", {kFirstBlock}, 1},
};

void PrintTo(const RecordingCase& test_case, std::ostream* os) {
    *os << test_case.name;
}

class NetprobeControlBlock : public testing::TestWithParam<RecordingCase> {};

TEST_P(NetprobeControlBlock, IsFilledByteForByte) {
    const RecordingCase& test_case = GetParam();
    const ScratchFolder folder;
    const std::string record = folder / "record.txt";
    NetprobeRun run;
    run.args = {"4"};
    run.library_dir = RECORDING_DIR;
    run.extra_environment = {"NETBIOS_RECORD=" + record, std::string("NETBIOS_RC=") + test_case.rc};

    const ProcessResult result = run_netprobe(run, console_forms().at(1));

    EXPECT_EQ(result.status, test_case.exit_status);
    EXPECT_EQ(recorded_blocks(record), test_case.blocks);
}

INSTANTIATE_TEST_SUITE_P(Codes, NetprobeControlBlock, testing::ValuesIn(kRecordingCases),
                         [](const testing::TestParamInfo<RecordingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(NetprobeReply, ReadsTheSixReplyBytesAndSkipsTheRest) {
    NetprobeRun run;
    run.args = {"4"};
    run.library_dir = RECORDING_DIR;

    const ProcessResult result = run_netprobe(run, console_forms().at(1));

    for (const char* line : {
             "NetBIOS load-time defined # of sessions =  50 ",
             "NetBIOS load-time defined # of commands =  60 ",
             "NetBIOS load-time defined # of names    =  70 ",
             "Used # of sessions =  49 ",
             "Used # of commands =  58 ",
             "Used # of names    =  67 ",
             "Available # of sessions =   1 ",
             "Available # of commands =   2 ",
             "Available # of names    =   3 ",
         }) {
        EXPECT_NE(result.out.find(line), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace netprobe_test
