// Capacity planning in the desktop program: the Storage Chart window and the What If window.

#include <QAbstractBarSeries>
#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>

#include "app/main_window.h"
#include "breakdown.h"
#include "format.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "planning/chart_dialog.h"
#include "planning/storage_chart.h"
#include "planning/what_if.h"
#include "string_table.h"
#include "sweep.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"
#include "validation.h"

using namespace kalmir;
using namespace kalmir::gui;

namespace {

// Opens the Storage Chart and What If windows from the menu, works their controls and compares
// what they plot with figures taken from the estimate, the breakdown or a separate calculation on
// a copy. Each test starts a program of its own, and edits go through the spin boxes of the task
// windows, as a user's would. The planning windows may catch up with an edit only when events are
// handled, so several checks process events or wait first. Bar sets are reached by part number:
// common then private by task, constant then dynamic by line, and null where there is no such
// part.
QBarSet* SetOf(SegmentChart* chart, int part) {
    auto* series = qobject_cast<QAbstractBarSeries*>(chart->chart()->series().value(0));
    return series ? series->barSets().value(part) : nullptr;
}

// The frame geometry takes in the title bar and borders, and the available geometry leaves out
// areas such as a task bar, so a window whose title is off the screen fails.
bool InsideScreen(const QWidget* w) {
    return w->screen()->availableGeometry().contains(w->frameGeometry());
}

// Goes through the action itself, found by its object name, so the menu's own wiring is tested
// too. The id must belong to an action under the main window, since the result of the search is
// used unchecked.
void Trigger(Program& p, int id) {
    p.windows().mainWindow()->findChild<QAction*>(QStringLiteral("menu_%1").arg(id))->trigger();
}

// A few edits that give every part of both charts something to hold.
void EditSomeFields(Program& p) {
    TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
    major->dialog()->Spin(48)->setCurrentValue(400);
    major->dialog()->Spin(5)->setCurrentValue(3);
    p.commands().OpenTask(TASK_DYNAMIC)->dialog()->Spin(62)->setCurrentValue(2500);
}

// The defaulted comparison is exact for the doubles as well. That is intended strictness: a sweep
// has to leave the totals untouched, not merely close.
struct Snapshot {
    std::array<std::int32_t, kFieldCount> values{};
    double common = 0, priv = 0, ctotal = 0;
    QString totalsLine;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take(Program& p) {
    Snapshot s;
    for (int i = 0; i < kFieldCount; ++i)
        s.values[static_cast<std::size_t>(i)] = p.estimate().fieldlst[static_cast<std::size_t>(i)].Value;
    s.common = p.estimate().totalcommon;
    s.priv = p.estimate().totalprivate;
    s.ctotal = p.estimate().ctotal;
    // The text comes from the label and not from the estimate, so a sweep that only repainted the
    // main window with its own totals would be noticed too.
    s.totalsLine = p.windows().mainWindow()->totalsLine()->text();
    return s;
}

}  // namespace

class CapacityTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all the tests, so that text is measured with the same font in each of them.
    void initTestCase() { test::PinFont(); }

    void chartSegmentsEqualTheBreakdownFiguresAfterAnEdit_data();
    void chartSegmentsEqualTheBreakdownFiguresAfterAnEdit();
    void chartSegmentsTellTheirValuesToPointerAndKeyboard();

    void windowsGoAndComeBackWithTheMainWindow();

    void whatIfPlotsTheFullCalculationForEachValue();
    void whatIfLeavesTheEstimateAsItWas();
    void whatIfExportsTheSweepAsCsv();
    void whatIfRefusesTooLongARange();
    void whatIfFollowsEditsOfTheEstimate();
    void whatIfOffersOnlyFieldsTheNodeTypeCanCost();
    void whatIfFieldListFollowsTheNodeType_data();
    void whatIfFieldListFollowsTheNodeType();
    void whatIfMarksAndExplainsValuesNotUsedAsAsked();
    void whatIfAxisShowsEachWholeValueOnce_data();
    void whatIfAxisShowsEachWholeValueOnce();
};

// Subarea is the row with one bar more than its tasks, for the fixed amounts; the other two must
// show task bars alone.
void CapacityTest::chartSegmentsEqualTheBreakdownFiguresAfterAnEdit_data() {
    QTest::addColumn<NodeType>("config");
    QTest::newRow("network node") << NodeType::NetworkNode;
    QTest::newRow("subarea") << NodeType::Subarea;
    QTest::newRow("end node") << NodeType::EndNode;
}

