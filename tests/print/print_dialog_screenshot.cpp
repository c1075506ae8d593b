// Saves a picture of the Report Type dialog as the program shows it, for looking at it and
// for the README:
//   kalmir_print_screenshot FILE.png
// Runs on any Qt platform (offscreen by default). The dialog is shown with the printer the
// print service offers (or the warning when it offers none, answered here).

#include <QApplication>
#include <QTimer>

#include "app/main_window.h"
#include "files/print_dialog.h"
#include "gui_fixture.h"
#include "menu_ids.h"

using namespace kalmir::gui;
using kalmir::NodeType;

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("report-type.png");
    test::PinFont();
    auto s = test::Start(NodeType::NetworkNode);
    if (!s) return 1;
    s->boxes.Expect(MBID_OK);
    bool saved = false;
    s->modals.Expect(QStringLiteral("dialog_20000"), [&](QDialog* d) {
        auto* dialog = static_cast<PrintDlgProc*>(d);
        static_cast<QWidget*>(dialog->controls().control(PrintDlgProc::ID_BREAKDOWN))->setFocus();
        QApplication::processEvents();
        saved = d->grab().save(file);
        d->done(PrintDlgProc::kCancelResult);
    });
    s->program->commands().ProcessMenuItem(kalmir::IDM_PRINT);
    return saved ? 0 : 1;
}
