// The planning answers in the desktop program: the Storage chart's view of the costliest
// fields, the most that fits in What if's budget, and Save as and Open of the estimate as
// JSON text; each held against separate kalmir-cli runs on the saved estimate.

#include <QAbstractBarSeries>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QBarSet>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <nlohmann/json.hpp>

#include "app/main_window.h"
#include "command_fixture.h"
#include "files/file_commands.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "planning/storage_chart.h"
#include "planning/what_if.h"
#include "run_process.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"
#include "user_data_file.h"

using namespace kalmir;
using namespace kalmir::gui;
using nlohmann::json;

namespace {

QBarSet* SetOf(SegmentChart* chart, int part) {
    auto* series = qobject_cast<QAbstractBarSeries*>(chart->chart()->series().value(0));
    return series ? series->barSets().value(part) : nullptr;
}

void Trigger(Program& p, int id) {
    p.windows().mainWindow()->findChild<QAction*>(QStringLiteral("menu_%1").arg(id))->trigger();
}

// kalmir-cli on the estimate as the program holds it, saved to `dir`.
json Cli(const Estimate& e, const QTemporaryDir& dir, std::vector<std::string> args) {
    const std::string file = dir.filePath(QStringLiteral("estimate.dat")).toStdString();
    if (!WriteUserDataFile(file, e)) return {};
    args.insert(args.end(), {"--json", "--user-data", file});
    const auto r = kalmir::test::RunProcess(KALMIR_CLI, args);
    if (r.status > 1) qWarning("kalmir-cli: %s", r.err.c_str());
    return json::parse(r.out);
}

void EditSomeFields(Program& p) {
    TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
    major->dialog()->Spin(48)->setCurrentValue(400);
    major->dialog()->Spin(50)->setCurrentValue(6000);
    p.commands().OpenTask(TASK_DYNAMIC)->dialog()->Spin(62)->setCurrentValue(2500);
}

}  // namespace

class PlanningViewsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { gui::test::PinFont(); }

    void fieldViewShowsTheCostliestFieldsAsRankListsThem_data();
    void fieldViewShowsTheCostliestFieldsAsRankListsThem();
    void fieldViewTellsItsSegmentsToKeyboardAndScreenReader();
    void fieldViewTicksDifferWhenTheFiguresAreSmall();
    void whatIfMarksTheMostThatFits_data();
    void whatIfMarksTheMostThatFits();
    void budgetBoxTellsItsNameValueAndLimits();
    void saveAsOffersBothFormsAndOpenReadsTheJsonForm();
};

void PlanningViewsTest::fieldViewShowsTheCostliestFieldsAsRankListsThem_data() {
    QTest::addColumn<NodeType>("config");
    for (const NodeType type : kNodeTypes) QTest::addRow("node type %d", int{CodeOf(type)}) << type;
}

void PlanningViewsTest::fieldViewShowsTheCostliestFieldsAsRankListsThem() {
    QFETCH(NodeType, config);
    QTemporaryDir dir;
    auto s = gui::test::Start(config);
    Program& p = *s->program;
    Trigger(p, IDM_STORAGE_CHART);
    StorageChartWindow* w = p.windows().storageChartWindow();
    QVERIFY(w);
    QCOMPARE(w->views()->count(), 3);
    SegmentChart* fields = w->byField();
    QBarSet* const common = SetOf(fields, 0);

    // It follows the edits, as the other views do.
    EditSomeFields(p);
    QCoreApplication::processEvents();
    QCOMPARE(SetOf(fields, 0), common);
    const json rank = Cli(p.estimate(), dir, {"rank", "--top", "10"});
    QCOMPARE(fields->bars().size(), static_cast<qsizetype>(rank["fields"].size()));
    for (int b = 0; b < fields->bars().size(); ++b) {
        const json& row = rank["fields"][static_cast<std::size_t>(b)];
        QVERIFY2(fields->bars()[b].startsWith(QString::number(row["field"].get<int>()) + QLatin1Char(' ')),
                 qPrintable(fields->bars()[b]));
        QCOMPARE(fields->Kilobytes(0, b), row["common"].get<double>());
        QCOMPARE(fields->Kilobytes(1, b), row["private"].get<double>());
    }
    QVERIFY(s->boxes.unexpected.isEmpty());
}

// At a fresh estimate the costliest fields cost a few hundredths of a MB: the scale's
// labels still tell its ticks apart.
void PlanningViewsTest::fieldViewTicksDifferWhenTheFiguresAreSmall() {
    auto s = gui::test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    Trigger(p, IDM_STORAGE_CHART);
    StorageChartWindow* w = p.windows().storageChartWindow();
    w->views()->setCurrentIndex(2);
    const auto axes = w->byField()->chart()->axes(Qt::Vertical);
    QCOMPARE(axes.size(), 1);
    const auto* axis = qobject_cast<const QValueAxis*>(axes.first());
    QVERIFY(axis);
    QVERIFY(axis->max() < 0.5);
    QStringList labels;
    const QByteArray format = axis->labelFormat().toLatin1();
    for (int t = 0; t < axis->tickCount(); ++t)
        labels << QString::asprintf(format.constData(),
                                    axis->min() + t * (axis->max() - axis->min()) / (axis->tickCount() - 1));
    labels.removeDuplicates();
    QCOMPARE(labels.size(), axis->tickCount());
}

