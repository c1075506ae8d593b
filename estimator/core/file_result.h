#pragma once
// The outcome of reading or writing a file.

#include <string>

namespace kalmir {

// `ok`, or the reason it failed: `message` names the file and the problem, in words fit to
// show the user as they stand.
struct FileResult {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
};

}  // namespace kalmir
