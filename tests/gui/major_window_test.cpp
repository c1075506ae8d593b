// The Major Node Activation window driven as a user would: typing, arrows, focus moves and
// the session manager question, through the rules between its fields. After every edit the
// totals are those of a fresh full calculation of the same values.

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "app/main_window.h"
#include "app/menus.h"
#include "config_texts.h"
#include "estimate.h"
#include "field_rules.h"
#include "gui_fixture.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

namespace {

struct MajorWindow : test::OpenedTask {
    explicit MajorWindow(NodeType config) : OpenedTask(config, TASK_MAJOR) {}
};

}  // namespace

class MajorWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::PinFont(); }

    void subareaTOLVsGiveTheLimitsOfMaxbfruTOLVs();
    void nodeTypesWithoutSubareaSupportHoldTheirFieldsAtZero_data();
    void nodeTypesWithoutSubareaSupportHoldTheirFieldsAtZero();
    void q58sOpenTheirAdaptersAndLines();
    void traceBufferNumberFollowsItsSize();
    void dependentLUsRaiseDefinedLUs();
    void typedDigitsMoveNoDependantUntilTheEntryIsFinished_data();
    void typedDigitsMoveNoDependantUntilTheEntryIsFinished();
    void loweringDefinedPUsResetsActivatedPUs_data();
    void loweringDefinedPUsResetsActivatedPUs();
    void loweringMaxSubareaNumberCorrectsCommSubareas();
    void aboveTheUpperLimitWaitsForLeavingOnlyWhereTheHelpSaysSo_data();
    void aboveTheUpperLimitWaitsForLeavingOnlyWhereTheHelpSaysSo();
    void switchedNodesOfZeroCloseTheirFields();
    void mpcMajorNodesOpenTheirAddressesAndBuffers();
    void snaPUsShowTheNetworkTotalsRightAtOnce();
    void valueFromHostDataIsNotReadBack();
    void subareaWindowOpensWithItsValues();
    void sessionManagerAnswerThroughAScreenReader();
    void helpOnSnaPUs_data();
    void helpOnSnaPUs();
    void escapeAndClosingLeaveTheDialog();
    void configurationChangeWithTheWindowOpen_data();
    void configurationChangeWithTheWindowOpen();
    void configurationChangeBeforeTheWindowExists();
};

void MajorWindowTest::subareaTOLVsGiveTheLimitsOfMaxbfruTOLVs() {
    MajorWindow m(NodeType::Subarea);
    QVERIFY(m.window);
    m.TypeAndLeave(5, QStringLiteral("3"));
    QVERIFY(m.Enabled(6));
    QCOMPARE(m.Spin(6)->lowerLimit(), 3);
    QCOMPARE(m.Spin(6)->upperLimit(), 765);
    QCOMPARE(m.F(6).Min, 3);
    QCOMPARE(m.F(6).Max, 765);
    QCOMPARE(m.F(6).Value, 3);  // pulled up from its default 1
    KALMIR_VERIFY_TOTALS(m.e());
    m.TypeAndLeave(5, QStringLiteral("0"));
    QCOMPARE(m.F(6).Value, 0);
    QCOMPARE(m.Spin(6)->currentValue(), 0);
    QVERIFY(!m.Enabled(6));
    QCOMPARE(m.F(5).Storage, 0.0);
    QCOMPARE(m.F(6).Storage, 0.0);
    KALMIR_VERIFY_TOTALS(m.e());
    QVERIFY(m.started->boxes.unexpected.isEmpty());
}

void MajorWindowTest::nodeTypesWithoutSubareaSupportHoldTheirFieldsAtZero_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<bool>("subarea");
    QTest::newRow("end node") << NodeType::EndNode << false;
    QTest::newRow("network node") << NodeType::NetworkNode << false;
    QTest::newRow("migration data host") << NodeType::MigrationDataHost << false;
    QTest::newRow("subarea") << NodeType::Subarea << true;
    QTest::newRow("interchange node") << NodeType::InterchangeNode << true;
}

