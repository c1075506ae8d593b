// The host data parser (format rules 1 to 6, result codes 0 to 6) and the transfer of a
// capture into an estimate.

#include "host_data.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "estimate_fixture.h"
#include "host_data_reference.h"
#include "scratch_dir.h"

namespace kalmir {
namespace {

using test::Fixture;
using test::SetValues;

constexpr const char* kHeader3 = "ISTS01I\nIST097I\nIST350I DISPLAY\nIST1345I\n";
constexpr const char* kHeader4 = "ISTS01I\nIST097I\nIST350I STORAGE\nIST1345I\n";

long long Ignored(const HostParse& p, IgnoredLine why) {
    return p.ignored[static_cast<std::size_t>(why)];
}

struct Transfer {
    std::vector<RangeCorrection> corrections;
    std::vector<std::pair<NodeType, NodeType>> switches;
};

Transfer RunTransfer(Estimate& e, const CommandTable& table) {
    Transfer t;
    HostTransferReport report;
    report.configSwitched = [&](NodeType a, NodeType b) { t.switches.emplace_back(a, b); };
    report.valueReplaced = [&](const RangeCorrection& c) { t.corrections.push_back(c); };
    TransferHostData(e, table, report);
    return t;
}

const RangeCorrection* Find(const Transfer& t, int field) {
    for (const auto& c : t.corrections)
        if (c.field == field) return &c;
    return nullptr;
}

TEST(HostParser, ResultCodesOfTheHeaderAndTheFile) {
    struct Case {
        const char* fixture;
        std::uint16_t code;
    };
    for (const Case c : {Case{"host_data/three_tokens.txt", KMP_OK},
                         {"host_data/four_tokens.txt", KMP_OK},
                         {"host_data/wrong_line1.txt", KMP_NOT_ISTS01I},
                         {"host_data/wrong_line2.txt", KMP_NOT_IST097I},
                         {"host_data/wrong_line3.txt", KMP_NOT_IST350I},
                         {"host_data/wrong_line4.txt", KMP_NOT_IST1345I},
                         {"host_data/missing.txt", KMP_CANNOT_OPEN},
                         // A folder opens but cannot be read.
                         {"host_data", KMP_READ_ERROR}}) {
        HostParse p;
        EXPECT_EQ(kmparser(Fixture(c.fixture), p), c.code) << c.fixture;
        EXPECT_EQ(p.code, c.code);
    }
}

TEST(HostParser, ShortFilesPassWhenTheLinesTheyHaveAreRight) {
    for (const char* text : {"ISTS01I\n", "ISTS01I\nIST097I", "\nIST097I\n", "ISTS01I\n\t \nIST350I\n"}) {
        EXPECT_EQ(ParseHostText(text).code, KMP_OK) << text;
    }
    // An empty file holds nothing from the host (a command that failed leaves one).
    EXPECT_EQ(ParseHostText("").code, KMP_NOT_ISTS01I);
    EXPECT_EQ(ParseHostText("IST097I\n").code, KMP_NOT_ISTS01I);
    EXPECT_EQ(ParseHostText("ISTS01I\nIST097I\nIST1345I\n").code, KMP_NOT_IST350I);
}

// A header line without tokens is ignored in a file, wherever it stands. Input with no known
// end (a pipe, a device) must have all four header lines, so an endless stream of blank
// lines or NUL bytes is refused within its first five reads, and a pipe that ends early is
// refused at its end. The rule is the oracle's too.
TEST(HostParser, EndlessInputNeedsAllFourHeaderLines) {
    using namespace std::string_literals;
    const std::string data = "IST1227I 48 5\n";
    struct Case {
        std::string text;
        std::uint16_t file;     // read from a file
        std::uint16_t endless;  // read from a pipe
    };
    const Case cases[] = {
        // A pipe that ends before its header is complete (the command before it failed) is
        // no capture; a short file passes with the lines it has.
        {"", KMP_NOT_ISTS01I, KMP_NOT_ISTS01I},
        {"ISTS01I\nIST097I\n", KMP_OK, KMP_NOT_IST350I},
        {"\n\n\n\n", KMP_OK, KMP_NOT_ISTS01I},
        {std::string(4 * 89, '\0'), KMP_OK, KMP_NOT_ISTS01I},
        {"ISTS01I\n\nIST350I DISPLAY\n\n", KMP_OK, KMP_NOT_IST097I},
        {std::string(kHeader3), KMP_OK, KMP_OK},
        {std::string(kHeader3) + "\n\n" + data, KMP_OK, KMP_OK},  // blank lines after the header
        {"\n\n\n\n\n", KMP_OK, KMP_NOT_ISTS01I},
        {std::string(5 * 89, '\0'), KMP_OK, KMP_NOT_ISTS01I},
        {"\nIST097I\nIST350I DISPLAY\nIST1345I\n" + data, KMP_OK, KMP_NOT_ISTS01I},
        {"ISTS01I\n \t\r\nIST350I DISPLAY\nIST1345I\n" + data, KMP_OK, KMP_NOT_IST097I},
        {"ISTS01I\nIST097I\n\0IST350I\nIST1345I\n"s + data, KMP_OK, KMP_NOT_IST350I},
        {"ISTS01I\nIST097I\nIST350I DISPLAY\n\n" + data, KMP_OK, KMP_NOT_IST1345I},
        {"ISTS01I\nIST097I\n\n\nIST1227I", KMP_OK, KMP_NOT_IST350I},  // the first blank line is named
        {"\nIST1345I\n", KMP_NOT_IST097I, KMP_NOT_IST097I},           // a wrong line is named at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        for (const bool endless : {false, true}) {
            const HostParse p = ParseHostText(c.text, endless);
            EXPECT_EQ(p.code, endless ? c.endless : c.file) << "endless " << endless;
            EXPECT_TRUE(fuzz::SameParse(p, fuzz::ReferenceHostParse(c.text, endless)));
        }
    }
    // Read in small blocks, where the fifth read begins in a later block: from a file the
    // blank header lines pass, from a pipe they are refused.
    const std::string text = std::string(4 * 89, ' ') + data;
    test::ScratchDir dir;
    test::WriteFileBytes(dir / "blank.txt", text);
    for (std::size_t block : {std::size_t{1}, std::size_t{7}, kHostReadBlock}) {
        const int fd = ::open((dir / "blank.txt").c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        HostParse p;
        EXPECT_EQ(kmparser(fd, p, block), KMP_OK) << block;
        EXPECT_EQ(p.cmdlst[48].accu, 5) << block;
        ::close(fd);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        ASSERT_EQ(::write(pipeFds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(pipeFds[1]);
        HostParse q;
        EXPECT_EQ(kmparser(pipeFds[0], q, block), KMP_NOT_ISTS01I) << block;
        ::close(pipeFds[0]);
    }
}

TEST(HostParser, ThreeTokenCapture) {
    HostParse p;
    ASSERT_EQ(kmparser(Fixture("host_data/three_tokens.txt"), p), KMP_OK);
    const CommandTable& t = p.cmdlst;
    for (int n = 0; n < kFieldCount; ++n) {
        EXPECT_EQ(t[static_cast<std::size_t>(n)].index, n);
    }
    EXPECT_EQ(t[99].flag, 2);
    EXPECT_EQ(t[99].text(), "NN");
    EXPECT_EQ(HostNodeType(t), std::optional<NodeType>(NodeType::NetworkNode));
    EXPECT_EQ(t[48].flag, 1);
    EXPECT_EQ(t[48].accu, 15);    // 10 + 5
    EXPECT_EQ(t[17].accu, 4096);  // rounding is the transfer's
    EXPECT_EQ(t[125].text(), "YES");
    EXPECT_EQ(t[45].flag, 0);  // "12AB" is mixed
    EXPECT_EQ(t[46].flag, 1);  // "AB12" ends in a digit: the number 0
    EXPECT_EQ(t[46].accu, 0);
    EXPECT_EQ(t[2].accu, 60);  // the 11-character value is refused, the later line counts
    EXPECT_EQ(t[23].flag, 0);
    EXPECT_EQ(t[66].flag, 0);
    EXPECT_EQ(p.lines, 25);
    EXPECT_EQ(Ignored(p, IgnoredLine::NotDataLine), 1);
    EXPECT_EQ(Ignored(p, IgnoredLine::TooFewTokens), 1);
    EXPECT_EQ(Ignored(p, IgnoredLine::TokenTooLong), 2);
    EXPECT_EQ(Ignored(p, IgnoredLine::FieldOutOfRange), 2);
    EXPECT_EQ(Ignored(p, IgnoredLine::FieldNotUsed), 1);
    EXPECT_EQ(Ignored(p, IgnoredLine::MixedValue), 1);
    EXPECT_EQ(Ignored(p, IgnoredLine::NumberForYesNo), 0);
    const auto messages = IgnoredLineMessages("cap.txt", p);
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0], "cap.txt: 1 line ignored: not an IST1227I data line");
    EXPECT_EQ(messages[2], "cap.txt: 2 lines ignored: a token longer than its place allows");
}

TEST(HostParser, FourTokenCapture) {
    HostParse p;
    ASSERT_EQ(kmparser(Fixture("host_data/four_tokens.txt"), p), KMP_OK);
    EXPECT_EQ(HostNodeType(p.cmdlst), std::optional<NodeType>(NodeType::Subarea));
    EXPECT_EQ(p.cmdlst[5].accu, 3);
    EXPECT_EQ(p.cmdlst[124].accu, 8193);
    EXPECT_EQ(p.cmdlst[48].flag, 0);  // a modifier too long, then a three-token line
    EXPECT_EQ(Ignored(p, IgnoredLine::TokenTooLong), 1);
    EXPECT_EQ(Ignored(p, IgnoredLine::TooFewTokens), 1);
}

TEST(HostParser, DataLineCases) {
    struct Case {
        const char* header;
        const char* line;
        int field;
        std::uint16_t flag;
        std::int32_t accu;
        IgnoredLine ignored;  // counted when flag is 0
    };
    const auto none = IgnoredLine::NotDataLine;
    const Case cases[] = {
        {kHeader3, "IST1227I 48 -5", 48, 1, -5, none},
        {kHeader3, "IST1227I +48 7", 48, 1, 7, none},
        {kHeader3, "IST1227I 48x 7", 48, 1, 7, none},  // the number stops at the first non-digit
        {kHeader3, "IST1227I\t48\t\t9\r", 48, 1, 9, none},
        {kHeader3, "IST1227I 48 9999999999", 48, 1, std::numeric_limits<std::int32_t>::max(), none},
        {kHeader3, "IST1227I 48 -999999999\nIST1227I 48 -999999999\nIST1227I 48 -999999999", 48, 1,
         std::numeric_limits<std::int32_t>::min(), none},
        {kHeader3, "IST1227I 149 ABCDEFGHIJ", 149, 2, 0, none},  // ten characters fit
        {kHeader3, "IST1227I 149 ABCDEFGHIJK", 149, 0, 0, IgnoredLine::TokenTooLong},
        {kHeader3, "IST1227I 150 5", 150, 0, 0, IgnoredLine::FieldOutOfRange},
        {kHeader3, "IST1227I -1 5", -1, 0, 0, IgnoredLine::FieldOutOfRange},
        {kHeader3, "IST1227I 0 5", 0, 0, 0, IgnoredLine::FieldNotUsed},
        {kHeader3, "IST1227I 99 5", 99, 0, 0, IgnoredLine::FieldNotUsed},
        {kHeader3, "IST1227I 125 1", 125, 0, 0, IgnoredLine::NumberForYesNo},
        {kHeader3, "IST1227I 125 NO", 125, 2, 0, none},
        {kHeader3, "IST1227I 48 12AB", 48, 0, 0, IgnoredLine::MixedValue},
        {kHeader3, "IST1227I 48 AB12", 48, 1, 0, none},
        {kHeader3, "IST1227I 48 1A2", 48, 1, 1, none},  // ends in a digit: numeric
        {kHeader3, "IST1227I 48", 48, 0, 0, IgnoredLine::TooFewTokens},
        {kHeader3, "IST1227IX 48 5", 48, 0, 0, IgnoredLine::NotDataLine},
        {kHeader3, "ist1227i 48 5", 48, 0, 0, IgnoredLine::NotDataLine},
        {kHeader4, "IST1227I M 48 5", 48, 1, 5, none},
        {kHeader4, "IST1227I MODIF 48 5", 48, 1, 5, none},
        {kHeader4, "IST1227I MODIFY 48 5", 48, 0, 0, IgnoredLine::TokenTooLong},
        {kHeader4, "IST1227I 48 5", 48, 0, 0, IgnoredLine::TooFewTokens},
        {kHeader3, "IST1227I 1234567 5", 48, 0, 0, IgnoredLine::TokenTooLong},
        {kHeader3, "IST1227I 48 5\nIST1227I 48 TEXT", 48, 2, 5, none},  // the flag of the last line
    };
    for (const Case& c : cases) {
        const HostParse p = ParseHostText(std::string(c.header) + c.line + "\n");
        ASSERT_EQ(p.code, KMP_OK) << c.line;
        if (c.field >= 0 && c.field < kFieldCount) {
            const cmd& e = p.cmdlst[static_cast<std::size_t>(c.field)];
            EXPECT_EQ(e.flag, c.flag) << c.line;
            EXPECT_EQ(e.accu, c.accu) << c.line;
        }
        long long total = 0;
        for (long long n : p.ignored) total += n;
        EXPECT_EQ(total, c.flag == 0 ? 1 : 0) << c.line;
        if (c.flag == 0) {
            EXPECT_EQ(Ignored(p, c.ignored), 1) << c.line;
        }
    }
}

TEST(HostParser, ReadsTakeAtMost89CharactersAndTextEndsAtNul) {
    // A data line that starts after 85 blanks is cut inside its identifier: neither part is
    // a data line.
    std::string text = std::string(kHeader3) + std::string(85, ' ') + "IST1227I 48 10\n";
    HostParse p = ParseHostText(text);
    EXPECT_EQ(p.cmdlst[48].flag, 0);
    EXPECT_EQ(Ignored(p, IgnoredLine::NotDataLine), 2);
    EXPECT_EQ(p.lines, 6);
    // A long line whose data fit the first read; the rest is a line of blanks.
    text = std::string(kHeader3) + "IST1227I 48 10" + std::string(150, ' ') + "\n";
    p = ParseHostText(text);
    EXPECT_EQ(p.cmdlst[48].accu, 10);
    EXPECT_EQ(p.lines, 4 + 2);
    // An overlong line 1 shifts the header: its second read is line 2.
    p = ParseHostText("ISTS01I " + std::string(90, 'x') + "\nIST097I\n");
    EXPECT_EQ(p.code, KMP_NOT_IST097I);
    // Everything after a NUL character is not part of the line.
    p = ParseHostText(std::string(kHeader3) + std::string("IST1227I 48 1\0 5\n", 17));
    EXPECT_EQ(p.cmdlst[48].accu, 1);
    p = ParseHostText(std::string(kHeader3) + std::string("IST1227I 48\0 5\n", 15));
    EXPECT_EQ(p.cmdlst[48].flag, 0);
}

TEST(HostParser, ReadsTheFileInPiecesAsInMemory) {
    // The file reader feeds blocks of 64 KiB; a capture longer than one block parses the same.
    test::ScratchDir dir;
    std::string text = kHeader3;
    while (text.size() < 200000) text += "IST1227I 48 1\nIST1227I 2 60 and more words after the value\n";
    test::WriteFileBytes(dir / "big.txt", text);
    HostParse fromFile;
    ASSERT_EQ(kmparser(dir / "big.txt", fromFile), KMP_OK);
    const HostParse inMemory = ParseHostText(text);
    EXPECT_EQ(fromFile.cmdlst[48].accu, inMemory.cmdlst[48].accu);
    EXPECT_EQ(fromFile.cmdlst[2].accu, inMemory.cmdlst[2].accu);
    EXPECT_EQ(fromFile.lines, inMemory.lines);
    EXPECT_GT(fromFile.cmdlst[48].accu, 3000);
}

TEST(HostData, ReadHostDataRefusesUnusableFiles) {
    HostParse p;
    struct Case {
        const char* fixture;
        const char* message;
    };
    for (const Case c :
         {Case{"host_data/missing.txt", "missing.txt: cannot be opened: No such file or directory"},
          {"host_data/user_data_signature.txt",
           "user_data_signature.txt: is a user data file, not a host data file"},
          {"host_data/wrong_line3.txt",
           "wrong_line3.txt: is not a valid host data file: line 3 is not an IST350I message"},
          {"host_data", "host_data: read error: Is a directory"}}) {
        const FileResult r = ReadHostData(Fixture(c.fixture), p);
        EXPECT_FALSE(r.ok) << c.fixture;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        EXPECT_EQ(r.message.rfind(Fixture(c.fixture), 0), 0u) << r.message;
    }
    EXPECT_TRUE(ReadHostData(Fixture("host_data/three_tokens.txt"), p).ok);
    test::ScratchDir dir;
    const std::string empty = dir / "empty.txt";
    test::WriteFileBytes(empty, "");
    const FileResult r = ReadHostData(empty, p);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message,
              empty + ": is not a valid host data file: it is empty (a capture begins with an ISTS01I message)");
}

// The word-wide shortcut for plain data lines and the general way give what the rules
// say, for lines at the shortcut's edges, wherever a block of the file ends.
TEST(HostParser, ShortcutsAgreeWithTheRules) {
    const char* lines[] = {
        "IST1227I 48 12345678",   "IST1227I 48 123456789",
        "IST1227I 48 1234567890", "IST1227I 48 12345678901",
        "IST1227I 000048 5",      "IST1227I 0000048 5",
        "IST1227I 149 5",         "IST1227I 150 5",
        "IST1227I 125 5",         "IST1227I 99 5",
        "IST1227I 0 5",           "IST1227I 48 5 ",
        "IST1227I 48 5\r",        "IST1227I  48 5",
        "IST1227I\t48 5",         "IST1227I 48\t5",
        "IST1227I 48 -5",         "IST1227I -48 5",
        "IST1227I 48 +5",         "IST1227I 48 5x",
        "IST1227I 48 x5",         "IST1227I 48",
        "IST1227I 48 ",           "IST1227I",
        "IST1227IX 48 5",         "IST1227I 4\08 5",
        "IST1227I 48 5\0 7",      " IST1227I 48 5",
        "IST1227I 48 9999999999", "IST1227I 2 60 and more",
        "IST1227I 17 4096",       "IST1227I 48 00000000",
        "IST1227I MOD 48 5",      "IST1227I MODIFY 48 5",
    };
    for (const char* header : {kHeader3, kHeader4}) {
        std::string text = header;
        for (int round = 0; round < 3; ++round)
            for (const char* line : lines) text += std::string(line) + (round == 2 ? "\n\n" : "\n");
        // The same lines cut by the 89-character rule.
        text += std::string(80, ' ') + "IST1227I 48 7\n" + std::string(89, 'x') + "IST1227I 48 7";
        const HostParse expected = fuzz::ReferenceHostParse(text);
        EXPECT_TRUE(fuzz::SameParse(ParseHostText(text), expected));
        ASSERT_EQ(expected.code, KMP_OK);
        EXPECT_GT(expected.cmdlst[48].accu, header == kHeader3 ? 12345678 : 5);

        test::ScratchDir dir;
        test::WriteFileBytes(dir / "capture.txt", text);
        const int fd = ::open((dir / "capture.txt").c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        for (std::size_t block = 1; block <= 48; ++block) {
            ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
            HostParse p;
            EXPECT_EQ(kmparser(fd, p, block), KMP_OK);
            EXPECT_TRUE(fuzz::SameParse(p, expected)) << "blocks of " << block;
        }
        ::close(fd);
    }
}

TEST(HostData, NamesThatAreNoRegularFileAreRefusedWithoutWaiting) {
    test::ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    for (const Case& c :
         {Case{dir / "fifo", ": cannot be read: it is a FIFO (named pipe), not a regular file"},
          Case{"/dev/zero", ": cannot be read: it is a character device, not a regular file"}}) {
        HostParse p;
        const FileResult r = ReadHostData(c.path, p);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.path + c.message);
        EXPECT_EQ(kmparser(c.path, p), KMP_READ_ERROR);
        EXPECT_EQ(p.problem, c.path + c.message);
    }
}

// A capture that arrives in pieces (standard input, say) is read like the same file; the
// check for a user data file waits for its first four characters.
TEST(HostData, ReadsAStreamThatArrivesInPieces) {
    const std::string capture = test::ReadFileBytes(Fixture("host_data/three_tokens.txt"));
    HostParse fromFile;
    ASSERT_TRUE(ReadHostData(Fixture("host_data/three_tokens.txt"), fromFile).ok);
    struct Case {
        std::vector<std::string> pieces;
        bool ok;
    };
    const std::string user = test::ReadFileBytes(Fixture("user_data/subarea.dat"));
    const Case cases[] = {
        {{capture}, true},
        {{"I", "S", "TS01I", capture.substr(7)}, true},
        {{"D", "AT", user.substr(3, 1000)}, false},
        {{"DA", "TA"}, false},
    };
    for (const Case& c : cases) {
        int sv[2];
        // One read takes one packet: the pieces arrive as they were sent.
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv), 0);
        for (const std::string& piece : c.pieces)
            ASSERT_EQ(::write(sv[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
        ::close(sv[1]);
        HostParse p;
        const FileResult r = ReadHostData(sv[0], "standard input", p);
        ::close(sv[0]);
        EXPECT_EQ(r.ok, c.ok) << r.message;
        if (c.ok) {
            EXPECT_TRUE(fuzz::SameParse(p, fromFile));
        } else {
            EXPECT_EQ(r.message, "standard input: is a user data file, not a host data file");
        }
    }
}

TEST(HostTransfer, ThreeTokenCaptureIntoNetworkNode) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    HostParse p;
    ASSERT_EQ(kmparser(Fixture("host_data/three_tokens.txt"), p), KMP_OK);
    const Transfer t = RunTransfer(e, p.cmdlst);
    EXPECT_TRUE(t.switches.empty());
    auto V = [&](int n) { return e.fieldlst[static_cast<std::size_t>(n)].Value; };
    EXPECT_EQ(V(48), 15);
    EXPECT_EQ(e.fieldlst[48].Oldval, 1);  // the value before
    EXPECT_EQ(V(17), 4);                  // 4096 bytes
    EXPECT_EQ(V(19), 5);                  // 4097 bytes
    // 4097 bytes become 2 units of 4096, which Network Node (no CTCs) then pulls to 0.
    const RangeCorrection* c13 = Find(t, 13);
    ASSERT_NE(c13, nullptr);
    EXPECT_EQ(c13->entered, 2);
    EXPECT_EQ(V(13), 0);
    EXPECT_EQ(V(125), 1);
    EXPECT_EQ(V(2), 60);
    EXPECT_EQ(e.fieldlst[2].Oldval, 50);
    // Never from the host.
    EXPECT_EQ(V(112), 1);
    EXPECT_EQ(V(141), 100);
    EXPECT_EQ(V(140), 0);
    EXPECT_EQ(V(62), 0);
    EXPECT_EQ(V(64), 1);
    // 145 took 112's value from the file and was pulled into its own limits.
    EXPECT_EQ(V(145), 99999);
    const RangeCorrection* c145 = Find(t, 145);
    ASSERT_NE(c145, nullptr);
    EXPECT_EQ(c145->entered, 150000);
    EXPECT_EQ(c145->corrected, 99999);
    // Fields the file does not mention became 0 and were pulled up to their minimum.
    struct Pulled {
        int n;
        std::int32_t to;
    };
    for (const Pulled x : {Pulled{3, 64}, {18, 2}, {20, 2}, {47, 255}}) {
        const RangeCorrection* c = Find(t, x.n);
        ASSERT_NE(c, nullptr) << x.n;
        EXPECT_EQ(c->entered, 0);
        EXPECT_EQ(c->corrected, x.to);
        EXPECT_EQ(V(x.n), x.to);
    }
    // Reported in field order.
    EXPECT_TRUE(
        std::is_sorted(t.corrections.begin(), t.corrections.end(),
                       [](const RangeCorrection& a, const RangeCorrection& b) { return a.field < b.field; }));
    for (const record& r : e.fieldlst) {
        EXPECT_EQ(r.hostdata, 1);
    }
    // The recalculation ran: the totals are those of a fresh full calculation.
    Estimate fresh = e;
    fresh.RecalculateAtStartUp();
    EXPECT_DOUBLE_EQ(e.majprivate, fresh.majprivate);
    EXPECT_DOUBLE_EQ(e.totalcommon, fresh.totalcommon);
    EXPECT_NE(e.UsingDefaults, 1);
}

TEST(HostTransfer, NodeTypeSwitchAndTheFieldsWithoutSubareaSupport) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    SetValues(e, {{2, 77}});
    HostParse p;
    ASSERT_EQ(kmparser(Fixture("host_data/end_node.txt"), p), KMP_OK);
    const Transfer t = RunTransfer(e, p.cmdlst);
    ASSERT_EQ(t.switches.size(), 1u);
    EXPECT_EQ(t.switches[0], std::make_pair(NodeType::NetworkNode, NodeType::EndNode));
    EXPECT_EQ(e.config, NodeType::EndNode);
    for (int n : {5, 6, 11, 12, 13, 22, 120, 121, 122, 123, 124}) {
        EXPECT_EQ(e.fieldlst[n].Value, 0) << n;
        EXPECT_EQ(Find(t, n), nullptr) << n;  // zeroed without a message
    }
    EXPECT_EQ(e.fieldlst[48].Value, 20);
    // The switch reset the values to the defaults before the transfer took them over.
    EXPECT_EQ(e.fieldlst[48].Oldval, 1);
    EXPECT_EQ(e.fieldlst[2].Oldval, 50);
    // No switch when the capture names the node type in use.
    Estimate en = test::StartedEstimate(NodeType::EndNode);
    EXPECT_TRUE(RunTransfer(en, p.cmdlst).switches.empty());
}

