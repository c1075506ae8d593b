// The user data file: its byte layout, reading back, every refusal, and atomic writing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "estimate_fixture.h"
#include "host_data.h"
#include "scratch_dir.h"
#include "user_data_file.h"

namespace kalmir {
namespace {

using test::Fixture;
using test::ReadFileBytes;
using test::SetValues;
using test::WriteFileBytes;

// Little-endian reads written out from the layout, independent of the file code.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}
std::size_t RecordAt(int n) {
    return 5 + 126 * static_cast<std::size_t>(n);
}

void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}
void Put16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

void PutDouble(std::string& b, std::size_t at, double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(bits >> (8 * i));
}

Estimate SubareaEstimate() {
    Estimate e = test::StartedEstimate(NodeType::Subarea);
    SetValues(e, {{7, 1}, {8, 2}, {48, 200}, {125, 1}, {126, 40}});
    e.hostrange();
    e.RecalculateAll();
    return e;
}

void ExpectSameRecords(const Estimate& a, const Estimate& b) {
    ASSERT_EQ(a.config, b.config);
    for (std::size_t n = 0; n < a.fieldlst.size(); ++n) {
        const record &x = a.fieldlst[n], &y = b.fieldlst[n];
        EXPECT_EQ(x.Value, y.Value) << n;
        EXPECT_EQ(x.Max, y.Max) << n;
        EXPECT_EQ(x.Min, y.Min) << n;
        EXPECT_EQ(x.Default, y.Default) << n;
        EXPECT_EQ(x.Oldval, y.Oldval) << n;
        EXPECT_EQ(x.Storage, y.Storage) << n;
        EXPECT_EQ(x.Stype, y.Stype) << n;
        EXPECT_EQ(x.ID, y.ID) << n;
        EXPECT_EQ(x.Dlg, y.Dlg) << n;
        EXPECT_EQ(x.hostdata, y.hostdata) << n;
        EXPECT_EQ(std::strcmp(x.Equation.data(), y.Equation.data()), 0) << n;
    }
}

TEST(UserData, SavedFileFollowsTheLayoutByteForByte) {
    test::ScratchDir dir;
    Estimate e = SubareaEstimate();
    SetValues(e, {{2, 70}});  // differs from its Oldval
    // An equation text with leftovers behind its terminator.
    std::memcpy(e.fieldlst[2].Equation.data(), "abc\0xyz", 8);
    e.fieldlst[48].hostdata = 1;
    const Estimate before = e;

    ASSERT_TRUE(WriteUserDataFile(dir / "e.dat", e).ok);
    const std::string b = ReadFileBytes(dir / "e.dat");
    ASSERT_EQ(b.size(), 18905u);
    EXPECT_EQ(b.substr(0, 4), "DATA");
    EXPECT_EQ(b[4], 3);
    const std::size_t r2 = RecordAt(2);
    EXPECT_EQ(U32(b, r2 + 0), 70u);    // Value
    EXPECT_EQ(U32(b, r2 + 4), 9999u);  // Max
    EXPECT_EQ(U32(b, r2 + 8), 50u);    // Min
    EXPECT_EQ(U32(b, r2 + 12), 50u);   // Default
    EXPECT_EQ(U32(b, r2 + 16), 70u);   // Oldval: the saved value is the Undo point
    double storage = 0;
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | static_cast<unsigned char>(b[r2 + 20 + static_cast<std::size_t>(i)]);
    std::memcpy(&storage, &bits, sizeof storage);
    EXPECT_EQ(storage, e.fieldlst[2].Storage);
    EXPECT_EQ(U16(b, r2 + 28), 1);      // Stype
    EXPECT_EQ(U16(b, r2 + 30), 502);    // ID
    EXPECT_EQ(U16(b, r2 + 32), 11000);  // Dlg
    EXPECT_EQ(U16(b, r2 + 34), 0);      // hostdata
    EXPECT_EQ(U16(b, RecordAt(48) + 34), 1);
    EXPECT_EQ(b.substr(r2 + 36, 4), std::string("abc\0", 4));
    EXPECT_EQ(b.substr(r2 + 40, 86), std::string(86, '\0'));
    EXPECT_EQ(U32(b, RecordAt(0)), 0u);
    EXPECT_EQ(U16(b, RecordAt(125) + 30), 0);  // field 125 has no spin button
    EXPECT_EQ(U32(b, RecordAt(149) + 8), 0u);
    EXPECT_EQ(U16(b, RecordAt(149) + 32), 14000);
    // Writing did not move Oldval in memory; MarkSaved does.
    EXPECT_EQ(e.fieldlst[2].Oldval, before.fieldlst[2].Oldval);
    MarkSaved(e);
    EXPECT_EQ(e.fieldlst[2].Oldval, 70);
}

TEST(UserData, ReadsBackToTheSameEstimate) {
    test::ScratchDir dir;
    Estimate e = SubareaEstimate();
    std::strcpy(e.fieldlst[55].Equation.data(),
                "Equation: (QIRA LUs * (%d + (IOBUF + %d))) / 1024 = %1.2Lf K");
    ASSERT_TRUE(WriteUserDataFile(dir / "e.dat", e).ok);
    MarkSaved(e);

    Estimate other = test::StartedEstimate(NodeType::EndNode);
    const FileResult r = LoadUserData(dir / "e.dat", other);
    ASSERT_TRUE(r.ok) << r.message;
    ExpectSameRecords(other, e);
    EXPECT_EQ(other.majprivate, e.majprivate);
    EXPECT_EQ(other.sesscommon, e.sesscommon);
    EXPECT_EQ(other.totalcommon, e.totalcommon);
    EXPECT_EQ(other.DSDBtotal, e.DSDBtotal);
    // The same bytes again.
    ASSERT_TRUE(WriteUserDataFile(dir / "again.dat", other).ok);
    EXPECT_EQ(ReadFileBytes(dir / "again.dat"), ReadFileBytes(dir / "e.dat"));
}

TEST(UserData, TheFixtureReadsAndItsLeftoversDoNotMatter) {
    const std::string good = ReadFileBytes(Fixture("user_data/subarea.dat"));
    ASSERT_EQ(good.size(), 18905u);
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    ASSERT_TRUE(LoadUserData(Fixture("user_data/subarea.dat"), e).ok);
    EXPECT_EQ(e.config, NodeType::Subarea);
    EXPECT_EQ(e.fieldlst[7].Value, 1);
    EXPECT_EQ(e.fieldlst[8].Value, 2);
    // Bytes after a terminator and the contents of unused slots carry no meaning.
    std::string odd = good;
    odd[RecordAt(2) + 36] = 'x';
    odd[RecordAt(2) + 37] = '\0';
    odd[RecordAt(2) + 60] = '\x7f';
    Put32(odd, RecordAt(23), 12345);
    Put16(odd, RecordAt(23) + 34, 7);
    test::ScratchDir dir;
    WriteFileBytes(dir / "odd.dat", odd);
    UserData data;
    ASSERT_TRUE(ReadUserDataFile(dir / "odd.dat", data).ok);
    EXPECT_STREQ(data.fieldlst[2].Equation.data(), "x");

    // The storage figures are calculated again from the values; the figure of a field
    // without a calculation of its own (IOBUF size, Recovered sessions) is not taken from
    // the file, where a damaged one would be shown outside every total.
    std::string figures = good;
    PutDouble(figures, RecordAt(3) + 20, 1e308);
    PutDouble(figures, RecordAt(63) + 20, -123456.5);
    PutDouble(figures, RecordAt(48) + 20, 777.0);
    WriteFileBytes(dir / "figures.dat", figures);
    Estimate fromFigures = test::StartedEstimate(NodeType::NetworkNode);
    ASSERT_TRUE(LoadUserData(dir / "figures.dat", fromFigures).ok);
    for (int n : {3, 63}) EXPECT_EQ(fromFigures.fieldlst[n].Storage, kNoStorage) << n;
    ExpectSameRecords(fromFigures, e);
    EXPECT_EQ(fromFigures.totalcommon, e.totalcommon);
}

TEST(UserData, RefusedFilesLeaveTheEstimateUntouched) {
    const std::string good = ReadFileBytes(Fixture("user_data/subarea.dat"));
    ASSERT_EQ(good.size(), 18905u);
    struct Case {
        const char* name;
        std::function<void(std::string&)> patch;
        const char* message;
    };
    const std::size_t r6 = RecordAt(6);
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); },
         "it is 0 bytes long, a user data file is exactly 18905 bytes"},
        {"short", [](std::string& b) { b.resize(18904); }, "it is 18904 bytes long"},
        {"long", [](std::string& b) { b += '\0'; }, "it is 18906 bytes long"},
        {"signature", [](std::string& b) { b[3] = 'B'; }, "does not start with \"DATA\""},
        {"config 0", [](std::string& b) { b[4] = 0; },
         "its configuration byte is 0, not a node type from 1 to 5"},
        {"config 6", [](std::string& b) { b[4] = 6; }, "its configuration byte is 6"},
        {"reversed", [](std::string& b) { Put32(b, RecordAt(2) + 8, 10000); },
         "field 2 has reversed limits: minimum 10000 above maximum 9999"},
        {"value",
         [&](std::string& b) {
             Put32(b, r6 + 4, 9999 * 255 + 1);
             Put32(b, r6, 9999 * 255 + 1);
         },
         "field 6 has the maximum 2549746, beyond the widest limits 0 to 2549745"},
        {"value only", [&](std::string& b) { Put32(b, r6, 9999 * 255 + 1); },
         "field 6 has the value 2549746, beyond the widest limits 0 to 2549745"},
        {"negative", [](std::string& b) { Put32(b, RecordAt(48), 0xFFFFFFFFu); },
         "field 48 has the value -1, beyond the widest limits 0 to 999999"},
        {"default", [](std::string& b) { Put32(b, RecordAt(2) + 12, 10000); },
         "field 2 has the default 10000"},
        {"oldval", [](std::string& b) { Put32(b, RecordAt(141) + 16, 1); },
         "field 141 has the previous value 1"},
        {"yes/no", [](std::string& b) { Put32(b, RecordAt(125), 2); },
         "field 125 has the value 2, beyond the widest limits 0 to 1"},
        {"hostdata", [](std::string& b) { Put16(b, RecordAt(48) + 34, 2); },
         "field 48 has the host data flag 2, not 0 or 1"},
        {"id", [](std::string& b) { Put16(b, RecordAt(48) + 30, 549); },
         "field 48 has the spin button identifier 549, the program's is 548"},
        {"dlg", [](std::string& b) { Put16(b, RecordAt(48) + 32, 12000); },
         "field 48 has the owning dialog 12000, the program's is 11000"},
        {"stype", [](std::string& b) { Put16(b, RecordAt(48) + 28, 1); },
         "field 48 has the storage type 1, the program's is 2"},
        // Storage figures shown as stored (IOBUF size has no calculation of its own).
        {"nan", [](std::string& b) { PutDouble(b, RecordAt(17) + 20, std::nan("")); },
         "field 17 has the storage figure NaN, not a finite number"},
        {"infinity", [](std::string& b) { PutDouble(b, RecordAt(48) + 20, HUGE_VAL); },
         "field 48 has the storage figure +infinity, not a finite number"},
        {"minus infinity", [](std::string& b) { PutDouble(b, RecordAt(149) + 20, -HUGE_VAL); },
         "field 149 has the storage figure -infinity, not a finite number"},
        {"equation", [](std::string& b) { std::memset(&b[RecordAt(2) + 36], 'E', 90); },
         "the equation text of field 2 has no terminator within its 90 bytes"},
        {"unused equation", [](std::string& b) { std::memset(&b[RecordAt(0) + 36], 'E', 90); },
         "the equation text of field 0 has no terminator"},
    };
    test::ScratchDir dir;
    for (const Case& c : cases) {
        std::string bytes = good;
        c.patch(bytes);
        const std::string path = dir / "refused.dat";
        WriteFileBytes(path, bytes);
        Estimate e = test::StartedEstimate(NodeType::NetworkNode);
        SetValues(e, {{2, 77}});
        e.RecalculateAll();
        const Estimate before = e;
        const FileResult r = LoadUserData(path, e);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.message.rfind(path + ": ", 0), 0u) << r.message;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.name << ": " << r.message;
        ExpectSameRecords(e, before);
        EXPECT_EQ(e.totalcommon, before.totalcommon);
    }
    // The widest limits themselves pass: MAXBFRU TOLVs up to 255 x 9999.
    std::string edge = good;
    Put32(edge, r6 + 4, 9999 * 255);
    Put32(edge, r6, 9999 * 255);
    WriteFileBytes(dir / "edge.dat", edge);
    UserData data;
    EXPECT_TRUE(ReadUserDataFile(dir / "edge.dat", data).ok);

    // Files that are not user data at all.
    for (const char* f : {"host_data/three_tokens.txt", "user_data/short.dat", "user_data/missing.dat"}) {
        EXPECT_FALSE(ReadUserDataFile(Fixture(f), data).ok) << f;
    }
}

