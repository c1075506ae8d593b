#include "start_arguments.h"

#include "desktop_texts.h"
#include "format.h"

namespace kalmir::gui {
namespace {

namespace dt = desktop_text;

bool IsHelp(const std::string& a) {
    return a == "-h" || a == "--help";
}

// How a file name is quoted in a message: as given, between single quotes.
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

}  // namespace

bool AsksForHelp(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") return false;
        if (IsHelp(a)) return true;
    }
    return false;
}

StartArguments ParseStartArguments(const std::vector<std::string>& args) {
    StartArguments out;
    std::vector<std::string> files;
    bool options = true;
    for (const std::string& a : args) {
        if (options && a == "--") {
            options = false;
        } else if (options && IsHelp(a)) {
            out.action = StartArguments::Action::Help;
            return out;
        } else if (options && !a.empty() && a[0] == '-') {
            // A lone "-" too: the program reads no estimate from standard input.
            out.action = StartArguments::Action::UsageError;
            out.error = Format(dt::kUnknownOption, a);
            return out;
        } else {
            files.push_back(a);
        }
    }
    if (files.size() > 1) {
        // Refused whole, so that no file is silently left out.
        std::string list;
        for (const std::string& f : files) list += (list.empty() ? "" : ", ") + Quoted(f);
        out.action = StartArguments::Action::UsageError;
        out.error = Format(dt::kSeveralFiles, static_cast<long long>(files.size()), list);
        return out;
    }
    if (files.size() == 1) {
        if (files[0].empty()) {
            out.action = StartArguments::Action::UsageError;
            out.error = std::string(dt::kEmptyFileName);
            return out;
        }
        out.file = files[0];
    }
    return out;
}

}  // namespace kalmir::gui
