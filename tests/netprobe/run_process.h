// Runs a program as a child process with exactly the environment given, and collects
// what it wrote and how it ended.
#pragma once

#include <string>
#include <vector>

namespace netprobe_test {

struct ProcessResult {
    std::string out;
    std::string err;
    int exit_status = -1;  // -1 when the child did not exit normally
    int signal = 0;
};

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment);

}  // namespace netprobe_test
