// Every seed and every kept input of the fuzz targets, run through the targets' bodies in
// the normal test build (and so under the sanitizer configuration as well).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_targets.h"

namespace kalmir {
namespace {

// Collects the regular files directly in each folder, without descending into subfolders, and
// leaves out .md files. A folder that does not exist is skipped without an error, so callers must
// check the count themselves. The order within a folder is unspecified.
std::vector<std::string> Inputs(std::initializer_list<const char*> folders) {
    std::vector<std::string> out;
    for (const char* f : folders) {
        const std::filesystem::path dir = std::filesystem::path(KALMIR_FIXTURES) / f;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().extension() != ".md")
                out.push_back(entry.path().string());
    }
    return out;
}

// Binary mode keeps line ends and control bytes as they are on disk. A file that cannot be opened
// gives an empty string, not a failure.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzRegression, HostDataInputs) {
    const auto inputs = Inputs({"host_data", "fuzz/kmparser_fuzz"});
    // Without this floor, a wrong fixture path would give an empty list and the test would pass
    // having run nothing.
    EXPECT_GE(inputs.size(), 9u);
    for (const auto& f : inputs) {
        // Adds the file's path to any failure reported while this input runs.
        SCOPED_TRACE(f);
        const std::string b = Bytes(f);
        fuzz::HostDataInput(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    }
}

TEST(FuzzRegression, UserDataInputs) {
    const auto inputs = Inputs({"user_data", "fuzz/user_data_fuzz"});
    EXPECT_GE(inputs.size(), 2u);
    for (const auto& f : inputs) {
        SCOPED_TRACE(f);
        const std::string b = Bytes(f);
        fuzz::UserDataInput(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    }
}

TEST(FuzzRegression, EstimateJsonInputs) {
    const auto inputs = Inputs({"estimate_json", "fuzz/estimate_json_fuzz"});
    EXPECT_GE(inputs.size(), 2u);
    for (const auto& f : inputs) {
        SCOPED_TRACE(f);
        const std::string b = Bytes(f);
        fuzz::EstimateJsonInput(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    }
}

TEST(FuzzRegression, FileReaderInputs) {
    const auto inputs = Inputs({"host_data", "user_data", "fuzz/file_readers_fuzz"});
    // The readers take the host data and user data seeds again, besides their own kept inputs,
    // hence the higher floor.
    EXPECT_GE(inputs.size(), 11u);
    for (const auto& f : inputs) {
        SCOPED_TRACE(f);
        const std::string b = Bytes(f);
        // The string owns the bytes, so the pointer is valid only until this iteration ends.
        fuzz::FileReadersInput(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
    }
}

}  // namespace
}  // namespace kalmir
