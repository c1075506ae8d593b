// kalmir: the desktop storage estimator.

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "gui_texts.h"
#include "program.h"

namespace {

bool HaveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
    if (!HaveDisplay()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(kalmir::gui_text::kNoDisplay.size()),
                     kalmir::gui_text::kNoDisplay.data());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalmir"));
    QApplication::setDesktopFileName(QStringLiteral("kalmir"));
    // The exit is confirmed by the main window; hiding the last task window ends nothing.
    QApplication::setQuitOnLastWindowClosed(false);
    kalmir::gui::Program program;
    if (!program.StartUp()) return 0;
    return app.exec();
}
