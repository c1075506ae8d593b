#pragma once
// The seal at the end of the help library KALMIR.hlp. The help build packs the pages into a
// resource file and then appends 24 bytes:
//
//   "KHLPSEAL"   8 bytes
//   version      4 bytes, little-endian: 1
//   size         8 bytes, little-endian: the length of the resource file before the seal
//   checksum     4 bytes, little-endian: CRC-32 (the one of zlib and PNG) of every byte of
//                the file before it, the resource file and the seal's first 20 bytes
//
// The program registers the library only when its seal is there and both its size and its
// checksum match, so a library that was cut short, grew, or had any of its bytes changed is
// refused as damaged instead of being handed to the resource reader.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kalmir::help {

inline constexpr std::size_t kSealSize = 24;

// CRC-32 of `bytes`, continued from `crc` (0 to start).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// The resource file `library` with its seal appended.
std::vector<std::uint8_t> Sealed(std::span<const std::uint8_t> library);

struct SealCheck {
    enum class Problem { None, NoSeal, WrongSize, WrongChecksum };
    Problem problem = Problem::None;
    std::uint64_t sealedSize = 0;  // the file size the seal records (with WrongSize)
    std::size_t librarySize = 0;   // the resource file's length, when the seal holds
};
SealCheck CheckSeal(std::span<const std::uint8_t> file);

}  // namespace kalmir::help
