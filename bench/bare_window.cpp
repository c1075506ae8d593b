// The anchor of the start-up benchmark: a bare Qt Widgets main window, built with the same Qt
// and flags as the desktop program, that does nothing but show itself.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(640, 400);
    window.show();
    return app.exec();
}
