// Reading the stand-in's configuration file.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lanbios/adapter_config.h"
#include "netprobe_harness.h"

namespace {

using lanbios::kCommands;
using lanbios::kNames;
using lanbios::kSessions;
using netprobe_test::ScratchFolder;

// Covers the forms the parser has to accept: a CRLF ending, full-line and trailing comments,
// leading blanks or a tab, an empty line, and a last line with no newline. It also fixes the
// defaults. Without "used" nothing is taken, and without "pool" the pool equals the defined count,
// so adapter 255's "names 3" leaves 3 available.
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
    // The pool defaults to the defined 255, of which 7 are used: 255 - 7 = 248.
    EXPECT_EQ(three[kCommands].available(), 248);
    EXPECT_EQ(three[kNames].defined, 16);
    EXPECT_EQ(three[kNames].pool, 20);
    // Availability is counted from the pool, not from the defined count: 20 - 20 = 0, although
    // only 16 names are defined.
    EXPECT_EQ(three[kNames].available(), 0);
    const auto& last = adapters->at(255).resources;
    EXPECT_EQ(last[kNames].defined, 3);
    EXPECT_EQ(last[kNames].available(), 3);
}

// A text with no adapters parses successfully. The first check is that a result exists at all, the
// second that it holds nothing, so a caller can tell an empty configuration from a refused one.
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

// A text to refuse and the whole message expected for it. Messages are compared in full, so any
// change of wording in the parser has to be repeated in the table.
struct BadConfig {
    std::string text;
    std::string error;
};

// 1024 * 1024 = 1048576 bytes, the count quoted in the message for this word. It must stay above
// the table, whose initialiser copies it; objects in one source file are initialised in order of
// definition.
const std::string kLongWord(1024 * 1024, 'x');

// A missing resource line is reported at its adapter line, not where the omission is noticed.
// Echoed words get at most 40 characters after escaping, and an escape is never split: 36 digits
// plus the four characters of \xff fit exactly, while 39 digits plus \xff would need 43, so the
// escape is dropped and the raw length of 40 bytes is given. Literals are broken after \xE9 and
// \xBF because a following d or a would be read as another hex digit.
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
    {"adapter 4\nsessions 1\ncommands 1\nnames 1\n\nadapter 4\n", "t:6: adapter 4 is described twice"},
    // Words are echoed escaped and cut to one readable line.
    {"adapter 0\nnames 4 us\xE9"
     "d 1\n",
     "t:2: unknown keyword \"us\\xe9d\""},
    {"adapter \\x41\n", "t:1: adapter number \"\\\\x41\" is not a number from 0 to 255"},
    {"\xEF\xBB\xBF"
     "adapter 0\n",
     "t:1: unknown keyword \"\\xef\\xbb\\xbf"
     "adapter\""},
    {"adapter 0\n" + kLongWord, "t:2: unknown keyword \"" + std::string(40, 'x') + "\"... (1048576 bytes)"},
    {"adapter 0\nsessions " + std::string(39, '9') + "\xFF\n",
     "t:2: sessions count \"" + std::string(39, '9') + "\"... (40 bytes) is not a number from 0 to 255"},
    {"adapter 0\ncommands 1 pool " + std::string(36, '1') + "\xFF\n",
     "t:2: pool count \"" + std::string(36, '1') + "\\xff\" is not a number from 0 to 255"},
};

// The name given to the parser, "t", opens each expected message, followed by the line number
// counted from 1. The error string is fresh for each entry, so no message can carry over from the
// one before.
TEST(LanbiosConfig, RefusesBadLinesNamingTheLine) {
    for (const BadConfig& bad : kBadConfigs) {
        std::string error;
        EXPECT_FALSE(lanbios::parse_config(bad.text, "t", error)) << bad.error;
        EXPECT_EQ(error, bad.error);
    }
}

// Binary mode keeps the byte count exact, which the size limit tests depend on. The temporary
// stream is closed at the end of the statement, so the file can be read as soon as this returns.
void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(LanbiosConfig, FileThatCannotBeUsedIsNamedWithTheReason) {
    const ScratchFolder folder;
    // Outside bytes in the name are shown escaped.
    const std::string missing = folder / "missing\n\x1b[31m.conf";
    // The newline becomes \x0a and the escape character \x1b, while the printable "[31m" stays as
    // it is. The message thus remains one line and cannot recolour a terminal.
    const std::string shown_missing = folder / "missing\\x0a\\x1b[31m.conf";
    const std::string fifo = folder / "fifo.conf";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // loader that opened it that way would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const std::string socket_path = folder / "socket.conf";
    const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket_fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array. The comparison is strict to leave room for the terminating
    // null that strcpy writes; a very long temporary folder path stops the test here.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_path.c_str());
    // Binding is what creates the socket's file in the folder. No listen is needed, as the file
    // only has to exist for open to refuse it.
    ASSERT_EQ(::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string large = folder / "large.conf";
    // One byte over the limit, and all of it a comment, so size is the only ground for refusal.
    write_file(large, std::string(1024 * 1024 + 1, '#'));

    struct Case {
        std::string path;
        std::string error;
    };
    // The directory's path and message are both built with the folder's join operator, so the
    // trailing slash shows in both. /dev/zero never reaches an end of file, so it has to be turned
    // away by its type, not by reading it until the limit.
    for (const Case& c : {
             Case{missing, shown_missing + ": cannot open: No such file or directory"},
             Case{folder / "", folder / ": is a directory, not a regular file"},
             Case{fifo, fifo + ": is a FIFO, not a regular file"},
             Case{"/dev/zero", "/dev/zero: is a character device, not a regular file"},
             Case{socket_path, socket_path + ": cannot open: No such device or address"},
             Case{large, large + ": larger than 1048576 bytes"},
         }) {
        std::string error;
        EXPECT_FALSE(lanbios::load_config_file(c.path, error)) << c.path;
        EXPECT_EQ(error, c.error);
    }
    ::close(socket_fd);
}

// The limit itself is allowed: 1048576 bytes load, while the large file of the test above, one
// byte longer, does not.
TEST(LanbiosConfig, FileOfTheLargestSizeIsRead) {
    const ScratchFolder folder;
    const std::string path = folder / "largest.conf";
    const std::string adapter = "adapter 6\nsessions 1\ncommands 2\nnames 3\n#";
    // The text ends in "#", so the padding is a comment. It is 41 bytes long, which leaves 1048535
    // spaces to reach exactly 1048576.
    write_file(path, adapter + std::string(1024 * 1024 - adapter.size(), ' '));

    std::string error;
    const auto adapters = lanbios::load_config_file(path, error);
    ASSERT_TRUE(adapters) << error;
    EXPECT_EQ(adapters->at(6).resources[kNames].defined, 3);
}

}  // namespace