void MajorWindowTest::nodeTypesWithoutSubareaSupportHoldTheirFieldsAtZero() {
    QFETCH(NodeType, config);
    QFETCH(bool, subarea);
    MajorWindow m(config);
    QVERIFY(m.window);
    // TOLVs, CTCs and Comm. subareas with their dependants, and the five MPC fields.
    for (int n : {5, 6, 11, 12, 13, 22}) {
        QCOMPARE(m.Enabled(n), subarea);
        QCOMPARE(m.F(n).Value, subarea ? 1 : 0);
        QCOMPARE(m.Spin(n)->currentValue(), m.F(n).Value);
    }
    QCOMPARE(m.Enabled(120), subarea);
    for (int n : {120, 121, 122, 123, 124}) QCOMPARE(m.F(n).Value, 0);
    for (int n : {121, 122, 123, 124}) QVERIFY(!m.Enabled(n));  // MPC major nodes hold 0
    // A screen reader hears the disabled ones as unavailable.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(m.Spin(121));
    QVERIFY(a->state().disabled);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("READ addresses"));
    test::SetAccessibleValue(m.Spin(121), 5);  // and cannot set it
    QCOMPARE(m.Spin(121)->currentValue(), 0);
    QCOMPARE(m.F(121).Value, 0);
    KALMIR_VERIFY_TOTALS(m.e());
    QVERIFY(m.started->boxes.shown.isEmpty());
}

void MajorWindowTest::q58sOpenTheirAdaptersAndLines() {
    MajorWindow m(NodeType::NetworkNode);
    QVERIFY(m.window);
    for (int n : {8, 9, 10}) QVERIFY(!m.Enabled(n));
    m.TypeAndLeave(7, QStringLiteral("2"));
    struct Expect {
        int n, lower, upper;
    };
    for (const Expect& x : {Expect{8, 2, 198}, Expect{9, 2, 4}, Expect{10, 2, 2 * 9999}}) {
        QVERIFY(m.Enabled(x.n));
        QCOMPARE(m.Spin(x.n)->lowerLimit(), x.lower);
        QCOMPARE(m.Spin(x.n)->upperLimit(), x.upper);
        QCOMPARE(m.F(x.n).Value, 2);
        QCOMPARE(m.F(x.n).Default, 2);
    }
    KALMIR_VERIFY_TOTALS(m.e());
    m.TypeAndLeave(8, QStringLiteral("5"));  // XCA major nodes give Q58 lines their limits
    QCOMPARE(m.Spin(10)->lowerLimit(), 5);
    QCOMPARE(m.Spin(10)->upperLimit(), 5 * 9999);
    QCOMPARE(m.F(10).Value, 5);
    QCOMPARE(m.F(10).Default, 5);
    KALMIR_VERIFY_TOTALS(m.e());
    QTest::keyClick(m.Spin(9), Qt::Key_Up);  // Q58 adapters step inside their limits
    QTest::keyClick(m.Spin(9), Qt::Key_Up);
    QTest::keyClick(m.Spin(9), Qt::Key_Up);
    QCOMPARE(m.F(9).Value, 4);
    KALMIR_VERIFY_TOTALS(m.e());
    m.TypeAndLeave(7, QStringLiteral("0"));
    for (int n : {8, 9, 10}) {
        QVERIFY(!m.Enabled(n));
        QCOMPARE(m.F(n).Value, 0);
        QCOMPARE(m.F(n).Storage, 0.0);
    }
    KALMIR_VERIFY_TOTALS(m.e());
    QVERIFY(m.started->boxes.shown.isEmpty());
}

