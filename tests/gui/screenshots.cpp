// Saves a picture of every window of the program, for looking at them and for the README:
//   kalmir_screenshots OUTDIR
// Runs on any Qt platform (offscreen by default).

#include <QApplication>
#include <QDir>
#include <QTest>

#include "chart_dialog.h"
#include "config_dialog.h"
#include "export_pdf_dialog.h"
#include "gui_fixture.h"
#include "main_window.h"
#include "task_window.h"

using namespace kalmir::gui;

namespace {

void Save(QWidget* w, const QString& dir, const QString& name) {
    QApplication::processEvents();
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(dir);
    test::PinFont();

    {
        ConfigDlgProc config(MeasureFont(QApplication::font()), [] { return false; });
        config.show();
        Save(&config, dir, QStringLiteral("config-dialog"));
    }
    {
        ExportPdfDialog exportPdf(nullptr);
        exportPdf.show();
        Save(&exportPdf, dir, QStringLiteral("export-pdf-dialog"));
    }
    for (int config : {2, 3, 1}) {
        auto s = test::Start(config);
        if (!s) return 1;
        Program& p = *s->program;
        if (config == 2) Save(p.mainWindow(), dir, QStringLiteral("main-window"));
        for (int task = 0; task < 5; ++task) {
            TaskWindow* w = p.OpenTask(task);
            if (!w) continue;
            Save(w, dir, QStringLiteral("task-%1-%2").arg(config).arg(w->objectName()));
        }
        if (config == 2) {
            p.ProcessMenuItem(10033);
            Save(p.breakdownWindow(), dir, QStringLiteral("breakdown"));
        }
    }
    return 0;
}
