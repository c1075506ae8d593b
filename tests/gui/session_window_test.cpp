// The two Session Establishment windows driven as a user would. After every edit the totals
// are those of a fresh full calculation of the same values.

#include <QLabel>
#include <QTest>

#include "config_texts.h"
#include "estimate.h"
#include "gui_fixture.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

class SessionWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::PinFont(); }

    void lusWithApplicationsAreBoundedByActivatedLUs_data();
    void lusWithApplicationsAreBoundedByActivatedLUs();
    void aBoundedFieldGoesBackToItsDefaultOnlyWhenItNoLongerFits_data();
    void aBoundedFieldGoesBackToItsDefaultOnlyWhenItNoLongerFits();
    void dynamicallyDefinedLUsAreBoundedByDefinedPUs();
    void movingTheFocusIntoAFieldShowsItsEquation();
    void helpPanelsOfTheOtherSessionWindow_data();
    void helpPanelsOfTheOtherSessionWindow();
    void escapeDoesNothing();
};

namespace {

// Activated LUs in the Network Activation window (with enough defined LUs), then the
// session window.
test::OpenedTask WithActivatedLUs(NodeType config, int activatedLUs) {
    test::OpenedTask t(config, TASK_MAJOR);
    t.Enter(TASK_MAJOR, 50, 100);
    t.Enter(TASK_NETWORK, 51, activatedLUs);
    t.window = t.Open(TASK_SESSION);
    return t;
}

}  // namespace

void SessionWindowTest::lusWithApplicationsAreBoundedByActivatedLUs_data() {
    QTest::addColumn<NodeType>("config");
    QTest::newRow("subarea") << NodeType::Subarea;
    QTest::newRow("network node") << NodeType::NetworkNode;
}

void SessionWindowTest::lusWithApplicationsAreBoundedByActivatedLUs() {
    QFETCH(NodeType, config);
    test::OpenedTask t = WithActivatedLUs(config, 5);
    QVERIFY(t.window);
    QCOMPARE(t.F(71).Value, 1);
    t.started->boxes.Expect(MBID_OK);
    t.Type(71, QStringLiteral("8"));  // the new maximum 5 is not below 1: no reset, the check
    QCOMPARE(t.F(71).Value, 5);
    QCOMPARE(t.Spin(71)->upperLimit(), 5);
    QCOMPARE(t.started->boxes.shown.size(), 1);
    QCOMPARE(
        t.started->boxes.shown[0].text,
        QStringLiteral("The value you entered for LUs w/APPLs (8) is out of range.  It has been changed to "
                       "the nearest valid number.  You can change the value to a number from 0 to 5."));
    KALMIR_VERIFY_TOTALS(t.e());
}

void SessionWindowTest::aBoundedFieldGoesBackToItsDefaultOnlyWhenItNoLongerFits_data() {
    QTest::addColumn<int>("field");  // holding 4
    QTest::addColumn<int>("boundTask");
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("newBound");  // typed into the bound, then the bound is left
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("sessionWindow");  // open while the bound changes
    QTest::newRow("LUs w/APPLs, activated LUs lowered") << 71 << int(TASK_NETWORK) << 51 << 2 << 1 << true;
    QTest::newRow("LUs w/APPLs, activated LUs lowered, window not yet created")
        << 71 << int(TASK_NETWORK) << 51 << 2 << 1 << false;
    // Its default 1 held within the limit of no activated LUs.
    QTest::newRow("LUs w/APPLs, no activated LUs") << 71 << int(TASK_NETWORK) << 51 << 0 << 0 << true;
    QTest::newRow("dynamically defined LUs, defined PUs lowered")
        << 81 << int(TASK_MAJOR) << 48 << 2 << 0 << true;
    // The first digit of the new bound is below the field's value: no count of its own.
    QTest::newRow("LUs w/APPLs, activated LUs raised through a digit below them")
        << 71 << int(TASK_NETWORK) << 51 << 12 << 4 << true;
    QTest::newRow("dynamically defined LUs, defined PUs raised through a digit below them")
        << 81 << int(TASK_MAJOR) << 48 << 30 << 4 << true;
}

// When the count that bounds a field goes below the field's value, the field goes back to
// its default at once, before anything is costed, whether or not its window exists.
void SessionWindowTest::aBoundedFieldGoesBackToItsDefaultOnlyWhenItNoLongerFits() {
    QFETCH(int, field);
    QFETCH(int, boundTask);
    QFETCH(int, bound);
    QFETCH(int, newBound);
    QFETCH(int, result);
    QFETCH(bool, sessionWindow);
    test::OpenedTask t(NodeType::Subarea, TASK_MAJOR);
    t.Enter(TASK_MAJOR, 50, 100);
    t.Enter(TASK_MAJOR, 48, 10);
    t.Enter(TASK_NETWORK, 51, 5);
    if (sessionWindow) {
        t.Enter(TASK_SESSION, field, 4);
    } else {
        t.F(field).Value = 4;  // as a data file would leave it
        t.e().RecalculateAll();
    }
    t.Enter(boundTask, bound, newBound);
    QCOMPARE(t.F(field).Value, result);
    QCOMPARE(t.F(field).Max, newBound);
    KALMIR_VERIFY_TOTALS(t.e());
    t.window = t.Open(TASK_SESSION);
    QCOMPARE(t.Spin(field)->currentValue(), result);
    QCOMPARE(t.Spin(field)->upperLimit(), newBound);
    t.Spin(field)->setFocus();  // its next notification finds nothing more to do
    test::Leave(t.Spin(field));
    QCOMPARE(t.F(field).Value, result);
    KALMIR_VERIFY_TOTALS(t.e());
    QVERIFY2(t.started->boxes.shown.isEmpty(), qPrintable(t.started->boxes.unexpected.join(u'\n')));
}