void MajorWindowTest::traceBufferNumberFollowsItsSize() {
    MajorWindow m(NodeType::NetworkNode);
    QVERIFY(m.window);
    m.TypeAndLeave(17, QStringLiteral("0"));
    QCOMPARE(m.F(18).Value, 0);
    QCOMPARE(m.Spin(18)->currentValue(), 0);
    QCOMPARE(m.F(18).Min, 0);
    QVERIFY(!m.Enabled(18));
    KALMIR_VERIFY_TOTALS(m.e());
    m.TypeAndLeave(17, QStringLiteral("8"));
    QVERIFY(m.Enabled(18));
    QCOMPARE(m.F(18).Min, 2);
    QCOMPARE(m.Spin(18)->lowerLimit(), 2);
    QCOMPARE(m.F(18).Value, 4);  // its default
    QCOMPARE(m.F(18).Storage, 32.0);
    KALMIR_VERIFY_TOTALS(m.e());
    m.TypeAndLeave(17, QStringLiteral("16"));  // from one size to another: the number stays
    QCOMPARE(m.F(18).Value, 4);
    m.TypeAndLeave(17, QStringLiteral("0"));
    QCOMPARE(m.F(18).Value, 0);
    QVERIFY(!m.Enabled(18));
    KALMIR_VERIFY_TOTALS(m.e());
    // The SAW buffers follow the same rule; their number's default is 2.
    m.TypeAndLeave(19, QStringLiteral("0"));
    QVERIFY(!m.Enabled(20));
    m.TypeAndLeave(19, QStringLiteral("3"));
    QCOMPARE(m.F(20).Value, 2);
    QCOMPARE(m.F(20).Storage, 6.0);
    KALMIR_VERIFY_TOTALS(m.e());
    QVERIFY(m.started->boxes.shown.isEmpty());
}

void MajorWindowTest::dependentLUsRaiseDefinedLUs() {
    MajorWindow m(NodeType::NetworkNode);
    QVERIFY(m.window);
    QCOMPARE(m.F(50).Default, 1);  // no dependent LUs leave the default of one defined LU
    m.TypeAndLeave(45, QStringLiteral("10"));
    QCOMPARE(m.F(50).Value, 10);
    QCOMPARE(m.F(50).Min, 10);
    QCOMPARE(m.F(50).Default, 10);
    QCOMPARE(m.Spin(50)->lowerLimit(), 10);
    QCOMPARE(m.Spin(50)->currentValue(), 10);
    KALMIR_VERIFY_TOTALS(m.e());
    m.TypeAndLeave(50, QStringLiteral("40"));
    m.TypeAndLeave(45, QStringLiteral("3"));  // fewer dependent LUs leave the defined ones as they are
    QCOMPARE(m.F(50).Value, 40);
    QCOMPARE(m.F(50).Min, 3);
    QCOMPARE(m.F(50).Default, 3);
    KALMIR_VERIFY_TOTALS(m.e());
    QVERIFY(m.started->boxes.shown.isEmpty());
}

void MajorWindowTest::typedDigitsMoveNoDependantUntilTheEntryIsFinished_data() {
    QTest::addColumn<int>("finish");  // the key that finishes the entry; 0: another window is activated
    QTest::addColumn<int>("step");    // what the finishing adds to the typed value
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0;
    QTest::newRow("up arrow") << int(Qt::Key_Up) << 1;
    QTest::newRow("another window activated") << 0 << 0;
}

