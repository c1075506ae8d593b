// The two APPN Network Setup windows driven as a user would, DIRSIZE's gap above all. After
// every calculated edit the totals are those of a fresh full calculation of the same values.

#include <QLabel>
#include <QTest>

#include "config_texts.h"
#include "controls/message_box.h"
#include "estimate.h"
#include "field_ids.h"
#include "gui_fixture.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

// Types into the fields of the APPN task window, presses keys and compares the field values, the
// storage, the info line, the messages and the help request with what is expected. Each test opens
// its own task, so no edit carries over from one data row to the next. The DIRSIZE tests set the
// unique destinations first, because the storage expected for DIRSIZE depends on both fields. Qt
// Test calls a slot ending in _data before its namesake and then runs the namesake once for each
// row.
class APPNWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::PinFont(); }

    void dirsizeStepsOverItsGap_data();
    void dirsizeStepsOverItsGap();
    void dirsizeInTheGapWaitsForLeavingTheField();
    void escapeAndClosingDoNothing_data();
    void escapeAndClosingDoNothing();
    void helpOnAField_data();
    void helpOnAField();
};

namespace {

// Names 999, the value that the up arrow makes of 998, so it fits only the test that leaves the
// field in the gap.
const QString kDirSizeMessage = QStringLiteral(
    "The value you entered for DIRSIZE (999) is out of range.  It has been changed to the default.  You can "
    "change the value to a number from 1000 to 2147483647.");

// The smaller of the two values counts, except that a DIRSIZE of 0 sets no limit. With 5000
// destinations, 1000 gives 1000 * 105 / 1024, about 102.54, while 0 gives 5000 * 105 / 1024, about
// 512.70.
double DirSizeStorage(std::int32_t uniqueDestinations, std::int32_t dirsize) {
    const std::int32_t counted = dirsize == 0 || uniqueDestinations < dirsize ? uniqueDestinations : dirsize;
    return counted * 105 / 1024.0;
}

}  // namespace

// No result lies between 1 and 999, but the side of the gap a step ends on depends on where it
// starts: up from 1 gives 1000, up from 500 gives 0.
void APPNWindowTest::dirsizeStepsOverItsGap_data() {
    QTest::addColumn<QString>("typed");  // empty: the value it opens with, 0
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("result");
    QTest::newRow("0 up gives 1000") << QString() << int(Qt::Key_Up) << 1000;
    QTest::newRow("1 up gives 1000") << "1" << int(Qt::Key_Up) << 1000;
    QTest::newRow("500 up gives 0") << "500" << int(Qt::Key_Up) << 0;
    QTest::newRow("1000 down gives 0") << "1000" << int(Qt::Key_Down) << 0;
    QTest::newRow("1000 up gives 1001") << "1000" << int(Qt::Key_Up) << 1001;
    QTest::newRow("1 down gives 0") << "1" << int(Qt::Key_Down) << 0;
}

void APPNWindowTest::dirsizeStepsOverItsGap() {
    QFETCH(QString, typed);
    QFETCH(int, arrow);
    QFETCH(int, result);
    test::OpenedTask t(NodeType::NetworkNode, TASK_APPN);
    QVERIFY(t.window);
    // 5000 is more than any DIRSIZE in the table, so a different DIRSIZE gives a different storage
    // and a figure left from before the key press would show.
    t.Type(kUniqueDestinations, QStringLiteral("5000"));
    if (!typed.isEmpty())
        t.Type(kDIRSIZE, typed);
    else
        t.Spin(kDIRSIZE)->setFocus();
    QTest::keyClick(t.Spin(kDIRSIZE), Qt::Key(arrow));
    QCOMPARE(t.F(kDIRSIZE).Value, result);
    QCOMPARE(t.Spin(kDIRSIZE)->currentValue(), result);
    QCOMPARE(t.F(kDIRSIZE).Storage, DirSizeStorage(5000, result));  // calculated at once
    QCOMPARE(t.window->infoLine()->text(), QStringLiteral("Press F1 to see equation for DIRSIZE"));
    KALMIR_VERIFY_TOTALS(t.e());
    // The step has already settled the value, so leaving the field must neither change it again
    // nor bring up the range message.
    test::Leave(t.Spin(kDIRSIZE));
    QCOMPARE(t.F(kDIRSIZE).Value, result);
    QVERIFY(t.started->boxes.shown.isEmpty());
}