void PlanningViewsTest::fieldViewTellsItsSegmentsToKeyboardAndScreenReader() {
    auto s = gui::test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    EditSomeFields(p);
    Trigger(p, IDM_STORAGE_CHART);
    StorageChartWindow* w = p.windows().storageChartWindow();
    w->views()->setCurrentIndex(2);
    SegmentChart* fields = w->byField();
    fields->setFocus();
    QTest::keyClick(fields, Qt::Key_Home);
    QTest::keyClick(fields, Qt::Key_Right);
    QTest::keyClick(fields, Qt::Key_Up);
    QCOMPARE(fields->currentBar(), 1);
    QCOMPARE(fields->currentPart(), 1);
    const QString named = fields->SegmentText(1, 1);
    QVERIFY2(named.startsWith(fields->bars()[1] + QStringLiteral(", Private: ")), qPrintable(named));
    QCOMPARE(w->segmentLine()->text(), named);
    // The description names every field with its figures; the view is named by its title.
    const QString described = fields->accessibleDescription();
    for (const QString& bar : fields->bars())
        QVERIFY2(described.contains(bar + QLatin1Char(':')), qPrintable(bar));
    QCOMPARE(fields->accessibleName(), fields->chart()->title());
}

void PlanningViewsTest::whatIfMarksTheMostThatFits_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("kind");  // common, private, below 16 MB, total
    QTest::addColumn<double>("budget");
    QTest::addColumn<bool>("fits");
    QTest::newRow("defined PUs, private") << NodeType::NetworkNode << 48 << 1 << 9.5 << true;
    QTest::newRow("QIRA LUs, below the line") << NodeType::Subarea << 55 << 2 << 0.5 << true;
    // Beyond the first two million values, and beyond the range shown.
    QTest::newRow("unique destinations, total") << NodeType::InterchangeNode << 100 << 3 << 2000.0 << true;
    // Swept in steps of 100, the 33 values of the field show one point: the most that fits
    // lies beyond the chart.
    QTest::newRow("trace buffers, common") << NodeType::MigrationDataHost << 17 << 0 << 3.3 << true;
    // Even the lowest value breaks the budget (a field of few values: every value is
    // calculated before that is known).
    QTest::newRow("nothing fits") << NodeType::EndNode << 17 << 0 << 0.5 << false;
}

void PlanningViewsTest::whatIfMarksTheMostThatFits() {
    QFETCH(NodeType, config);
    QFETCH(int, field);
    QFETCH(int, kind);
    QFETCH(double, budget);
    QFETCH(bool, fits);
    QTemporaryDir dir;
    auto s = gui::test::Start(config);
    Program& p = *s->program;
    EditSomeFields(p);
    Trigger(p, IDM_WHAT_IF);
    WhatIfWindow* w = p.windows().whatIfWindow();
    QVERIFY(w);
    w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(field));
    w->fromBox()->setValue(0);
    w->toBox()->setValue(4000);
    w->stepBox()->setValue(100);
    QVERIFY(w->Run());
    QVERIFY(!w->budgetLine()->isVisible());
    w->budgetKindBox()->setCurrentIndex(kind);
    w->budgetBox()->setValue(budget);  // runs the sweep again
    QVERIFY(w->budgetLine()->isVisible());

    const char* options[] = {"--max-common", "--max-private", "--max-below16", "--max-total"};
    const json fit = Cli(p.estimate(), dir,
                         {"fit", "--field", std::to_string(field), options[kind], std::to_string(budget)});
    QCOMPARE(fit["fits"].get<bool>(), fits);
    QCOMPARE(w->mostThatFits().has_value(), fits);
    if (!fits) {
        QVERIFY(!w->fitsLine()->isVisible());
        QVERIFY2(w->summary()->text().contains(QStringLiteral("No value from")),
                 qPrintable(w->summary()->text()));
        return;
    }
    const int v = *w->mostThatFits();
    QCOMPARE(v, fit["value"].get<int>());
    // Against separate totals runs: the value fits, the next one does not.
    auto used = [&](int value) {
        const json t =
            Cli(p.estimate(), dir, {"totals", "--set", std::to_string(field) + "=" + std::to_string(value)});
        const double common = t["total"]["common"], priv = t["total"]["private"];
        const double below =
            t["breakdown"]["common_below"].get<double>() + t["breakdown"]["private_below"].get<double>();
        const double amounts[] = {common, priv, below, common + priv};
        return amounts[kind];
    };
    QVERIFY(used(v) <= budget * 1024);
    if (v < fit["max"].get<int>()) {
        QVERIFY(used(v + 1) > budget * 1024);
    }
    const QString summary = w->summary()->text();
    QVERIFY2(summary.contains(QStringLiteral("The most that fits within")) &&
                 summary.contains(QStringLiteral(" is %1 ").arg(v)),
             qPrintable(summary));
    // The mark is on the chart where the value lies in the range shown; the summary says
    // when it lies beyond it.
    if (v >= w->xAxis()->min() && v <= w->xAxis()->max()) {
        QVERIFY(w->fitsLine()->isVisible());
        QCOMPARE(w->fitsLine()->at(0).x(), double(v));
        QCOMPARE(w->fitsLine()->name(), QStringLiteral("Most that fits: %1").arg(v));
    } else {
        QVERIFY(!w->fitsLine()->isVisible());
        QVERIFY(summary.contains(QStringLiteral("outside the range shown")));
    }
    // No budget: no mark.
    w->budgetBox()->setValue(0);
    QVERIFY(!w->budgetLine()->isVisible() && !w->fitsLine()->isVisible());
    QVERIFY(!w->mostThatFits());
}

