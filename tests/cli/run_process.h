#pragma once

#include <string>
#include <vector>

namespace kalmir::test {

struct ProcessResult {
    int status = -1;  // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `args`, with extra environment assignments ("NAME=value"), standard
// input from /dev/null, and collects its output.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {});

}  // namespace kalmir::test