void CapacityTest::chartSegmentsEqualTheBreakdownFiguresAfterAnEdit() {
    QFETCH(NodeType, config);
    auto s = test::Start(config);
    Program& p = *s->program;
    Trigger(p, IDM_STORAGE_CHART);
    StorageChartWindow* w = p.windows().storageChartWindow();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Storage Chart"));
    QVERIFY(InsideScreen(w));
    // Kept from before the edit so that the same pointers can be compared with the sets found
    // after it.
    QBarSet* const common = SetOf(w->byTask(), 0);
    QBarSet* const constant = SetOf(w->byLine(), 0);

    EditSomeFields(p);
    Trigger(p, 10033);                  // the breakdown window, to hold the chart against
    QCoreApplication::processEvents();  // the chart follows the edits once they are handled
    const Estimate& e = p.estimate();
    // Makes sure that the edits reached the estimate; otherwise the dynamic figures could agree by
    // being zero on both sides.
    QVERIFY(e.dyncommon > 0);

    // The parts keep their objects: an edit moves values, it builds nothing anew.
    QCOMPARE(SetOf(w->byTask(), 0), common);
    QCOMPARE(SetOf(w->byLine(), 0), constant);

    const std::vector<TaskStorage> tasks = TasksOfNodeType(e);
    // The extra Subarea bar belongs to no task, so it is counted here and left out of the loop
    // over the tasks below.
    const int bars = static_cast<int>(tasks.size()) + (config == NodeType::Subarea ? 1 : 0);
    QCOMPARE(w->byTask()->bars().size(), bars);
    QCOMPARE(common->count(), bars);
    for (int b = 0; b < static_cast<int>(tasks.size()); ++b) {
        // The estimate holds K and the chart plots MB, hence the division by 1024.
        QCOMPARE(SetOf(w->byTask(), 0)->at(b), tasks[static_cast<std::size_t>(b)].common / 1024);
        QCOMPARE(SetOf(w->byTask(), 1)->at(b), tasks[static_cast<std::size_t>(b)].priv / 1024);
    }
    // Adds up all bars, the fixed amounts included; without them the common total of a Subarea
    // node would come out 2392 K short. The tolerance allows for doubles being added in a
    // different order than in the estimate.
    double stackedCommon = 0, stackedPrivate = 0;
    for (int b = 0; b < bars; ++b) {
        stackedCommon += SetOf(w->byTask(), 0)->at(b) * 1024;
        stackedPrivate += SetOf(w->byTask(), 1)->at(b) * 1024;
    }
    QVERIFY(qAbs(stackedCommon - e.totalcommon) < 1e-9);
    QVERIFY(qAbs(stackedPrivate - e.totalprivate) < 1e-9);
    if (config == NodeType::Subarea) {
        QCOMPARE(w->byTask()->bars().last(), QStringLiteral("Fixed amounts"));
        QCOMPARE(SetOf(w->byTask(), 0)->at(bars - 1), 2392.0 / 1024);
    }

    // Above and below the line, constant and dynamic: the breakdown window's own figures.
    const StorageBreakdown b = BreakdownOf(e);
    // Pointers to members choose the figure: the first index is the part, constant or dynamic, and
    // the second is above or below the line. The same table serves both common and private
    // storage.
    const double StorageSplit::*rows[2][2] = {{&StorageSplit::aboveConstant, &StorageSplit::belowConstant},
                                              {&StorageSplit::aboveDynamic, &StorageSplit::belowDynamic}};
    // Label numbers of the breakdown window by part and bar, the bars running common above, common
    // below, private above, private below. Part 1, bar 2 is therefore private dynamic above the
    // line, shown in static_18065. The order must stay that of the expected array below.
    const int controls[2][4] = {{18045, 18035, 18085, 18075}, {18025, 18015, 18065, 18055}};
    for (int part = 0; part < 2; ++part) {
        QBarSet* set = SetOf(w->byLine(), part);
        const double expected[4] = {b.common.*rows[part][0], b.common.*rows[part][1], b.priv.*rows[part][0],
                                    b.priv.*rows[part][1]};
        for (int bar = 0; bar < 4; ++bar) {
            QCOMPARE(set->at(bar), expected[bar] / 1024);
            const QString shown =
                p.windows()
                    .breakdownWindow()
                    ->findChild<QLabel*>(QStringLiteral("static_%1").arg(controls[part][bar]))
                    ->text();
            // The bar is turned back into K and formatted by the same function as the label, so
            // the two windows must agree in the digits that the user reads.
            QCOMPARE(QString::fromStdString(BreakdownText(set->at(bar) * 1024)), shown);
        }
    }

    // The figures as text for a screen reader.
    const QString described = w->byLine()->accessibleDescription();
    // The description gives MB with three decimals, rounded half up, so the expected text is built
    // from the breakdown in the same way.
    QVERIFY2(
        described.contains(QStringLiteral("Common above 16 MB: constant %1 MB, dynamic %2 MB.")
                               .arg(QString::fromStdString(FixedHalfUp(b.common.aboveConstant / 1024, 3)),
                                    QString::fromStdString(FixedHalfUp(b.common.aboveDynamic / 1024, 3)))),
        qPrintable(described));
    QVERIFY(w->byTask()->accessibleDescription().contains(
        QStringLiteral("Major node: common %1 MB")
            .arg(QString::fromStdString(FixedHalfUp(e.majcommon / 1024, 3)))));

    Trigger(p, IDM_STORAGE_CHART);
    QCOMPARE(p.windows().storageChartWindow(), w);  // the open window comes to the front
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void CapacityTest::chartSegmentsTellTheirValuesToPointerAndKeyboard() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    EditSomeFields(p);
    Trigger(p, IDM_STORAGE_CHART);
    StorageChartWindow* w = p.windows().storageChartWindow();
    const Estimate& e = p.estimate();
    const QString majorPrivate = QStringLiteral("Major node, Private: %1 MB")
                                     .arg(QString::fromStdString(FixedHalfUp(e.majprivate / 1024, 3)));

    // The pointer resting on a segment.
    emit SetOf(w->byTask(), 1)->hovered(true, 0);
    // The signal is emitted by hand, which tests the reaction to a hover without depending on
    // where the pointer is or how the bars are laid out. Set 1, bar 0 is the private part of the
    // first task.
    QCOMPARE(QToolTip::text(), majorPrivate);
    QCOMPARE(w->segmentLine()->text(), majorPrivate);
    emit SetOf(w->byTask(), 1)->hovered(false, 0);

    // The keyboard: the chart takes the focus, the arrows choose and name a segment.
    w->activateWindow();
    w->byTask()->setFocus();
    // Left and Right move between bars, Up and Down between the parts of one bar. From bar 0 the
    // Up key reaches Private; End then goes to bar 4, the last of the five task bars, and Down
    // changes to its Common part.
    QCOMPARE(w->byTask()->currentBar(), 0);
    QTest::keyClick(w->byTask(), Qt::Key_Up);
    QCOMPARE(w->segmentLine()->text(), majorPrivate);
    QVERIFY(SetOf(w->byTask(), 1)->isBarSelected(0));
    QTest::keyClick(w->byTask(), Qt::Key_End);
    QCOMPARE(w->byTask()->currentBar(), 4);
    QTest::keyClick(w->byTask(), Qt::Key_Right);  // stops at the last bar
    QCOMPARE(w->byTask()->currentBar(), 4);
    QTest::keyClick(w->byTask(), Qt::Key_Down);
    QCOMPARE(w->segmentLine()->text(), QStringLiteral("APPN, Common: %1 MB")
                                           .arg(QString::fromStdString(FixedHalfUp(e.appncommon / 1024, 3))));
    // Choosing another segment must also take the selection off the first one, or two would look
    // chosen.
    QVERIFY(!SetOf(w->byTask(), 1)->isBarSelected(0));

    // The figure follows an edit while the segment stays chosen.
    p.commands().OpenTask(TASK_APPN)->dialog()->Spin(109)->setCurrentValue(50);
    // The name e refers to the live estimate, so the expected text already uses the figure after
    // the edit.
    QCOMPARE(w->segmentLine()->text(), QStringLiteral("APPN, Common: %1 MB")
                                           .arg(QString::fromStdString(FixedHalfUp(e.appncommon / 1024, 3))));

    // Tabs by keyboard, then Escape closes the window.
    QCOMPARE(w->views()->currentIndex(), 0);
    // The key is sent to the chart, which has to let it through to the tab widget around it for
    // the view to change.
    QTest::keyClick(w->byTask(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(w->views()->currentIndex(), 1);
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void CapacityTest::windowsGoAndComeBackWithTheMainWindow() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    Trigger(p, IDM_STORAGE_CHART);
    Trigger(p, IDM_WHAT_IF);
    // Guarded pointers, because a window may be deleted when it closes; they then turn null, and
    // the checks below can still be made.
    QPointer<QWidget> chart = p.windows().storageChartWindow(), whatIf = p.windows().whatIfWindow();
    QVERIFY(InsideScreen(chart) && InsideScreen(whatIf));
    whatIf->close();
    QVERIFY(test::SetMainWindowMinimised(p, true));
    // The chart must only be hidden while the main window is minimised. If it were deleted, the
    // pointer would be null and this check would fail.
    QVERIFY(chart && test::WaitUntilGone(chart));
    QVERIFY(test::SetMainWindowMinimised(p, false));
    QVERIFY(test::WaitUntilShown(chart));
    QVERIFY(!chart->isMinimized());
    QVERIFY(!whatIf || !whatIf->isVisible());  // closed before: it stays closed
}

void CapacityTest::whatIfPlotsTheFullCalculationForEachValue() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    Trigger(p, IDM_WHAT_IF);
    WhatIfWindow* w = p.windows().whatIfWindow();
    QVERIFY(w && w->isVisible());
    QVERIFY(InsideScreen(w));
    // Eleven of the node type's window fields are not offered because they cannot cost storage
    // there.
    QCOMPARE(w->fieldBox()->count(), static_cast<int>(WindowFields(NodeType::NetworkNode).size()) - 11);
    QCOMPARE(w->fieldBox()->accessibleName(), QStringLiteral("Field:"));
    QCOMPARE(w->fromBox()->accessibleName(), QStringLiteral("From:"));
    QCOMPARE(w->stepBox()->accessibleName(), QStringLiteral("Step:"));

    // Activated PUs: at most the Defined PUs (1 by default), so most of the range is moved.
    w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(49));
    QCOMPARE(w->fieldBox()->currentText(), QStringLiteral("Network Activation - Activated PUs (field 49)"));
    w->fromBox()->setValue(0);
    w->toBox()->setValue(4);
    w->stepBox()->setValue(1);
    w->taskCheck()->setChecked(true);
    w->taskBox()->setCurrentIndex(w->taskBox()->findData(TASK_NETWORK));
    QTest::keyClick(w->stepBox(), Qt::Key_Return);  // Run is the default button
    QCOMPARE(w->sweptField(), 49);

    QCOMPARE(w->commonSeries()->count(), 5);
    QVERIFY(w->taskCommonSeries()->isVisible());
    for (int v = 0; v <= 4; ++v) {
        // The expected figures come from a copy with no display attached, changed by one outside
        // value and calculated in full. A sweep that took a short cut and drifted from the full
        // calculation would differ here.
        Estimate expected = p.estimate();
        expected.SetDisplay(nullptr);
        const FieldValue given{49, v};
        ApplyOutsideValues(expected, std::span(&given, 1), [](const RangeCorrection&) {});
        // One defined PU allows at most one activated: 0 stays 0, 1 stays 1, and 2, 3 and 4 all
        // become 1.
        QCOMPARE(expected.fieldlst[49].Value, std::min(v, 1));
        // The point keeps the value asked for on the x axis even when the calculation used
        // another, so 4 is plotted at 4 with the storage of 1.
        QCOMPARE(w->commonSeries()->at(v), QPointF(v, expected.totalcommon / 1024));
        QCOMPARE(w->privateSeries()->at(v), QPointF(v, expected.totalprivate / 1024));
        QCOMPARE(w->taskPrivateSeries()->at(v), QPointF(v, expected.netprivate / 1024));
    }
    // Guards the comparisons around it: if the field had no effect, a flat line would satisfy
    // them.
    QVERIFY(w->privateSeries()->at(0).y() != w->privateSeries()->at(1).y());
    QCOMPARE(w->privateSeries()->at(4).y(), w->privateSeries()->at(1).y());  // 2 to 4 were moved to 1

    // The current value, with the estimate's own totals.
    QCOMPARE(w->currentMarker()->count(), 2);
    // The marker holds two points at the current value, the common total first and the private
    // total second.
    QCOMPARE(w->currentMarker()->at(0),
             QPointF(p.estimate().fieldlst[49].Value, p.estimate().totalcommon / 1024));
    QVERIFY2(w->summary()->text().endsWith(QStringLiteral(
                 "3 of the values lie outside the field's limits and were moved to the nearest limit.")),
             qPrintable(w->summary()->text()));
    // The chart cannot be read aloud, so its description has to carry the same sentences as the
    // summary, the note on moved values included.
    QCOMPARE(w->chartView()->accessibleDescription(), w->summary()->text());

    w->taskCheck()->setChecked(false);  // runs again without the task
    QVERIFY(!w->taskCommonSeries()->isVisible());
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void CapacityTest::whatIfLeavesTheEstimateAsItWas() {
    auto s = test::Start(NodeType::InterchangeNode);
    Program& p = *s->program;
    EditSomeFields(p);
    Trigger(p, 10033);
    const QString breakdownBefore =
        p.windows().breakdownWindow()->findChild<QLabel*>(QStringLiteral("static_18485"))->text();
    const Snapshot before = Take(p);
    Trigger(p, IDM_WHAT_IF);
    WhatIfWindow* w = p.windows().whatIfWindow();
    // The range starts at 0 on purpose: Defined PUs, field 48, at 0 moves Activated PUs as well,
    // and such a side effect has to stay inside the sweep too.
    for (int field : {48, 62, 2}) {
        w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(field));
        w->fromBox()->setValue(0);
        w->toBox()->setValue(3000);
        w->stepBox()->setValue(100);
        QVERIFY(w->Run());
        // Compared after each field and not just at the end, so that a later sweep cannot cover up
        // what an earlier one changed.
        QVERIFY(Take(p) == before);
    }
    // The breakdown window is open during the sweeps, and its label must not pick up figures from
    // one of them.
    QCOMPARE(p.windows().breakdownWindow()->findChild<QLabel*>(QStringLiteral("static_18485"))->text(),
             breakdownBefore);
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void CapacityTest::whatIfExportsTheSweepAsCsv() {
    auto s = test::Start(NodeType::Subarea);
    Program& p = *s->program;
    Trigger(p, IDM_WHAT_IF);
    WhatIfWindow* w = p.windows().whatIfWindow();
    w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(48));
    w->fromBox()->setValue(0);
    w->toBox()->setValue(2);
    w->stepBox()->setValue(1);
    QVERIFY(w->Run());

    QTemporaryDir dir;
    QString asked;
    // Stands in for the file dialog: it is given the title to show and returns the path, where an
    // empty string means that the user cancelled.
    w->SetPathChooser([&](QWidget*, const QString& title, const QString&) {
        asked = title;
        return dir.filePath(QStringLiteral("sweep.csv"));
    });
    QVERIFY(w->ExportCsv());
    QCOMPARE(asked, QStringLiteral("Export the sweep as CSV"));
    QFile f(dir.filePath(QStringLiteral("sweep.csv")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes.toStdString(), w->csv());
    const QList<QByteArray> lines = bytes.split('\n');
    // Four line ends split the file into five pieces, the last of them empty.
    QCOMPARE(lines.size(), 5);  // head, three values, nothing after the last line end
    QVERIFY(lines[0].startsWith("requested,value,moved,total_common_k,total_private_k,major_common_k,"));
    QVERIFY(!lines[0].contains("appn"));
    // The third column lists fields moved along with the swept one, here Activated PUs from 1 to
    // 0, because no PU is defined. At 1 nothing has to move, so the next row has an empty column
    // there.
    QVERIFY2(lines[1].startsWith("0,0,49:1->0:limits,"), lines[1].constData());
    QVERIFY(lines[2].startsWith("1,1,,"));

    // A file that cannot be written is named in a message, and nothing is claimed.
    w->SetPathChooser([&](QWidget*, const QString&, const QString&) {
        return dir.filePath(QStringLiteral("no/such/folder/sweep.csv"));
    });
    // The folder does not exist, so opening the file fails. The answer is set up first because the
    // message appears during the export.
    s->boxes.Expect(MBID_OK);
    QVERIFY(!w->ExportCsv());
    QCOMPARE(s->boxes.shown.size(), 1);
    QVERIFY2(s->boxes.shown[0].text.startsWith(QStringLiteral("The sweep could not be written: ")),
             qPrintable(s->boxes.shown[0].text));
    QVERIFY(s->boxes.shown[0].text.contains(QStringLiteral("no/such/folder/sweep.csv")));
    QCOMPARE(s->boxes.shown[0].id, 5024);

    // Cancelled: nothing written, nothing said.
    w->SetPathChooser([](QWidget*, const QString&, const QString&) { return QString(); });
    QVERIFY(!w->ExportCsv());
    // Still the one message from the failed write: cancelling adds none.
    QCOMPARE(s->boxes.shown.size(), 1);

    // A file that exists is replaced only when the user agrees.
    const QString old = dir.filePath(QStringLiteral("old.csv"));
    w->SetPathChooser([&](QWidget*, const QString&, const QString&) { return old; });
    // Cancel comes first and must leave the old text as it was; OK must then replace it
    // completely. The file is written anew for both rounds.
    for (const int answer : {int(MBID_CANCEL), int(MBID_OK)}) {
        {
            // The inner block closes the file, which writes it out, before the export finds it
            // there.
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("an older sweep");
        }
        s->boxes.shown.clear();
        s->boxes.Expect(answer);
        QCOMPARE(w->ExportCsv(), answer == MBID_OK);
        QCOMPARE(s->boxes.shown.size(), 1);
        QCOMPARE(s->boxes.shown[0].title, QStringLiteral("Replace File"));
        QCOMPARE(s->boxes.shown[0].id, 5021);
        QFile f(old);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Reads the file back instead of relying on the return value, so a refusal that had
        // already emptied the file would be caught.
        QCOMPARE(f.readAll().toStdString(), answer == MBID_OK ? w->csv() : std::string("an older sweep"));
    }
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void CapacityTest::whatIfRefusesTooLongARange() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    Trigger(p, IDM_WHAT_IF);
    WhatIfWindow* w = p.windows().whatIfWindow();
    w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(62));
    // Taken before the refused run: whatever the chart showed must still be there afterwards, not
    // an empty or half-filled plot.
    const int sweptBefore = w->commonSeries()->count();
    w->fromBox()->setValue(0);
    w->toBox()->setValue(999999);
    w->stepBox()->setValue(1);
    s->boxes.Expect(MBID_OK);
    QVERIFY(!w->Run());
    QCOMPARE(s->boxes.shown.size(), 1);
    QCOMPARE(s->boxes.shown[0].text,
             QStringLiteral("The range from 0 to 999999 in steps of 1 has 1000000 values; "
                            "a sweep in this window takes at most 100000."));
    QCOMPARE(s->boxes.shown[0].id, 5023);
    QCOMPARE(w->commonSeries()->count(), sweptBefore);
}