void PlanningViewsTest::budgetBoxTellsItsNameValueAndLimits() {
    auto s = gui::test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    Trigger(p, IDM_WHAT_IF);
    WhatIfWindow* w = p.windows().whatIfWindow();
    w->budgetBox()->setValue(12.5);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(w->budgetBox());
    QVERIFY(box);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Budget (MB):"));
    QAccessibleValueInterface* value = box->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toDouble(), 12.5);
    QCOMPARE(value->minimumValue().toDouble(), 0.0);
    QCOMPARE(value->maximumValue().toDouble(), 2097152.0);
    QAccessibleInterface* kind = QAccessible::queryAccessibleInterface(w->budgetKindBox());
    // A list is labelled by its label (on Linux its name is the entry chosen, its value).
    w->budgetKindBox()->setCurrentIndex(3);
    QCOMPARE(kind->text(QAccessible::Value), QStringLiteral("Total storage"));
    bool labelled = false;
    for (const auto& [label, relation] : kind->relations(QAccessible::Label))
        labelled = labelled || label->text(QAccessible::Name) == QStringLiteral("Budget of:");
    QVERIFY(labelled);
    // From the keyboard: the label's mnemonic takes the focus to the box.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_B, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), w->budgetBox());
}

void PlanningViewsTest::saveAsOffersBothFormsAndOpenReadsTheJsonForm() {
    QTemporaryDir dir;
    gui::test::ScriptedChooser chooser;
    {
        auto s = gui::test::Start(NodeType::NetworkNode);
        Program& p = *s->program;
        EditSomeFields(p);
        // The JSON form chosen, the name without an extension: it gets .kalmir.json.
        chooser.Expect(dir.filePath(QStringLiteral("plan")), 1);
        QVERIFY(p.files().SaveAs());
        QCOMPARE(chooser.requests.last().filters.size(), 2);
        QFile saved(dir.filePath(QStringLiteral("plan.kalmir.json")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const json text = json::parse(saved.readAll().toStdString());
        QCOMPARE(text["node_type"].get<std::string>(), std::string("nn"));
        QVERIFY(IsUserDataFile(dir.filePath(QStringLiteral("plan.kalmir.json")).toStdString()));
        // Save keeps the form.
        p.commands().OpenTask(TASK_MAJOR)->dialog()->Spin(48)->setCurrentValue(450);
        QVERIFY(p.files().Save());
        const auto back = kalmir::test::RunProcess(
            KALMIR_CLI, {"fields", "--json", "--user-data",
                         dir.filePath(QStringLiteral("plan.kalmir.json")).toStdString()});
        QCOMPARE(back.status, 0);
        bool seen = false;
        for (const json& f : json::parse(back.out))
            if (f["field"] == 48) seen = f["value"] == 450;
        QVERIFY(seen);
        // The user data file's type, and a name that ends in .json under it: the name wins.
        chooser.Expect(dir.filePath(QStringLiteral("plan.dat")));
        QVERIFY(p.files().SaveAs());
        QVERIFY(IsUserDataFile(dir.filePath(QStringLiteral("plan.dat")).toStdString()));
        QFile binary(dir.filePath(QStringLiteral("plan.dat")));
        QCOMPARE(binary.size(), qint64(kUserDataSize));
        chooser.Expect(dir.filePath(QStringLiteral("copy.json")));
        QVERIFY(p.files().SaveAs());
        QFile copy(dir.filePath(QStringLiteral("copy.json")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.read(1), QByteArray("{"));
    }
    // kalmir FILE opens the JSON form as it opens a user data file.
    auto s = gui::test::StartWithFile(dir.filePath(QStringLiteral("plan.kalmir.json")), NodeType::None);
    QVERIFY(s);
    QCOMPARE(s->program->estimate().config, NodeType::NetworkNode);
    QCOMPARE(s->program->estimate().fieldlst[48].Value, 450);
    QCOMPARE(s->program->estimate().fieldlst[50].Value, 6000);
}

QTEST_MAIN(PlanningViewsTest)
#include "planning_views_test.moc"