// The digits on the way to a typed value are no value of their own. SNA PUs typed "300"
// pass through "3", which would limit MAXBFRU PUs to 765; Dependent LUs typed "1000" and
// corrected to "100" pass through a count that would raise Defined LUs to 1000. Until the
// entry is finished no dependant moves; then the rules run once, with the value entered.
void MajorWindowTest::typedDigitsMoveNoDependantUntilTheEntryIsFinished() {
    QFETCH(int, finish);
    QFETCH(int, step);
    MajorWindow m(NodeType::NetworkNode);
    QVERIFY(m.window);
    MainWindow* main = m.program().windows().mainWindow();
    auto finishEntry = [&](int n) {
        if (finish != 0) {
            QTest::keyClick(m.Spin(n), Qt::Key(finish));
            QCoreApplication::processEvents();
            return true;
        }
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main)) return false;
        m.window->activateWindow();
        return QTest::qWaitForWindowActive(m.window);
    };
    m.TypeAndLeave(14, QStringLiteral("100"));
    m.TypeAndLeave(15, QStringLiteral("5000"));
    QCOMPARE(m.F(15).Value, 5000);
    m.Type(14, QStringLiteral("3"));
    QCOMPARE(m.F(14).Value, 3);
    QCOMPARE(m.F(15).Value, 5000);
    KALMIR_VERIFY_TOTALS(m.e());
    QTest::keyClicks(m.Spin(14), QStringLiteral("00"));
    QCOMPARE(m.F(15).Value, 5000);
    QVERIFY(finishEntry(14));
    const int snaPUs = 300 + step;
    QCOMPARE(m.F(14).Value, snaPUs);
    QCOMPARE(m.F(15).Value, 5000);
    QCOMPARE(m.Spin(15)->currentValue(), 5000);
    QCOMPARE(m.Spin(15)->lowerLimit(), snaPUs);
    QCOMPARE(m.Spin(15)->upperLimit(), 255 * snaPUs);
    KALMIR_VERIFY_TOTALS(m.e());

    QCOMPARE(m.F(50).Value, 1);
    m.Type(45, QStringLiteral("1000"));
    QCOMPARE(m.F(50).Value, 1);
    QTest::keyClick(m.Spin(45), Qt::Key_Backspace);
    QCOMPARE(m.F(45).Value, 100);
    QCOMPARE(m.F(50).Value, 1);
    QCOMPARE(m.Spin(50)->currentValue(), 1);
    KALMIR_VERIFY_TOTALS(m.e());
    QVERIFY(finishEntry(45));
    const int dependentLUs = 100 + step;
    QCOMPARE(m.F(45).Value, dependentLUs);
    QCOMPARE(m.F(50).Value, dependentLUs);
    QCOMPARE(m.F(50).Min, dependentLUs);
    QCOMPARE(m.F(50).Default, dependentLUs);
    QCOMPARE(m.Spin(50)->currentValue(), dependentLUs);
    QCOMPARE(m.Spin(50)->lowerLimit(), dependentLUs);
    KALMIR_VERIFY_TOTALS(m.e());
    QVERIFY(m.started->boxes.shown.isEmpty());
}

void MajorWindowTest::loweringDefinedPUsResetsActivatedPUs_data() {
    QTest::addColumn<bool>("networkWindow");
    QTest::newRow("network activation window open") << true;
    QTest::newRow("network activation window not yet created") << false;
}

void MajorWindowTest::loweringDefinedPUsResetsActivatedPUs() {
    QFETCH(bool, networkWindow);
    MajorWindow m(NodeType::NetworkNode);
    QVERIFY(m.window);
    TaskWindow* net = networkWindow ? m.program().commands().OpenTask(TASK_NETWORK) : nullptr;
    m.Type(48, QStringLiteral("10"));
    QCOMPARE(m.F(49).Max, 10);
    if (net) {
        QCOMPARE(net->dialog()->Spin(49)->upperLimit(), 10);
        test::Type(net->dialog()->Spin(49), QStringLiteral("6"));
        m.program().commands().OpenTask(TASK_MAJOR);  // back to the Major Node Activation window
        QVERIFY(QTest::qWaitForWindowActive(m.window));
    } else {
        m.F(49).Value = 6;  // as a data file would leave it
        m.e().RecalculateAll();
    }
    m.Type(48, QStringLiteral("20"));  // raising leaves the activated PUs, "2" on the way too
    test::Leave(m.Spin(48));
    QCOMPARE(m.F(49).Value, 6);
    m.Type(48, QStringLiteral("8"));  // lowering puts them back to one when the user leaves
    QCOMPARE(m.F(49).Value, 6);
    test::Leave(m.Spin(48));
    QCOMPARE(m.F(49).Value, 1);
    QCOMPARE(m.F(49).Max, 8);
    KALMIR_VERIFY_TOTALS(m.e());
    if (!net) net = m.program().commands().OpenTask(TASK_NETWORK);
    QCOMPARE(net->dialog()->Spin(49)->currentValue(), 1);
    QCOMPARE(net->dialog()->Spin(49)->upperLimit(), 8);
    QCOMPARE(net->statusLine()->text(),
             QString::fromStdString(Estimate::TaskTotalsLine(m.e().netcommon, m.e().netprivate)));
    QVERIFY(m.started->boxes.shown.isEmpty());
}