void CapacityTest::whatIfFollowsEditsOfTheEstimate() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    Trigger(p, IDM_WHAT_IF);
    WhatIfWindow* w = p.windows().whatIfWindow();
    w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(2));
    w->fromBox()->setValue(50);
    w->toBox()->setValue(150);
    w->stepBox()->setValue(50);
    QVERIFY(w->Run());
    // Three values, 50, 100 and 150, make a sweep short enough to be run again by itself when the
    // estimate changes. This is the figure it has to rise above.
    const double before = w->privateSeries()->at(0).y();
    p.commands().OpenTask(TASK_MAJOR)->dialog()->Spin(48)->setCurrentValue(300);
    QTRY_VERIFY(w->privateSeries()->at(0).y() > before);
    // Point 1 is the private total. It must sit at the field's current value, 50, with the
    // estimate's total after the edit.
    QCOMPARE(w->currentMarker()->at(1), QPointF(50, p.estimate().totalprivate / 1024));

    // A long sweep is not run again on every keystroke; it says that it is out of date.
    w->fromBox()->setValue(50);
    // From 50 to 9999 in steps of 1 there are 9950 values.
    w->toBox()->setValue(9999);
    w->stepBox()->setValue(1);
    QVERIFY(w->Run());
    const double longBefore = w->privateSeries()->at(0).y();
    p.commands().OpenTask(TASK_MAJOR)->dialog()->Spin(48)->setCurrentValue(500);
    QTRY_VERIFY(w->summary()->text().endsWith(
        QStringLiteral("The estimate has changed since this sweep: run it again.")));
    // The old plot stays as it was along with the warning; the point must not have moved although
    // the estimate has.
    QCOMPARE(w->privateSeries()->at(0).y(), longBefore);
    // Nor can the sweep of an estimate that is gone be exported; Run makes it current again.
    int asked = 0;
    // Counts the requests for a path. The export has to refuse before it asks, so the count stays
    // 0 through both stale sweeps below.
    w->SetPathChooser([&](QWidget*, const QString&, const QString&) {
        ++asked;
        return QString();
    });
    QVERIFY(!w->exportButton()->isEnabled());
    QVERIFY(!w->ExportCsv());
    QCOMPARE(asked, 0);
    QVERIFY(w->Run());
    QVERIFY(w->exportButton()->isEnabled());

    // A sweep of another node type's estimate is out of date however short it is.
    w->toBox()->setValue(150);
    // Back to three values, so that the length of the sweep cannot be the reason why it goes out
    // of date below.
    w->stepBox()->setValue(50);
    QVERIFY(w->Run());
    // Changing the node type brings up a message that needs an answer before the change goes
    // through.
    s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_CONFIG_SUBAREA);
    QCOMPARE(p.estimate().config, NodeType::Subarea);
    QTRY_VERIFY(w->summary()->text().endsWith(
        QStringLiteral("The estimate has changed since this sweep: run it again.")));
    QVERIFY(!w->exportButton()->isEnabled());
    QVERIFY(!w->ExportCsv());
    QCOMPARE(asked, 0);
    QVERIFY(w->Run());
    QVERIFY(w->exportButton()->isEnabled());
    // The new head has a column for the fixed amounts, which shows that Run swept the Subarea
    // estimate and not the one it started with.
    QVERIFY(w->csv().starts_with("requested,value,moved,") &&
            w->csv().find("fixed_common_k") != std::string::npos);
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void CapacityTest::whatIfOffersOnlyFieldsTheNodeTypeCanCost() {
    for (NodeType config : kNodeTypes) {
        auto s = test::Start(config);
        Trigger(*s->program, IDM_WHAT_IF);
        WhatIfWindow* w = s->program->windows().whatIfWindow();
        QList<int> expected, offered;
        for (const FieldRow& f : WindowFields(config))
            if (CanCostStorage(f.field, config)) expected << f.field;
        for (int i = 0; i < w->fieldBox()->count(); ++i) offered << w->fieldBox()->itemData(i).toInt();
        // Lists are compared in order, so the box must also keep the order of the node type's
        // window fields.
        QCOMPARE(offered, expected);
        // TOLVs, CTCs and the MPC fields only where the node type has subarea support.
        QCOMPARE(offered.contains(5), config == NodeType::Subarea || config == NodeType::InterchangeNode);
        QCOMPARE(offered.contains(123), config == NodeType::Subarea || config == NodeType::InterchangeNode);
    }
}