TEST(UserData, WritingReplacesTheTargetOnlyWhenComplete) {
    test::ScratchDir dir;
    const Estimate e = SubareaEstimate();
    // No such folder.
    FileResult r = WriteUserDataFile(dir / "no/such/dir/e.dat", e);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("e.dat: cannot be created: No such file or directory"), std::string::npos)
        << r.message;
    // A folder cannot be replaced by the file; it stays, and no temporary file is left.
    std::filesystem::create_directory(dir / "target");
    WriteFileBytes(dir / "target/keep", "kept");
    r = WriteUserDataFile(dir / "target", e);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("target: cannot be replaced: "), std::string::npos) << r.message;
    EXPECT_EQ(ReadFileBytes(dir / "target/keep"), "kept");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    // An old file is replaced as a whole and keeps its permissions; a link keeps pointing
    // at the file it named.
    WriteFileBytes(dir / "old.dat", "old contents");
    ::chmod((dir / "old.dat").c_str(), 0640);
    std::filesystem::create_symlink(dir / "old.dat", dir / "link.dat");
    ASSERT_TRUE(WriteUserDataFile(dir / "link.dat", e).ok);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.dat"));
    EXPECT_EQ(ReadFileBytes(dir / "old.dat").size(), 18905u);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "old.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A FIFO, a device or a folder is refused at once with the reason: never read endlessly,
