// The seal of the help library: what the help build appends and what the program checks
// before it registers the library.

#include <gtest/gtest.h>

#include <string_view>

#include "library_seal.h"

using kalmir::help::CheckSeal;
using kalmir::help::Crc32;
using kalmir::help::kSealSize;
using kalmir::help::Sealed;
using Problem = kalmir::help::SealCheck::Problem;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) {
    // Each character becomes one byte, without a terminating NUL, so a literal has just the length
    // it shows.
    return {s.begin(), s.end()};
}

}  // namespace

TEST(HelpSeal, TheChecksumIsTheCommonCrc32) {
    EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
    // The second argument is the checksum of the bytes before, so a file summed in pieces gives
    // the same result as in one call.
    EXPECT_EQ(Crc32(Bytes("6789"), Crc32(Bytes("12345"))), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
}

TEST(HelpSeal, ASealedLibraryHoldsAndEveryDamageIsFound) {
    std::vector<std::uint8_t> library(5000);
    // The cast keeps the low eight bits, so the pattern repeats every 256 bytes: 3, 10, 17 and so
    // on, with neighbours always different.
    for (std::size_t i = 0; i < library.size(); ++i) library[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const std::vector<std::uint8_t> sealed = Sealed(library);
    // Must hold before going on: the comparison and the flips below index into the seal without a
    // bounds check.
    ASSERT_EQ(sealed.size(), library.size() + kSealSize);
    const kalmir::help::SealCheck sound = CheckSeal(sealed);
    EXPECT_EQ(sound.problem, Problem::None);
    EXPECT_EQ(sound.librarySize, library.size());
    EXPECT_TRUE(std::equal(library.begin(), library.end(), sealed.begin()));

    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        Problem problem;
    };
    // Works on a copy, so each case has exactly one changed bit and the sealed bytes stay intact
    // for the next.
    auto flipped = [&sealed](std::size_t at) {
        std::vector<std::uint8_t> f = sealed;
        f[at] ^= 0x01;
        return f;
    };
    std::vector<std::uint8_t> middleGone = sealed;
    // Bytes 100 to 199 go, leaving 4900 before an intact seal that still records 5000.
    middleGone.erase(middleGone.begin() + 100, middleGone.begin() + 200);
    std::vector<std::uint8_t> grown = sealed;
    // One byte more moves the seal away from the end, where it is looked for.
    grown.push_back(0);
    const Case cases[] = {
        {"empty", {}, Problem::NoSeal},
        {"shorter than a seal", Bytes("KHLPSEAL"), Problem::NoSeal},
        {"no seal at all", library, Problem::NoSeal},
        {"cut short", {sealed.begin(), sealed.end() - 1}, Problem::NoSeal},
        {"grown", grown, Problem::NoSeal},
        {"a part of the middle gone", middleGone, Problem::WrongSize},
        {"first byte", flipped(0), Problem::WrongChecksum},
        {"a byte in the middle", flipped(2500), Problem::WrongChecksum},
        {"last byte of the library", flipped(library.size() - 1), Problem::WrongChecksum},
        {"the seal's name", flipped(library.size()), Problem::NoSeal},
        {"the seal's version", flipped(library.size() + 8), Problem::NoSeal},
        {"the seal's size", flipped(library.size() + 12), Problem::WrongSize},
        {"the seal's checksum", flipped(sealed.size() - 1), Problem::WrongChecksum},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckSeal(c.file).problem, c.problem) << c.name;
}
