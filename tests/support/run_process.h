#pragma once
// Runs a program as a child process, as a user would from a shell, and collects what it
// wrote and how it ended. Standard input is /dev/null.

#include <string>
#include <vector>

namespace kalmir::test {

struct ProcessResult {
    std::string out;
    std::string err;
    int status = -1;  // exit status; -1 when the child did not exit normally
    int signal = 0;   // the signal that ended it, if one did
};

// With exactly the environment given ("NAME=value" entries).
ProcessResult RunProcessWithEnvironment(const std::string& program, const std::vector<std::string>& args,
                                        const std::vector<std::string>& environment);

// With this process's environment, plus (or replaced by) the assignments in `extra`.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extra = {});

}  // namespace kalmir::test
