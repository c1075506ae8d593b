// A long capture tells its progress while it is read, and can be stopped.

#include <gtest/gtest.h>

#include <vector>

#include "host_data.h"
#include "scratch_dir.h"

namespace kalmir {
namespace {

// A capture of about `lines` data lines for field 48, each with the value 1.
std::string Capture(int lines) {
    std::string text = "ISTS01I\nIST097I DISPLAY\nIST350I DISPLAY TYPE\nIST1345I\n";
    for (int i = 0; i < lines; ++i) text += "IST1227I 48 1\n";
    return text;
}

TEST(CaptureProgress, ReportsBytesReadUpToTheFileSize) {
    test::ScratchDir dir;
    const std::string path = dir / "capture.txt";
    const std::string text = Capture(30000);  // several read blocks
    test::WriteFileBytes(path, text);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    HostParse parse;
    EXPECT_EQ(kmparser(path, parse,
                       [&](std::uint64_t done, std::uint64_t total) {
                           calls.emplace_back(done, total);
                           return true;
                       }),
              KMP_OK);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().first, 0u);
    EXPECT_EQ(calls.back().first, text.size());
    for (std::size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GE(calls[i].first, calls[i - 1].first);
        EXPECT_EQ(calls[i].second, text.size());
    }
    EXPECT_EQ(parse.cmdlst[48].accu, 30000);
}

TEST(CaptureProgress, StopsWhenAskedTo) {
    test::ScratchDir dir;
    const std::string path = dir / "capture.txt";
    test::WriteFileBytes(path, Capture(30000));
    int calls = 0;
    HostParse parse;
    EXPECT_EQ(kmparser(path, parse, [&](std::uint64_t done, std::uint64_t) { return ++calls, done == 0; }),
              KMP_CANCELLED);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace kalmir