// never waited on.
TEST(UserData, ReadingRefusesWhatIsNoRegularFile) {
    test::ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {dir / "fifo", ": cannot be read: it is a FIFO (named pipe), not a regular file"},
        {"/dev/zero", ": cannot be read: it is a character device, not a regular file"},
        {dir.path(), ": read error: Is a directory"},
    };
    for (const Case& c : cases) {
        UserData data;
        const FileResult r = ReadUserDataFile(c.path, data);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.message, c.path + c.message);
        // Nor is such a name taken for host data that saving would overwrite.
        EXPECT_FALSE(IsHostDataFile(c.path)) << c.path;
    }
}

// A capture is known as the host data reader knows it: by the first header line that has
// tokens being the message expected in its place, whatever blanks come before it. A file
// whose start has a capture's first message stays known as one even when a later header line
// is damaged, so that saving over it still asks.
TEST(UserData, HostDataFilesAreRecognised) {
    EXPECT_TRUE(IsHostDataFile(Fixture("host_data/three_tokens.txt")));
    EXPECT_FALSE(IsHostDataFile(Fixture("user_data/subarea.dat")));
    EXPECT_FALSE(IsHostDataFile(Fixture("host_data/missing.txt")));
    const std::string header = "IST097I DISPLAY\nIST350I DISPLAY TYPE\nIST1345I\nIST1227I 2 60\n";
    struct Case {
        std::string bytes;
        bool capture;
    };
    const Case cases[] = {
        {"ISTS01I\n" + header, true},
        {"   ISTS01I\n" + header, true},
        {"\t \r\v\fISTS01I NETVIEW\n" + header, true},
        {"\n \n\t\nIST1345I\nIST1227I 2 60\n", true},  // blank header lines pass over
        {"ISTS01I", true},                             // the whole file, no line end
        {"ISTS01I\nIST097X\n", true},
        {std::string(89, ' ') + "ISTS01I\n" + header, false},  // a second read: line 2
        {"ISTS0\n1I", false},
        {"ISTS01IX\n" + header, false},
        {"DATA ISTS01I\n", false},
        {"\n\n\n\nISTS01I\n", false},  // no header line at all
        {"", false},
    };
    test::ScratchDir dir;
    for (const Case& c : cases) {
        WriteFileBytes(dir / "file", c.bytes);
        EXPECT_EQ(IsHostDataFile(dir / "file"), c.capture) << c.bytes;
        // The reader takes what the check takes, header and all.
        if (c.capture && c.bytes.find("IST1227I") != std::string::npos) {
            HostParse parse;
            EXPECT_TRUE(ReadHostData(dir / "file", parse)) << c.bytes;
        }
    }
}

}  // namespace
}  // namespace kalmir