// Comm. subareas may not exceed Max subarea number: a count left above it once Max subarea
// number is entered is corrected to it, with the range message, before it is costed.
void MajorWindowTest::loweringMaxSubareaNumberCorrectsCommSubareas() {
    MajorWindow m(NodeType::Subarea);
    QVERIFY(m.window);
    m.Type(22, QStringLiteral("400"));
    test::Leave(m.Spin(22));
    QCOMPARE(m.F(22).Value, 400);
    m.Type(47, QStringLiteral("300"));  // through "3" and "30", below its own minimum
    QVERIFY(m.started->boxes.shown.isEmpty());
    m.started->boxes.Expect(MBID_OK);
    test::Leave(m.Spin(47));
    QCOMPARE(m.started->boxes.shown.size(), 1);
    QCOMPARE(m.started->boxes.shown[0].text,
             QStringLiteral("The value you entered for Comm. subareas (400) is out of range.  It has been "
                            "changed to the nearest valid number.  You can change the value to a number "
                            "from 0 to 300."));
    QCOMPARE(m.F(22).Value, 300);
    QCOMPARE(m.F(22).Max, 300);
    QCOMPARE(m.Spin(22)->currentValue(), 300);
    QCOMPARE(m.Spin(22)->upperLimit(), 300);
    QCOMPARE(m.F(47).Value, 300);
    KALMIR_VERIFY_TOTALS(m.e());
    // An arrow step is an entry of its own; a count within the limit stays.
    QTest::keyClick(m.Spin(47), Qt::Key_Up);
    QCOMPARE(m.Spin(22)->upperLimit(), 301);
    QCOMPARE(m.F(22).Value, 300);
    QCOMPARE(m.started->boxes.shown.size(), 1);
    KALMIR_VERIFY_TOTALS(m.e());
    QVERIFY(m.started->boxes.unexpected.isEmpty());
}

// The fields the help panels name as checked only on leaving take a value above their upper
// limit until the user leaves; any other field corrects it at the keystroke that passes it.
void MajorWindowTest::aboveTheUpperLimitWaitsForLeavingOnlyWhereTheHelpSaysSo_data() {
    QTest::addColumn<int>("n");
    for (int n : LimitsCheckedOnLeaving()) QTest::newRow(qPrintable(QString::number(n))) << n;
    QTest::newRow("TOLVs, checked as typed") << 5;
    QTest::newRow("Defined PUs, checked as typed") << 48;
}

void MajorWindowTest::aboveTheUpperLimitWaitsForLeavingOnlyWhereTheHelpSaysSo() {
    QFETCH(int, n);
    MajorWindow m(NodeType::Subarea);
    QVERIFY(m.window);
    const std::int32_t max = m.F(n).Max;
    m.started->boxes.Expect(MBID_OK);
    m.Type(n, QString::number(max + 1));
    const bool onLeaving = ChecksLimitsOnLeaving(n);
    QCOMPARE(m.started->boxes.shown.size(), onLeaving ? 0 : 1);
    QCOMPARE(m.F(n).Value, onLeaving ? max + 1 : max);
    test::Leave(m.Spin(n));
    QCOMPARE(m.started->boxes.shown.size(), 1);
    QVERIFY(m.started->boxes.shown[0].text.endsWith(QStringLiteral("%1 to %2.").arg(m.F(n).Min).arg(max)));
    QCOMPARE(m.F(n).Value, max);
    QCOMPARE(m.Spin(n)->currentValue(), max);
    KALMIR_VERIFY_TOTALS(m.e());
    QVERIFY(m.started->boxes.unexpected.isEmpty());
}

