// The anchor of the start-up benchmark: a bare Qt Widgets main window, built with the same Qt
// and flags as the desktop program, that does nothing but show itself. With --text it shows
// one line of text as well, so that it also starts the font machinery (fontconfig, FreeType,
// HarfBuzz) that any window with text needs.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstring>

int main(int argc, char** argv) {
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    if (text) window.setCentralWidget(new QLabel(QStringLiteral("One line of text"), &window));
    window.resize(640, 400);
    window.show();
    return app.exec();
}
