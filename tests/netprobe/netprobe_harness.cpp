/*
 * Runs netprobe as a child process and works out the text it should print, for each kind of
 * console. A console form ties the two sides together: its environment goes to the child, while
 * its two flags decide how a fixture is turned into the expected output. A test comparing output
 * has to pass the same form to both. Scratch folders give tests a place for files that disappears
 * with the object.
 */
#include "netprobe_harness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace netprobe_test {

// The two flags are UTF-8 and colour, in that order. Tests pick entries by position, such as at(1)
// for UTF-8 without colour, so reordering the list changes what they run.
const std::vector<ConsoleForm>& console_forms() {
    static const std::vector<ConsoleForm> forms = {
        {"Utf8Colour", {"LANG=C.UTF-8"}, true, true},
        {"Utf8NoColour", {"LC_ALL=C.UTF-8", "NO_COLOR=1"}, true, false},
        {"Cp437Colour", {"LC_ALL=C"}, false, true},
        {"Cp437NoColour", {"LANG=C", "NO_COLOR=yes"}, false, false},
    };
    return forms;
}

void PrintTo(const ConsoleForm& form, std::ostream* os) {
    *os << form.name;
}

ScratchFolder::ScratchFolder() {
    std::string name = testing::TempDir() + "netprobe-test-XXXXXX";
    // mkdtemp overwrites the X characters in place, so the string holds the real folder name only
    // after this call.
    if (::mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("mkdtemp " + name + ": " + std::strerror(errno));
    }
    path_ = name;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The overload taking an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string fixture_path(const std::string& relative) {
    return std::string(NETPROBE_FIXTURES) + "/" + relative;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not expanded again. The searched text must not be empty, as it would match everywhere.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

// Fixtures are written in UTF-8; each box-drawing character here maps to its single byte in code
// page 437.
const std::vector<std::pair<std::string, std::string>> kCp437 = {
    {"╔", "\xC9"}, {"═", "\xCD"}, {"╗", "\xBB"}, {"║", "\xBA"}, {"╠", "\xCC"}, {"╣", "\xB9"},
    {"╚", "\xC8"}, {"╝", "\xBC"}, {"─", "\xC4"}, {"┬", "\xC2"}, {"└", "\xC0"}, {"┘", "\xD9"},
};

}  // namespace

// Placeholders such as @key@ are filled first, so inserted values also go through the colour and
// character steps below.
std::string expected_output(const std::string& name, const ConsoleForm& form,
                            const std::vector<std::pair<std::string, std::string>>& substitutions) {
    std::string text = read_file(fixture_path("expected/" + name));
    for (const auto& [key, value] : substitutions) {
        replace_all(text, "@" + key + "@", value);
    }
    if (form.colour) {
        replace_all(text, "\\e", "\x1b");
    } else {
        // Fixtures spell the escape character as a backslash and an e. Without colour the whole
        // sequence goes: "\e[1;31mOK\e[0m" becomes "OK".
        text = std::regex_replace(text, std::regex(R"(\\e\[[0-9;]*m)"), "");
    }
    if (!form.utf8) {
        for (const auto& [glyph, byte] : kCp437) {
            replace_all(text, glyph, byte);
        }
    }
    return text;
}

ProcessResult run_netprobe(const NetprobeRun& run, const ConsoleForm& form) {
    std::vector<std::string> environment = form.environment;
    environment.push_back("LD_LIBRARY_PATH=" + run.library_dir);
    environment.push_back("LANBIOS_CONFIG=" + run.config);
    environment.insert(environment.end(), run.extra_environment.begin(), run.extra_environment.end());
    // Sanitizer builds keep their settings in the child.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) {
            environment.push_back(std::string(name) + "=" + value);
        }
    }
    if (run.shell.empty()) {
        return kalmir::test::RunProcessWithEnvironment(NETPROBE_EXE, run.args, environment);
    }
    // After -c and the script, the shell takes the next argument as $0 and the rest as $1 onwards,
    // so a script can start netprobe with "$0" "$@" and add its own redirections.
    std::vector<std::string> shell_args = {"-c", run.shell, NETPROBE_EXE};
    shell_args.insert(shell_args.end(), run.args.begin(), run.args.end());
    return kalmir::test::RunProcessWithEnvironment("/bin/sh", shell_args, environment);
}

}  // namespace netprobe_test