void MajorWindowTest::switchedNodesOfZeroCloseTheirFields() {
    MajorWindow m(NodeType::NetworkNode);
    QVERIFY(m.window);
    for (int n : {67, 68, 69, 70}) QVERIFY(!m.Enabled(n));
    m.TypeAndLeave(66, QStringLiteral("3"));
    for (int n : {67, 68, 69, 70}) QVERIFY(m.Enabled(n));
    m.Type(67, QStringLiteral("5"));
    m.Type(68, QStringLiteral("7"));
    QCOMPARE(m.F(68).Storage, (37 * 7 + 4 * 3) / 1024.0);
    KALMIR_VERIFY_TOTALS(m.e());
    m.TypeAndLeave(66, QStringLiteral("0"));
    for (int n : {67, 68, 69, 70}) {
        QVERIFY(!m.Enabled(n));
        QCOMPARE(m.F(n).Value, m.F(n).Min);
        QCOMPARE(m.F(n).Storage, 0.0);
    }
    KALMIR_VERIFY_TOTALS(m.e());
}

void MajorWindowTest::mpcMajorNodesOpenTheirAddressesAndBuffers() {
    MajorWindow m(NodeType::Subarea);
    QVERIFY(m.window);
    m.TypeAndLeave(120, QStringLiteral("2"));
    for (int n : {121, 122}) {
        QVERIFY(m.Enabled(n));
        QCOMPARE(m.Spin(n)->lowerLimit(), 2);
        QCOMPARE(m.Spin(n)->upperLimit(), 999999);  // their own maximum, not MPC major nodes'
        QCOMPARE(m.F(n).Value, 2);
    }
    for (int n : {123, 124}) {
        QVERIFY(m.Enabled(n));
        QCOMPARE(m.Spin(n)->upperLimit(), 32);
        QCOMPARE(m.F(n).Value, 2);
    }
    KALMIR_VERIFY_TOTALS(m.e());
    m.TypeAndLeave(121, QStringLiteral("3"));
    QCOMPARE(m.Spin(123)->lowerLimit(), 3);
    QCOMPARE(m.Spin(123)->upperLimit(), 48);
    QCOMPARE(m.F(123).Value, 3);
    KALMIR_VERIFY_TOTALS(m.e());
    m.TypeAndLeave(120, QStringLiteral("0"));
    for (int n : {121, 122, 123, 124}) {
        QVERIFY(!m.Enabled(n));
        QCOMPARE(m.F(n).Value, 0);
        QCOMPARE(m.F(n).Storage, 0.0);
    }
    KALMIR_VERIFY_TOTALS(m.e());
    QVERIFY(m.started->boxes.shown.isEmpty());
}

// SNA PUs and Non-SNA terminals count in the network task's private storage: the Network
// Activation window's totals line is right at once.
void MajorWindowTest::snaPUsShowTheNetworkTotalsRightAtOnce() {
    MajorWindow m(NodeType::NetworkNode);
    QVERIFY(m.window);
    TaskWindow* net = m.program().commands().OpenTask(TASK_NETWORK);
    m.program().commands().OpenTask(TASK_MAJOR);
    for (int n : {14, 16}) {
        const double before = m.e().netprivate;
        m.Type(n, QStringLiteral("100"));
        QCOMPARE(m.e().netprivate, before + 100 * 48 / 1024.0);
        QCOMPARE(net->statusLine()->text(),
                 QString::fromStdString(Estimate::TaskTotalsLine(m.e().netcommon, m.e().netprivate)));
        KALMIR_VERIFY_TOTALS(m.e());
    }
}

void MajorWindowTest::valueFromHostDataIsNotReadBack() {
    MajorWindow m(NodeType::NetworkNode);
    QVERIFY(m.window);
    // The host data loader marks the field and then puts the value into the spin button;
    // the handler takes the field's value, not what the spin button reports.
    m.F(7).Value = 5;
    m.F(7).hostdata = 1;
    m.Spin(7)->setCurrentValue(3);
    QCOMPARE(m.F(7).Value, 5);
    QCOMPARE(m.F(7).hostdata, 0);
    QCOMPARE(m.F(8).Min, 5);  // the rules ran on the host value
    QCOMPARE(m.F(8).Max, 5 * 99);
    m.Spin(7)->setCurrentValue(3);  // read again from now on
    QCOMPARE(m.F(7).Value, 3);
}

