// kalmir: the desktop storage estimator.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "app/start_arguments.h"
#include "desktop_texts.h"
#include "files/file_name.h"
#include "format.h"
#include "gui_texts.h"
#include "version.h"
#include "version_texts.h"

namespace {

constexpr int kExitUnusable = 1, kExitUsage = 2;

bool HaveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

void PrintLine(std::FILE* to, std::string_view text) {
    std::fprintf(to, "%.*s\n", static_cast<int>(text.size()), text.data());
}

std::vector<std::string> Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

int UsageError(const kalmir::gui::StartArguments& args) {
    namespace dt = kalmir::desktop_text;
    PrintLine(stderr, kalmir::Format(dt::kUsageError, args.error));
    PrintLine(stderr, dt::kUsageHint);
    return kExitUsage;
}

int PrintOut(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : kExitUnusable;
}

int PrintHelp() {
    return PrintOut(kalmir::desktop_text::kUsageHelp);
}

int PrintVersion() {
    return PrintOut(kalmir::Format(kalmir::version_text::kDesktopVersion, kalmir::kVersion));
}

}  // namespace

int main(int argc, char** argv) {
    using Action = kalmir::gui::StartArguments::Action;
    // The help and the version need no display.
    switch (kalmir::gui::InformationAsked(Arguments(argc, argv))) {
        case Action::Help: return PrintHelp();
        case Action::Version: return PrintVersion();
        default: break;
    }
    if (!HaveDisplay()) {
        // A command line that is wrong says so first, as it does with a display.
        const kalmir::gui::StartArguments args =
            kalmir::gui::ParseStartArguments(kalmir::gui::WithoutToolkitOptions(Arguments(argc, argv)));
        if (args.action == Action::UsageError) return UsageError(args);
        PrintLine(stderr, kalmir::gui_text::kNoDisplay);
        return kExitUnusable;
    }
    // The toolkit takes its own options (-platform, -style ...) out of argc and argv.
    QApplication app(argc, argv);
    const kalmir::gui::StartArguments args = kalmir::gui::ParseStartArguments(Arguments(argc, argv));
    if (args.action == Action::Help) return PrintHelp();
    if (args.action == Action::Version) return PrintVersion();
    if (args.action == Action::UsageError) return UsageError(args);
    QApplication::setApplicationName(QStringLiteral("kalmir"));
    QApplication::setDesktopFileName(QStringLiteral("kalmir"));
    // The exit is confirmed by the main window; hiding the last task window ends nothing.
    QApplication::setQuitOnLastWindowClosed(false);
    kalmir::gui::Program program;
    // The name as the file manager or the shell gave it (its bytes, UTF-8 or not), made
    // absolute, so that the file stays the same one whatever the program later does with its
    // folders.
    const QString file = args.file.empty() ? QString() : kalmir::gui::AbsoluteFileName(args.file);
    if (!program.StartUp(file)) return 0;
    return app.exec();
}