// Two fields crossed with two timings. The kept column also tells what the first Run must return
// when it comes at once: true for a field still offered, false for one that was dropped.
void CapacityTest::whatIfFieldListFollowsTheNodeType_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("runAtOnce");  // Run before the window saw the change
    QTest::addColumn<bool>("kept");
    QTest::newRow("Defined PUs, kept") << 48 << false << true;
    QTest::newRow("Defined PUs, kept, Run at once") << 48 << true << true;
    QTest::newRow("TOLVs, dropped") << 5 << false << false;
    QTest::newRow("TOLVs, dropped, Run at once") << 5 << true << false;
}

// After a change of the node type the field list is that of the new node type. The field
// chosen stays with the range asked for where the new node type costs it; where it does not,
// the window says so, and Run sweeps the field it shows, never another one unasked.
void CapacityTest::whatIfFieldListFollowsTheNodeType() {
    QFETCH(int, field);
    QFETCH(bool, runAtOnce);
    QFETCH(bool, kept);
    // An Interchange Node costs both fields of the table, so the first sweep succeeds in all rows
    // and only the change of type separates them.
    auto s = test::Start(NodeType::InterchangeNode);
    Program& p = *s->program;
    Trigger(p, IDM_WHAT_IF);
    WhatIfWindow* w = p.windows().whatIfWindow();
    w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(field));
    w->fromBox()->setValue(0);
    w->toBox()->setValue(10);
    w->stepBox()->setValue(5);
    QVERIFY(w->Run());

    s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_CONFIG_NN);  // Network Node: no subarea support, no TOLVs
    QCOMPARE(p.estimate().config, NodeType::NetworkNode);
    if (runAtOnce) {
        // No events are handled in between, so Run itself has to notice the new node type and
        // refresh the list. Where the field was dropped it must refuse and not sweep a substitute.
        QCOMPARE(w->Run(), kept);
    } else {
        QTRY_VERIFY(!w->exportButton()->isEnabled());  // the sweep shown is out of date
    }
    QList<int> expected, offered;
    for (const FieldRow& f : WindowFields(NodeType::NetworkNode))
        if (CanCostStorage(f.field, NodeType::NetworkNode)) expected << f.field;
    for (int i = 0; i < w->fieldBox()->count(); ++i) offered << w->fieldBox()->itemData(i).toInt();
    QCOMPARE(offered, expected);
    const int shown = w->fieldBox()->currentData().toInt();
    // A kept field must still be the one chosen; for a dropped one the box must show something
    // else, and the summary below must say why.
    QCOMPARE(shown == field, kept);
    QCOMPARE(w->summary()->text().contains(QStringLiteral(
                 "A node of type Network Node does not cost TOLVs (field 5): choose a field of "
                 "its list.")),
             !kept);
    if (kept) {
        QCOMPARE(w->fromBox()->value(), 0);
        QCOMPARE(w->toBox()->value(), 10);
        QCOMPARE(w->stepBox()->value(), 5);
    }
    // With the choice now visible to the user, a second Run is accepted in all rows and sweeps the
    // field shown.
    QVERIFY(w->Run());
    QCOMPARE(w->sweptField(), shown);
    const std::string_view label = LoadString(kLabelBase + shown);
    // The length is passed along because a string view need not end in a NUL.
    QCOMPARE(w->xAxis()->titleText(), QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void CapacityTest::whatIfMarksAndExplainsValuesNotUsedAsAsked() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    Trigger(p, IDM_WHAT_IF);
    WhatIfWindow* w = p.windows().whatIfWindow();

    // Switched PUs while Switched nodes is 0: every value but 0 counts as 0.
    w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(67));
    w->fromBox()->setValue(0);
    w->toBox()->setValue(4);
    w->stepBox()->setValue(1);
    QVERIFY(w->Run());
    QVERIFY(w->movedMarkers()->isVisible());
    // Markers come in pairs, common then private. Integer division turns the index into the value:
    // 0 and 1 belong to value 1, 6 and 7 to value 4. As the sweep starts at 0 in steps of 1, the
    // value is also the index into the series.
    QCOMPARE(w->movedMarkers()->count(), 8);  // values 1 to 4, at both totals
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(w->movedMarkers()->at(i).x(), 1.0 + i / 2);
        QCOMPARE(w->movedMarkers()->at(i).y(),
                 (i % 2 == 0 ? w->commonSeries() : w->privateSeries())->at(1 + i / 2).y());
    }
    QVERIFY2(w->summary()->text().endsWith(
                 QStringLiteral("4 of the values count as 0 because Switched nodes (field 66) is 0.")),
             qPrintable(w->summary()->text()));
    QCOMPARE(w->chartView()->accessibleDescription(), w->summary()->text());

    // With switched nodes every value is used as asked: no marker, no note.
    p.commands().OpenTask(TASK_MAJOR)->dialog()->Spin(66)->setCurrentValue(3);
    QVERIFY(w->Run());
    QCOMPARE(w->movedMarkers()->count(), 0);
    // An empty series is hidden as well, not just left without points.
    QVERIFY(!w->movedMarkers()->isVisible());
    QVERIFY2(!w->summary()->text().contains(QStringLiteral("of the values")),
             qPrintable(w->summary()->text()));

    // Defined PUs at 0 moves Activated PUs too; many values not used as asked are marked
    // evenly, no more than the window's limit.
    w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(48));
    w->fromBox()->setValue(0);
    w->toBox()->setValue(1);
    QVERIFY(w->Run());
    // Defined PUs itself is used as asked at 0, so no marker is due; only Activated PUs moves, and
    // the summary tells that in a note of its own.
    QCOMPARE(w->movedMarkers()->count(), 0);
    QVERIFY2(w->summary()->text().endsWith(QStringLiteral(
                 "At 1 of the values other fields were moved as well; the CSV export lists them.")),
             qPrintable(w->summary()->text()));
    w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(49));
    w->fromBox()->setValue(0);
    w->toBox()->setValue(3000);
    w->stepBox()->setValue(1);
    QVERIFY(w->Run());
    const int markers = static_cast<int>(w->movedMarkers()->count());
    // Values 2 to 3000 are moved, 2999 of them, and the limit applies to values while each marked
    // value has two markers. The upper bound is therefore twice the limit, and the lower bound
    // catches a thinning that drops too many.
    QVERIFY(markers > WhatIfWindow::kMaxMovedMarkers && markers <= 2 * WhatIfWindow::kMaxMovedMarkers);
    QCOMPARE(w->movedMarkers()->at(0).x(), 2.0);  // the first value above Defined PUs
    QVERIFY(w->summary()->text().contains(QStringLiteral("2999 of the values lie outside")));
}

