#include "app/start_arguments.h"

#include <string_view>

#include "desktop_texts.h"
#include "format.h"

namespace kalmir::gui {
namespace {

namespace dt = desktop_text;

bool IsHelp(const std::string& a) {
    return a == "-h" || a == "--help";
}

bool IsVersion(const std::string& a) {
    return a == "--version";
}

// How a file name is quoted in a message: as given, between single quotes.
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// The toolkit's documented options (-display and -geometry are those of its X11 platform,
// the one it starts when none is named). It takes them with one dash or two, wherever they
// stand (a "--" ends none of them), and "-style=fusion" as well as "-style fusion" where it
// says so.
struct ToolkitOption {
    std::string_view name;
    bool value;   // the next argument is its value
    bool joined;  // the value may follow an '=' instead
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"platform", true, false},     {"platformpluginpath", true, false}, {"platformtheme", true, false},
    {"plugin", true, false},       {"qmljsdebugger", true, true},       {"qwindowgeometry", true, false},
    {"qwindowicon", true, false},  {"qwindowtitle", true, false},       {"session", true, false},
    {"style", true, true},         {"stylesheet", true, true},          {"reverse", false, false},
    {"widgetcount", false, false}, {"testability", false, false},       {"display", true, false},
    {"geometry", true, false},
};

}  // namespace

std::vector<std::string> WithoutToolkitOptions(const std::vector<std::string>& args) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a.size() < 2 || a[0] != '-' || a == "--") {
            rest.push_back(args[i]);
            continue;
        }
        a.remove_prefix(a[1] == '-' ? 2 : 1);
        const ToolkitOption* taken = nullptr;
        for (const ToolkitOption& o : kToolkitOptions)
            if (a == o.name || (o.joined && a.size() > o.name.size() &&
                                a.substr(0, o.name.size()) == o.name && a[o.name.size()] == '='))
                taken = &o;
        if (!taken) {
            rest.push_back(args[i]);
            continue;
        }
        if (taken->value && a == taken->name && i + 1 < args.size()) ++i;  // its value
    }
    return rest;
}

StartArguments::Action InformationAsked(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") break;
        if (IsHelp(a)) return StartArguments::Action::Help;
        if (IsVersion(a)) return StartArguments::Action::Version;
    }
    return StartArguments::Action::Run;
}

bool AsksForHelp(const std::vector<std::string>& args) {
    return InformationAsked(args) == StartArguments::Action::Help;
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
        } else if (options && IsVersion(a)) {
            out.action = StartArguments::Action::Version;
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