TEST(HostTransfer, DependentLimitsFollowTheirMainFieldsAsTheyEnd) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    HostParse p;
    ASSERT_EQ(kmparser(Fixture("host_data/four_tokens.txt"), p), KMP_OK);
    const Transfer t = RunTransfer(e, p.cmdlst);
    ASSERT_EQ(e.config, NodeType::Subarea);
    auto F = [&](int n) -> const record& { return e.fieldlst[static_cast<std::size_t>(n)]; };
    EXPECT_EQ(F(124).Value, 3);  // 8193 bytes in units of 4096, rounded up
    // WRITE addresses 0 is pulled up to MPC major nodes (1); the WRITE buffer follows that 1
    // and keeps its 3 instead of being clamped into 0 to 0.
    EXPECT_EQ(F(122).Value, 1);
    EXPECT_EQ(F(124).Min, 1);
    EXPECT_EQ(F(124).Max, 16);
    EXPECT_EQ(Find(t, 124), nullptr);
    EXPECT_EQ(F(123).Value, 5);  // READ buffer follows READ addresses 5
    EXPECT_EQ(F(6).Value, 3);    // MAXBFRU TOLVs pulled up to TOLVs
    EXPECT_EQ(F(10).Min, 4);
    EXPECT_EQ(F(10).Max, 4 * 9999);
    EXPECT_EQ(F(10).Value, 20);

    // With MPC major nodes 0 the whole chain ends at 0 without a message.
    CommandTable table = p.cmdlst;
    table[120].accu = 0;
    Estimate s = test::StartedEstimate(NodeType::Subarea);
    const Transfer t2 = RunTransfer(s, table);
    for (int n : {121, 122, 123, 124}) {
        EXPECT_EQ(s.fieldlst[n].Value, 0) << n;
        EXPECT_EQ(Find(t2, n), nullptr) << n;
    }
}