// The window loads its fields in its own order; a field that reads another one's spin
// button before that one is loaded must not take its empty value (Comm. subareas would be
// limited by a Max subarea number of 0).
void MajorWindowTest::subareaWindowOpensWithItsValues() {
    MajorWindow m(NodeType::Subarea);
    QVERIFY(m.window);
    QCOMPARE(m.F(22).Value, 1);
    QCOMPARE(m.F(22).Max, m.F(47).Value);
    QCOMPARE(m.Spin(22)->upperLimit(), 511);
    QVERIFY(m.started->boxes.shown.isEmpty());
    KALMIR_VERIFY_TOTALS(m.e());
    QVERIFY(!m.program().windows().menus(Frame::Main)->IsEnabled(10021));  // nothing differs from its default
}

void MajorWindowTest::sessionManagerAnswerThroughAScreenReader() {
    MajorWindow m(NodeType::NetworkNode);
    QVERIFY(m.window);
    auto* yes = m.window->findChild<QRadioButton*>(QStringLiteral("radio_11015"));
    auto* no = m.window->findChild<QRadioButton*>(QStringLiteral("radio_11025"));
    QVERIFY(no->isChecked());  // the question shows the answer the field holds
    QVERIFY(!m.Enabled(126));
    // Tabbing onto an answer reads the question with it.
    for (QRadioButton* answer : {yes, no})
        QCOMPARE(QAccessible::queryAccessibleInterface(answer)->text(QAccessible::Description),
                 QStringLiteral("Will you have any session manager applications?"));
    QAccessible::queryAccessibleInterface(yes)->actionInterface()->doAction(
        QAccessibleActionInterface::toggleAction());
    QCOMPARE(m.F(125).Value, 1);
    QVERIFY(m.Enabled(126));
    m.Type(126, QStringLiteral("40"));
    QCOMPARE(m.e().priACBsK, 40 / 1024.0 * 606);
    KALMIR_VERIFY_TOTALS(m.e());
    yes->setFocus();
    QTest::keyClick(yes, Qt::Key_Left);  // the arrow keys move the answer to No
    QCOMPARE(m.F(125).Value, 0);
    QCOMPARE(m.F(126).Value, m.F(126).Min);
    QVERIFY(!m.Enabled(126));
    KALMIR_VERIFY_TOTALS(m.e());
}

void MajorWindowTest::helpOnSnaPUs_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<bool>("panel");
    QTest::newRow("end node") << NodeType::EndNode << true;
    QTest::newRow("migration data host") << NodeType::MigrationDataHost << true;
    QTest::newRow("network node") << NodeType::NetworkNode << false;
    QTest::newRow("subarea") << NodeType::Subarea << false;
}

void MajorWindowTest::helpOnSnaPUs() {
    QFETCH(NodeType, config);
    QFETCH(bool, panel);
    MajorWindow m(config);
    QVERIFY(m.window);
    m.Spin(14)->setFocus();
    QTest::keyClick(m.Spin(14), Qt::Key_F1);
    const HelpRouter& help = m.program().help();
    QVERIFY(help.last());
    QCOMPARE(help.activeWindow(), 11000);
    QCOMPARE(help.relativeItem(), 514);
    if (panel)
        QCOMPARE(*help.last(), (HelpRequest{HelpRequest::Kind::Panel, 11000, 11035}));
    else
        QCOMPARE(*help.last(), (HelpRequest{HelpRequest::Kind::Context, 11000, 514}));
    m.Spin(2)->setFocus();  // any other field: its own help
    QTest::keyClick(m.Spin(2), Qt::Key_F1);
    QCOMPARE(*help.last(), (HelpRequest{HelpRequest::Kind::Context, 11000, 502}));
}

