// Saves a picture of every window of the program, for looking at them and for the README:
//   kalmir_screenshots OUTDIR [PANEL...]
// Each PANEL named (a help panel identifier) is saved as help-PANEL.png besides.
// Runs on any Qt platform (offscreen by default).

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "files/export_pdf_dialog.h"
#include "files/file_commands.h"
#include "gui_fixture.h"
#include "help/help_system.h"
#include "help/help_window.h"
#include "menu_ids.h"
#include "planning/chart_dialog.h"
#include "planning/storage_chart.h"
#include "planning/what_if.h"
#include "tasks/config_dialog.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir::gui;
using kalmir::NodeType;

namespace {

void Save(QWidget* w, const QString& dir, const QString& name) {
    QApplication::processEvents();
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absolutePath();
    QDir().mkpath(dir);
    test::PinFont();
    // The file dialogs start in the working folder: one with a few estimates and a capture.
    QTemporaryDir files(QDir::tempPath() + QStringLiteral("/k-XXXXXX"));
    const QString folder = files.filePath(QStringLiteral("estimates"));
    QDir().mkpath(folder);
    for (const char* name : {"branch-en.dat", "central-icn.dat"}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray("DATA").leftJustified(18905, '\0'));
    }
    QFile capture(folder + QStringLiteral("/capture-2024-03.txt"));
    if (capture.open(QIODevice::WriteOnly)) capture.write(QByteArray("ISTS01I\n").repeated(4000));
    QDir::setCurrent(folder);

    {
        ConfigDlgProc config(MeasureFont(QApplication::font()), [] { return false; });
        config.show();
        Save(&config, dir, QStringLiteral("config-dialog"));
    }
    for (NodeType config : {NodeType::NetworkNode, NodeType::Subarea, NodeType::EndNode}) {
        auto s = test::Start(config);
        if (!s) return 1;
        Program& p = *s->program;
        if (config == NodeType::NetworkNode) {
            Save(p.windows().mainWindow(), dir, QStringLiteral("main-window"));
            ExportPdfDialog exportPdf(p, p.windows().mainWindow());
            exportPdf.show();
            Save(&exportPdf, dir, QStringLiteral("export-pdf-dialog"));
        }
        for (int task = 0; task < 5; ++task) {
            TaskWindow* w = p.commands().OpenTask(task);
            if (!w) continue;
            Save(w, dir, QStringLiteral("task-%1-%2").arg(kalmir::CodeOf(config)).arg(w->objectName()));
            // The whole dialog, also where the window shows part of it and scrolls.
            Save(w->dialog(), dir,
                 QStringLiteral("dialog-%1-%2").arg(kalmir::CodeOf(config)).arg(w->windowLayout().dialog));
        }
        if (config == NodeType::NetworkNode) {
            p.commands().ProcessMenuItem(kalmir::IDM_BREAKDOWN);
            Save(p.windows().breakdownWindow(), dir, QStringLiteral("breakdown"));

            // Capacity planning, on an estimate with some resources in it.
            TaskWindow* major = p.commands().OpenTask(0);
            major->dialog()->Spin(48)->setCurrentValue(400);
            major->dialog()->Spin(50)->setCurrentValue(6000);
            p.commands().OpenTask(3)->dialog()->Spin(62)->setCurrentValue(2500);
            p.commands().ProcessMenuItem(kalmir::IDM_STORAGE_CHART);
            StorageChartWindow* chart = p.windows().storageChartWindow();
            chart->byTask()->setFocus();
            chart->byTask()->ChooseSegment(1, 4);
            Save(chart, dir, QStringLiteral("storage-chart"));
            chart->views()->setCurrentIndex(1);
            Save(chart, dir, QStringLiteral("storage-chart-16mb"));
            chart->views()->setCurrentIndex(2);
            chart->byField()->setFocus();
            chart->byField()->ChooseSegment(1, 0);
            Save(chart, dir, QStringLiteral("storage-chart-fields"));
            p.commands().ProcessMenuItem(kalmir::IDM_WHAT_IF);
            WhatIfWindow* whatIf = p.windows().whatIfWindow();
            whatIf->fieldBox()->setCurrentIndex(whatIf->fieldBox()->findData(48));
            whatIf->fromBox()->setValue(0);
            whatIf->toBox()->setValue(2000);
            whatIf->stepBox()->setValue(50);
            whatIf->taskCheck()->setChecked(true);
            whatIf->taskBox()->setCurrentIndex(0);
            whatIf->Run();
            Save(whatIf, dir, QStringLiteral("what-if"));
            // Activated PUs beyond the Defined PUs: the values not used as asked are marked.
            whatIf->fieldBox()->setCurrentIndex(whatIf->fieldBox()->findData(49));
            whatIf->fromBox()->setValue(0);
            whatIf->toBox()->setValue(1000);
            whatIf->stepBox()->setValue(20);
            whatIf->taskCheck()->setChecked(false);
            whatIf->Run();
            Save(whatIf, dir, QStringLiteral("what-if-moved"));
            // Defined PUs within a budget of private storage: the most that fits is marked.
            whatIf->fieldBox()->setCurrentIndex(whatIf->fieldBox()->findData(48));
            whatIf->fromBox()->setValue(0);
            whatIf->toBox()->setValue(4000);
            whatIf->stepBox()->setValue(100);
            whatIf->budgetKindBox()->setCurrentIndex(1);
            whatIf->budgetBox()->setValue(9.5);
            whatIf->Run();
            Save(whatIf, dir, QStringLiteral("what-if-budget"));

            // The help window with the panel of a field, as F1 on DIRSIZE shows it.
            p.help().SetActiveWindow(16000, 640);
            p.help().Context();
            if (HelpSystem* h = p.helpSystem(); h && h->window()) {
                h->window()->resize(960, 640);
                Save(h->window(), dir, QStringLiteral("help-window"));
                for (int i = 2; i < argc; ++i) {
                    const QString panel = QString::fromLocal8Bit(argv[i]);
                    h->window()->ShowPanel(panel);
                    Save(h->window(), dir, QStringLiteral("help-") + panel);
                }
            }

            // File > Open user data..., in the folder of a few estimates and a capture.
            s->modals.Expect(QStringLiteral("file_dialog"), [dir](QDialog* d) {
                d->resize(640, 340);
                QTest::qWait(200);  // the folder's entries come in from a thread of their own
                if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QStringLiteral("central-icn.dat"));
                Save(d, dir, QStringLiteral("open-dialog"));
                d->reject();
            });
            p.files().OpenUserData();
            if (!s->modals.allSeen())
                qWarning("no file dialog: %s", qPrintable(s->modals.unexpected.join(' ')));
        }
    }
    return 0;
}