// 998 and the up arrow give 999, which stays uncalculated until the focus leaves the
// field; then it becomes the default, 0, with the message.
void APPNWindowTest::dirsizeInTheGapWaitsForLeavingTheField() {
    test::OpenedTask t(NodeType::InterchangeNode, TASK_APPN);
    QVERIFY(t.window);
    t.Type(kUniqueDestinations, QStringLiteral("5000"));
    // A calculated value first: its storage is the figure that must still stand while 999 waits in
    // the field.
    t.Type(kDIRSIZE, QStringLiteral("1000"));
    QCOMPARE(t.F(kDIRSIZE).Storage, DirSizeStorage(5000, 1000));
    KALMIR_VERIFY_TOTALS(t.e());
    t.Type(kDIRSIZE, QStringLiteral("998"));
    QTest::keyClick(t.Spin(kDIRSIZE), Qt::Key_Up);
    QCOMPARE(t.F(kDIRSIZE).Value, 999);
    QCOMPARE(t.F(kDIRSIZE).Storage, DirSizeStorage(5000, 1000));  // not calculated
    QVERIFY(t.started->boxes.shown.isEmpty());
    // The answer is lined up before the focus moves, since the message is raised while the field
    // is being left.
    t.started->boxes.Expect(MBID_OK);
    test::Leave(t.Spin(kDIRSIZE));
    QCOMPARE(t.F(kDIRSIZE).Value, 0);
    QCOMPARE(t.Spin(kDIRSIZE)->currentValue(), 0);
    QCOMPARE(t.F(kDIRSIZE).Storage, DirSizeStorage(5000, 0));
    KALMIR_VERIFY_TOTALS(t.e());
    QCOMPARE(t.started->boxes.shown.size(), 1);
    const MessageRequest& box = t.started->boxes.shown[0];
    QCOMPARE(box.title, QStringLiteral("Warning: Data out of Range"));
    QCOMPARE(box.text, kDirSizeMessage);
    QCOMPARE(box.style, std::uint32_t(MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE));
    QVERIFY(box.alarm);
}

void APPNWindowTest::escapeAndClosingDoNothing_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("field");
    QTest::newRow("network node") << NodeType::NetworkNode << 109;
    QTest::newRow("end node") << NodeType::EndNode << 109;
}

void APPNWindowTest::escapeAndClosingDoNothing() {
    QFETCH(NodeType, config);
    QFETCH(int, field);
    test::OpenedTask t(config, TASK_APPN);
    QVERIFY(t.window);
    t.Type(field, QStringLiteral("10"));
    QTest::keyClick(t.Spin(field), Qt::Key_Escape);
    QVERIFY(t.window->isVisible());
    QVERIFY(t.window->dialog()->isVisible());
    QCOMPARE(t.F(field).Value, 10);
    // The typed 10 survives Escape: 10 * 205 / 1024 is 2.002, shown as 2.00.
    QCOMPARE(t.window->infoLine()->text(), QStringLiteral("Equation: (Network nodes * 205) / 1024 = 2.00 K"));
    // close() returns false when the dialog turns the close event down, so the dialog stays within
    // its task window.
    QVERIFY(!t.window->dialog()->close());
    KALMIR_VERIFY_TOTALS(t.e());
}

void APPNWindowTest::helpOnAField_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("window");
    QTest::newRow("network node") << NodeType::NetworkNode << 16000;
    QTest::newRow("end node") << NodeType::MigrationDataHost << 17000;
}

void APPNWindowTest::helpOnAField() {
    QFETCH(NodeType, config);
    QFETCH(int, window);
    test::OpenedTask t(config, TASK_APPN);
    QVERIFY(t.window);
    t.Spin(108)->setFocus();
    QTest::keyClick(t.Spin(108), Qt::Key_F1);
    // The topic is 608 for both node types; only the help window number tells them apart.
    QCOMPARE(*t.program().help().last(), (HelpRequest{HelpRequest::Kind::Context, window, 608}));
}

QTEST_MAIN(APPNWindowTest)
#include "appn_window_test.moc"