void MajorWindowTest::escapeAndClosingLeaveTheDialog() {
    MajorWindow m(NodeType::NetworkNode);
    QVERIFY(m.window);
    m.Type(48, QStringLiteral("12"));
    QTest::keyClick(m.Spin(48), Qt::Key_Escape);
    QVERIFY(m.window->dialog()->isVisible());
    QVERIFY(m.window->isVisible());
    QCOMPARE(m.F(48).Value, 12);
    QVERIFY(!m.window->dialog()->close());
    QVERIFY(m.window->dialog()->isVisible());
}

void MajorWindowTest::configurationChangeWithTheWindowOpen_data() {
    QTest::addColumn<NodeType>("from");
    QTest::addColumn<NodeType>("to");
    QTest::newRow("subarea to network node") << NodeType::Subarea << NodeType::NetworkNode;
    QTest::newRow("end node to interchange node") << NodeType::EndNode << NodeType::InterchangeNode;
}

// What the Major Node Activation window does when the node type changes between one with
// subarea support and one without (the configuration command has already set the new node
// type).
void MajorWindowTest::configurationChangeWithTheWindowOpen() {
    QFETCH(NodeType, from);
    QFETCH(NodeType, to);
    MajorWindow m(from);
    QVERIFY(m.window);
    const bool subarea = HasSubareaSupport(to);
    m.window->resize(m.window->width(), 12 * m.program().metrics().cyChar);
    m.window->client()->verticalScrollBar()->setValue(m.window->client()->verticalScrollBar()->maximum());
    m.e().config = to;
    m.program().commands().EnableMajNodeFields(subarea);
    // (The defaults of the dependants follow with Set to defaults, which the configuration
    // change runs next.)
    for (int n : {5, 6, 11, 12, 13, 22}) {
        QCOMPARE(m.F(n).Value, subarea ? 1 : 0);
        if (n == 5 || n == 11 || n == 22 || !subarea) QCOMPARE(m.F(n).Default, subarea ? 1 : 0);
        QCOMPARE(m.Spin(n)->currentValue(), m.F(n).Value);
        QCOMPARE(m.Enabled(n), subarea);
    }
    QCOMPARE(m.Enabled(120), subarea);
    QCOMPARE(m.window->client()->verticalScrollBar()->value(), 0);
    QCOMPARE(m.window->infoLine()->text(), QString::fromStdString(m.e().EquationLine(2)));
    QTRY_COMPARE(QApplication::focusWidget(), m.program().windows().mainWindow()->taskList());
    QCOMPARE(m.program().editing().majorFocusPending(), !subarea);
    // The task's own totals follow at once (the configuration change recalculates the
    // other tasks).
    QCOMPARE(test::DifferenceFromAFullCalculation(m.e(), "maj"), QString());
    // Back in the window after a change without subarea support, Trace table size has the
    // focus, once.
    m.program().commands().OpenTask(TASK_MAJOR);
    QVERIFY(QTest::qWaitForWindowActive(m.window));
    QCOMPARE(QApplication::focusWidget() == m.Spin(2), !subarea);
    QCOMPARE(m.program().editing().majorFocusPending(), false);
}

void MajorWindowTest::configurationChangeBeforeTheWindowExists() {
    auto s = test::Start(NodeType::Subarea);
    Program& p = *s->program;
    Estimate& e = p.estimate();
    e.config = NodeType::NetworkNode;
    p.commands().EnableMajNodeFields(false);
    for (int n : {5, 6, 11, 12, 13, 22}) QCOMPARE(e.fieldlst[static_cast<std::size_t>(n)].Value, 0);
    QCOMPARE(p.editing().majorFocusPending(), true);
    QCOMPARE(test::DifferenceFromAFullCalculation(e, "maj"), QString());
    TaskWindow* w = p.commands().OpenTask(TASK_MAJOR);
    QVERIFY(!w->dialog()->Spin(5)->isEnabled());
    QCOMPARE(w->dialog()->Spin(22)->currentValue(), 0);
}

QTEST_MAIN(MajorWindowTest)
#include "major_window_test.moc"