// A trace buffer size of 0 leaves the number of buffers 0 with a minimum of 0 (and a user data
// file keeps that minimum); a capture with a size gives the number its minimum again, as an
// estimate that never had a size of 0.
TEST(HostTransfer, ASizeGivesTheNumberOfTraceBuffersItsMinimumAgain) {
    const HostParse zeroed = ParseHostText(std::string(kHeader3) + "IST1227I 17 0\nIST1227I 19 0\n");
    const HostParse sized = ParseHostText(std::string(kHeader3) + "IST1227I 17 8192\nIST1227I 19 4096\n");
    ASSERT_EQ(zeroed.code, KMP_OK);
    ASSERT_EQ(sized.code, KMP_OK);
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    RunTransfer(e, zeroed.cmdlst);
    ASSERT_EQ(e.fieldlst[18].Min, 0);
    ASSERT_EQ(e.fieldlst[20].Value, 0);
    RunTransfer(e, sized.cmdlst);
    Estimate fresh = test::StartedEstimate(NodeType::NetworkNode);
    RunTransfer(fresh, sized.cmdlst);
    for (int n : {18, 20}) {
        EXPECT_EQ(e.fieldlst[n].Min, 2) << n;
        EXPECT_EQ(e.fieldlst[n].Value, fresh.fieldlst[n].Value) << n;
        EXPECT_EQ(e.fieldlst[n].Storage, fresh.fieldlst[n].Storage) << n;
    }
}

TEST(HostTransfer, TextValuesAndFieldsTheFileDoesNotMention) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    const HostParse p = ParseHostText(std::string(kHeader3) + "IST1227I 125 MAYBE\nIST1227I 48 NONE\n");
    RunTransfer(e, p.cmdlst);
    EXPECT_EQ(e.fieldlst[125].Value, 0);
    EXPECT_EQ(e.fieldlst[48].Value, 0);
    EXPECT_EQ(e.fieldlst[48].Oldval, 1);  // a text value leaves Oldval alone
    EXPECT_EQ(e.fieldlst[45].Value, 0);
    EXPECT_EQ(e.fieldlst[2].Value, 50);  // 0 pulled up to the minimum
    EXPECT_EQ(e.config, NodeType::NetworkNode);  // no node type named: unchanged
}

}  // namespace
}  // namespace kalmir
