// Reading the stand-in's configuration file.
#include "lanbios/adapter_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lanbios::kCommands;
using lanbios::kNames;
using lanbios::kSessions;

TEST(LanbiosConfig, ReadsAdaptersWithDefaultsForUsedAndPool) {
    std::string error;
    const auto adapters = lanbios::parse_config(
        "# two adapters\r\n"
        "adapter 3\n"
        "  names 16 pool 20 used 20   # all taken\n"
        "\tsessions 0\n"
        "commands 255 used 7\n"
        "\n"
        "adapter 255\n"
        "sessions 1\ncommands 2\nnames 3",
        "test.conf", error);

    ASSERT_TRUE(adapters) << error;
    ASSERT_EQ(adapters->size(), 2u);
    const auto& three = adapters->at(3).resources;
    EXPECT_EQ(three[kSessions].defined, 0);
    EXPECT_EQ(three[kSessions].available(), 0);
    EXPECT_EQ(three[kCommands].defined, 255);
    EXPECT_EQ(three[kCommands].available(), 248);
    EXPECT_EQ(three[kNames].defined, 16);
    EXPECT_EQ(three[kNames].pool, 20);
    EXPECT_EQ(three[kNames].available(), 0);
    const auto& last = adapters->at(255).resources;
    EXPECT_EQ(last[kNames].defined, 3);
    EXPECT_EQ(last[kNames].available(), 3);
}

TEST(LanbiosConfig, EmptyFileHasNoAdapters) {
    std::string error;
    const auto adapters = lanbios::parse_config("# nothing yet\n\n", "test.conf", error);
    ASSERT_TRUE(adapters) << error;
    EXPECT_TRUE(adapters->empty());
}

TEST(LanbiosConfig, ShippedExampleIsValid) {
    std::string error;
    const auto adapters = lanbios::load_config_file(LANBIOS_EXAMPLE_CONFIG, error);
    ASSERT_TRUE(adapters) << error;
    EXPECT_FALSE(adapters->empty());
}

struct BadConfig {
    const char* text;
    const char* error;
};

const std::vector<BadConfig> kBadConfigs = {
    {"sessions 4\n", "t:1: sessions line before any adapter line"},
    {"adapter\n", "t:1: expected \"adapter NUMBER\""},
    {"adapter 1 2\n", "t:1: expected \"adapter NUMBER\""},
    {"adapter 256\n", "t:1: adapter number \"256\" is not a number from 0 to 255"},
    {"adapter -1\n", "t:1: adapter number \"-1\" is not a number from 0 to 255"},
    {"adapter 99999999999999999999\n",
     "t:1: adapter number \"99999999999999999999\" is not a number from 0 to 255"},
    {"adapter 0\nsessions\n", "t:2: expected \"sessions DEFINED [used N] [pool N]\""},
    {"adapter 0\nsessions 1x\n", "t:2: sessions count \"1x\" is not a number from 0 to 255"},
    {"adapter 0\nnames 4 used\n", "t:2: \"used\" needs a number"},
    {"adapter 0\nnames 4 used 1 used 2\n", "t:2: \"used\" given twice"},
    {"adapter 0\nnames 4 pool 300\n", "t:2: pool count \"300\" is not a number from 0 to 255"},
    {"adapter 0\nnames 4 free 2\n", "t:2: unknown keyword \"free\""},
    {"adapter 0\nnames 4 used 5\n", "t:2: names: 5 used but only 4 in the pool"},
    {"adapter 0\nnames 4\nnames 5\n", "t:3: names given twice for adapter 0"},
    {"adapter 0\nlinks 4\n", "t:2: unknown keyword \"links\""},
    {"adapter 0\nsessions 1\x01\n", "t:2: control character in line"},
    {"adapter 0\nsessions 1\ncommands 1\n", "t:1: adapter 0 has no names line"},
    {"adapter 0\nsessions 1\ncommands 1\nadapter 1\n", "t:1: adapter 0 has no names line"},
    {"adapter 4\nsessions 1\ncommands 1\nnames 1\n\nadapter 4\n",
     "t:6: adapter 4 is described twice"},
};

TEST(LanbiosConfig, RefusesBadLinesNamingTheLine) {
    for (const BadConfig& bad : kBadConfigs) {
        std::string error;
        EXPECT_FALSE(lanbios::parse_config(bad.text, "t", error)) << bad.text;
        EXPECT_EQ(error, bad.error) << bad.text;
    }
}

TEST(LanbiosConfig, FileThatCannotBeReadIsNamed) {
    struct Case {
        std::string path;
        std::string error;
    };
    const std::string missing = testing::TempDir() + "lanbios-missing.conf";
    const std::string directory = testing::TempDir();
    for (const Case& c : {
             Case{missing, missing + ": cannot open: No such file or directory"},
             Case{directory, directory + ": cannot read: Is a directory"},
         }) {
        std::string error;
        EXPECT_FALSE(lanbios::load_config_file(c.path, error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
}

TEST(LanbiosConfig, EndlessFileIsRefused) {
    std::string error;
    EXPECT_FALSE(lanbios::load_config_file("/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero: larger than 1048576 bytes");
}

}  // namespace
