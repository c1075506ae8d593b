#pragma once
// How a data file begins, to tell a user data file from a host data capture before either
// is read in full.

#include <optional>
#include <string>
#include <string_view>

namespace kalmir {

// Whether the file's first line begins with `prefix` (never reading past the first line
// end). Empty when the file cannot be opened; the reason is then in *error (an errno value).
std::optional<bool> FirstLineBeginsWith(const std::string& path, std::string_view prefix, int* error = nullptr);

}  // namespace kalmir