void SessionWindowTest::dynamicallyDefinedLUsAreBoundedByDefinedPUs() {
    test::OpenedTask t(NodeType::EndNode, TASK_MAJOR);
    t.Enter(TASK_MAJOR, 48, 3);
    t.window = t.Open(TASK_SESSION);
    QVERIFY(t.window);
    t.started->boxes.Expect(MBID_OK);
    t.Type(81, QStringLiteral("5"));
    QCOMPARE(t.F(81).Value, 3);
    QCOMPARE(t.started->boxes.shown.size(), 1);
    QVERIFY(t.started->boxes.shown[0].text.endsWith(QStringLiteral("from 0 to 3.")));
    QCOMPARE(t.window->infoLine()->text(),
             QStringLiteral("Equation: (Dynamically defined LUs * 272) / 1024 = 0.80 K"));
    KALMIR_VERIFY_TOTALS(t.e());
}

// Moving the focus into a field is a notification like any other: the field is calculated
// and shows its equation.
void SessionWindowTest::movingTheFocusIntoAFieldShowsItsEquation() {
    test::OpenedTask t(NodeType::NetworkNode, TASK_SESSION);
    QVERIFY(t.window);
    t.Spin(58)->setFocus();
    QCOMPARE(t.window->infoLine()->text(),
             QStringLiteral("Equation: (LU 6.2 sessions * 911) / 1024 = 0.00 K"));
    t.F(3).Value = 1000;  // IOBUF size, as if changed elsewhere without this field's calculation
    t.Spin(55)->setFocus();
    QCOMPARE(t.F(55).Storage, (1000 + 3337) / 1024.0);
    QCOMPARE(t.window->infoLine()->text(),
             QStringLiteral("Equation: (QIRA LUs * (3243 + (IOBUF + 94))) / 1024 = 4.24 K"));
}

void SessionWindowTest::helpPanelsOfTheOtherSessionWindow_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("panel");  // 0: the field's own help
    QTest::newRow("cross-network APPL sessions, end node") << NodeType::EndNode << 648 << 14015;
    QTest::newRow("cross-network APPL sessions, migration data host")
        << NodeType::MigrationDataHost << 648 << 14015;
    QTest::newRow("cross-network APPL sessions, network node") << NodeType::NetworkNode << 648 << 0;
    QTest::newRow("cross-node APPL sessions, end node") << NodeType::EndNode << 645 << 14025;
    QTest::newRow("cross-node APPL sessions, interchange node") << NodeType::InterchangeNode << 645 << 0;
    QTest::newRow("non-QIRA LUs") << NodeType::NetworkNode << 556 << 14045;
    QTest::newRow("LU 6.2 sessions") << NodeType::EndNode << 558 << 14035;
    QTest::newRow("QIRA LUs") << NodeType::EndNode << 555 << 0;
    QTest::newRow("subarea window") << NodeType::Subarea << 556 << 0;
}

void SessionWindowTest::helpPanelsOfTheOtherSessionWindow() {
    QFETCH(NodeType, config);
    QFETCH(int, control);
    QFETCH(int, panel);
    test::OpenedTask t(config, TASK_SESSION);
    QVERIFY(t.window);
    SpinButton* spin = t.Spin(control - 500);
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_F1);
    const HelpRouter& help = t.program().help();
    const int window = config == NodeType::Subarea ? 13000 : 14000;
    QCOMPARE(help.activeWindow(), window);
    QCOMPARE(help.relativeItem(), control);
    if (panel)
        QCOMPARE(*help.last(), (HelpRequest{HelpRequest::Kind::Panel, window, panel}));
    else
        QCOMPARE(*help.last(), (HelpRequest{HelpRequest::Kind::Context, window, control}));
}

void SessionWindowTest::escapeDoesNothing() {
    test::OpenedTask t(NodeType::Subarea, TASK_SESSION);
    QVERIFY(t.window);
    t.Type(53, QStringLiteral("100"));
    QTest::keyClick(t.Spin(53), Qt::Key_Escape);
    QVERIFY(t.window->isVisible());
    QVERIFY(t.window->dialog()->isVisible());
    QCOMPARE(t.F(53).Value, 100);
    QCOMPARE(t.window->infoLine()->text(),
             QStringLiteral("Equation: (LU-LU BF sessions * 168) / 1024 = 16.41 K"));
    QVERIFY(!t.window->dialog()->close());
}

QTEST_MAIN(SessionWindowTest)
#include "session_window_test.moc"
