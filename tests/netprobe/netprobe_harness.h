// Running netprobe the way a user would, in each of the four ways a console can show it,
// and reading the expected outputs kept under tests/fixtures/netprobe/expected.
//
// Expected files are written for a UTF-8 console with colour, with "\e" standing for
// the escape character. The other forms are made from them: colour off drops every
// escape sequence, code page 437 replaces each box character by its byte.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "run_process.h"

namespace netprobe_test {

using kalmir::test::ProcessResult;

struct ConsoleForm {
    const char* name;
    std::vector<std::string> environment;  // locale and colour variables
    bool utf8;
    bool colour;
};

const std::vector<ConsoleForm>& console_forms();
void PrintTo(const ConsoleForm& form, std::ostream* os);

// A private folder under the test's temporary folder for the files of one test, removed
// with what it holds; other runs of the same test at the same time have their own.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string fixture_path(const std::string& relative);
std::string read_file(const std::string& path);

// The expected file rendered for `form`; each "@KEY@" in `substitutions` (pairs of key
// and value) is replaced first.
std::string expected_output(const std::string& name, const ConsoleForm& form,
                            const std::vector<std::pair<std::string, std::string>>& substitutions = {});

struct NetprobeRun {
    std::vector<std::string> args;
    std::string library_dir = LANBIOS_DIR;
    std::string config = fixture_path("adapters.conf");
    std::vector<std::string> extra_environment;
    // When set, netprobe is started by this /bin/sh command line, in which "$0" "$@" is
    // netprobe with its arguments (to give it an odd standard output).
    std::string shell;
};

ProcessResult run_netprobe(const NetprobeRun& run, const ConsoleForm& form);

}  // namespace netprobe_test
