/*
 * Appends the seal to a resource file and verifies it on a finished library. Both directions share
 * one table-driven checksum and the same little-endian byte order, whatever the machine's own
 * order is. The check works from the end of the file and stops at the first mismatch: marker and
 * version, then size, then checksum.
 */
#include "library_seal.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kalmir::help {
namespace {

constexpr std::string_view kMagic = "KHLPSEAL";
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kChecked = kSealSize - 4;  // the seal's bytes under its checksum

constexpr std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = CrcTable();

void PutLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t GetLittle(std::span<const std::uint8_t> in, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[static_cast<std::size_t>(i)];
    return value;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    // The register is inverted on entry and on exit, so a returned checksum can be passed back as
    // crc to continue over further bytes.
    crc = ~crc;
    for (std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<std::uint8_t> Sealed(std::span<const std::uint8_t> library) {
    std::vector<std::uint8_t> out(library.begin(), library.end());
    out.insert(out.end(), kMagic.begin(), kMagic.end());
    PutLittle(out, kVersion, 4);
    PutLittle(out, library.size(), 8);
    // Crc32 reads out before PutLittle appends to it, so the checksum covers the library and the
    // 20 seal bytes already written.
    PutLittle(out, Crc32(out), 4);
    return out;
}

SealCheck CheckSeal(std::span<const std::uint8_t> file) {
    if (file.size() < kSealSize) return {SealCheck::Problem::NoSeal, 0, 0};
    const std::span<const std::uint8_t> seal = file.subspan(file.size() - kSealSize);
    if (!std::equal(kMagic.begin(), kMagic.end(), seal.begin()) || GetLittle(seal.subspan(8), 4) != kVersion)
        return {SealCheck::Problem::NoSeal, 0, 0};
    const std::uint64_t size = GetLittle(seal.subspan(12), 8);
    if (size != file.size() - kSealSize) return {SealCheck::Problem::WrongSize, size + kSealSize, 0};
    // In a 124-byte file this sums the first 120 bytes and compares the result with the last 4.
    if (Crc32(file.first(file.size() - kSealSize + kChecked)) != GetLittle(seal.subspan(kChecked), 4))
        return {SealCheck::Problem::WrongChecksum, 0, 0};
    return {SealCheck::Problem::None, 0, static_cast<std::size_t>(size)};
}

}  // namespace kalmir::help
