#pragma once
// Everything kalmir-cli writes to standard output and standard error goes through one
// Printer, so that output that cannot be written (a full disk, /dev/full, a closed
// terminal) ends the program with status 1 and a message instead of a silent success.

#include <string>
#include <string_view>

namespace kalmir::cli {

class Printer {
public:
    // Standard output: the result asked for.
    void Out(std::string_view text);
    // Standard error: "kalmir-cli: MESSAGE" and "kalmir-cli: warning: MESSAGE".
    void Error(std::string_view message);
    void Warning(std::string_view message);

    // The exit status: `status`, or 1 when anything could not be written (said on standard
    // error when that still takes it).
    int Finish(int status);

private:
    void Err(std::string_view text);
    int outError_ = 0;  // errno of the first failed write to standard output
    int errError_ = 0;  // the same for standard error
};

}  // namespace kalmir::cli
