#pragma once
// What `kalmir --version` and `kalmir-cli --version` print on standard output: the
// program's name and the version of the build (kVersion).

#include <string_view>

namespace kalmir::version_text {

inline constexpr std::string_view kDesktopVersion = "kalmir %s\n";
inline constexpr std::string_view kCliVersion = "kalmir-cli %s\n";
inline constexpr std::string_view kVersionHelp = "Print the version and exit";

}  // namespace kalmir::version_text