// The short ranges are where labels tend to repeat. One row has a single value and so no width,
// one runs downwards, and the last is wide enough for large labels.
void CapacityTest::whatIfAxisShowsEachWholeValueOnce_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("0 to 1") << 0 << 1;
    QTest::newRow("one value") << 7 << 7;
    QTest::newRow("0 to 3") << 0 << 3;
    QTest::newRow("0 to 10") << 0 << 10;
    QTest::newRow("down from 30") << 30 << 3;
    QTest::newRow("wide") << 0 << 999999;
}

void CapacityTest::whatIfAxisShowsEachWholeValueOnce() {
    QFETCH(int, from);
    QFETCH(int, to);
    auto s = test::Start(NodeType::NetworkNode);
    Trigger(*s->program, IDM_WHAT_IF);
    WhatIfWindow* w = s->program->windows().whatIfWindow();
    w->fieldBox()->setCurrentIndex(w->fieldBox()->findData(62));
    w->fromBox()->setValue(from);
    w->toBox()->setValue(to);
    // About fifty steps at most, and never a step of 0: 0 to 10 gives 10 / 50 = 0, raised to 1,
    // while 0 to 999999 gives 19999, which keeps the sweep far below the window's limit.
    w->stepBox()->setValue(std::max(1, std::abs(to - from) / 50));
    QVERIFY(w->Run());
    QApplication::processEvents();  // the chart lays itself out as it is shown
    // Grabbing the window renders it, so the axis labels have been laid out before they are read.
    w->grab();

    // The labels under the chart: every text of the chart that is a whole number (the
    // storage axis has decimals, the titles and legend have words).
    QStringList labels;
    for (QGraphicsItem* item : w->chartView()->scene()->items()) {
        // Graphics items are not QObjects in general, so the type is found with dynamic_cast;
        // items of other kinds give null and are passed over.
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible()) continue;
        bool whole = false;
        text->toPlainText().toLongLong(&whole);
        if (whole) labels << text->toPlainText();
    }
    // Guards the check for duplicates, which an empty list would pass.
    QVERIFY2(labels.size() >= 2, qPrintable(labels.join(u' ')));
    // A set drops repeats, so the sizes agree only if no label occurs twice, as would happen if
    // 0.25 and 0 were both printed as 0.
    QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
    // The axis runs over the values swept and the current value.
    const SweepValues values = SweepValues::ByStep(from, to, w->stepBox()->value());
    // The estimate's current value can lie outside the range swept, yet its marker has to be
    // visible, so it takes part in both ends of the axis.
    const std::int32_t now = s->program->estimate().fieldlst[62].Value;
    // The end is read from the swept values and not taken from the range asked for, because a step
    // need not land on it. Taking minimum and maximum also covers the row that runs downwards.
    const double low = std::min({from, values[values.size() - 1], now});
    // An axis needs some width: if all three numbers were 7, it would be expected to run from 7 to
    // 8.
    const double high = std::max({from, values[values.size() - 1], now}) == low
                            ? low + 1
                            : std::max({from, values[values.size() - 1], now});
    QCOMPARE(w->xAxis()->min(), low);
    QCOMPARE(w->xAxis()->max(), high);
    for (const QString& l : labels) QVERIFY2(l.toDouble() >= low && l.toDouble() <= high, qPrintable(l));
}

QTEST_MAIN(CapacityTest)
#include "capacity_test.moc"
