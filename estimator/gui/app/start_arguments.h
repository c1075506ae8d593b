#pragma once
// The command line of `kalmir`: at most one file to open at start-up, --help and --version. The
// toolkit takes its own options out of the command line first; what is left comes here.

#include <string>
#include <vector>

namespace kalmir::gui {

struct StartArguments {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::string file;   // the file to open at start-up; empty for none
    std::string error;  // for UsageError: what is wrong, in one line
};

// The arguments after the program's name.
StartArguments ParseStartArguments(const std::vector<std::string>& args);

// The arguments with the toolkit's own options (-style fusion, -reverse, -platform xcb ...)
// and their values taken out, as the toolkit takes them when it starts: for reading the
// command line where the toolkit cannot start, with no display to start on.
std::vector<std::string> WithoutToolkitOptions(const std::vector<std::string>& args);

// What the arguments ask to be told instead of a run: Help for -h or --help, Version for
// --version, whichever comes first before any "--"; Run when neither is there. Answered
// before the toolkit starts, so that neither needs a display.
StartArguments::Action InformationAsked(const std::vector<std::string>& args);

// Whether InformationAsked gives Help.
bool AsksForHelp(const std::vector<std::string>& args);

}  // namespace kalmir::gui
