// The Network Activation and Dynamic Definition windows driven as a user would. After every
// edit the totals are those of a fresh full calculation of the same values.

#include <QLabel>
#include <QTest>

#include "app/main_window.h"
#include "config_texts.h"
#include "estimate.h"
#include "gui_fixture.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

class NetworkWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::PinFont(); }

    void definedPUsLimitActivatedPUs();
    void activatedCountsTellTheirLimitsFromTheStart();
    void loweringActivatedLUsResetsActivatedDependentLUs();
    void raisingActivatedLUsKeepsActivatedDependentLUs();
    void activatedLUsOfZeroAreNotChecked();
    void aLoweringFromAScreenReaderResetsAtOnce_data();
    void aLoweringFromAScreenReaderResetsAtOnce();
    void aResetStaysWithinTheLimitsJustSet_data();
    void aResetStaysWithinTheLimitsJustSet();
    void aTypedLoweringIsNeverForgotten_data();
    void aTypedLoweringIsNeverForgotten();
    void aCountCorrectedOnLeavingIsComparedWithTheCountBeforeTheTyping();
    void aFocusChangeRecalculatesTheDynamicDefinitionFigures();
    void spaceAndEscapeDoNothing_data();
    void spaceAndEscapeDoNothing();
    void helpOnMaximumNumberOfLogons_data();
    void helpOnMaximumNumberOfLogons();
};

namespace {

// Defined LUs in the Major Node Activation window, then the Network Activation window.
test::OpenedTask WithDefinedLUs(int definedLUs) {
    test::OpenedTask t(NodeType::NetworkNode, TASK_MAJOR);
    t.Enter(TASK_MAJOR, 50, definedLUs);
    t.window = t.Open(TASK_NETWORK);
    return t;
}

}  // namespace

void NetworkWindowTest::definedPUsLimitActivatedPUs() {
    test::OpenedTask t(NodeType::NetworkNode, TASK_MAJOR);
    t.Enter(TASK_MAJOR, 48, 10);
    t.window = t.Open(TASK_NETWORK);
    QVERIFY(t.window);
    QCOMPARE(t.Spin(49)->upperLimit(), 10);
    t.started->boxes.Expect(MBID_OK);
    t.Type(49, QStringLiteral("20"));
    QCOMPARE(t.F(49).Value, 10);
    QCOMPARE(t.Spin(49)->currentValue(), 10);
    QCOMPARE(t.started->boxes.shown.size(), 1);
    QCOMPARE(t.started->boxes.shown[0].text,
             QStringLiteral(
                 "The value you entered for Activated PUs (20) is out of range.  It has been changed to "
                 "the nearest valid number.  You can change the value to a number from 0 to 10."));
    QCOMPARE(t.window->infoLine()->text(), QStringLiteral("Equation: (Activated PUs * 6) / 1024 = 0.06 K"));
    KALMIR_VERIFY_TOTALS(t.e());
}

// Opened before Defined PUs or LUs were ever edited, the window tells a screen reader the
// limits the check applies.
void NetworkWindowTest::activatedCountsTellTheirLimitsFromTheStart() {
    test::OpenedTask t(NodeType::NetworkNode, TASK_NETWORK);
    for (auto [activated, defined] : {std::pair{49, 48}, std::pair{51, 50}}) {
        SpinButton* spin = t.Spin(activated);
        QCOMPARE(spin->upperLimit(), t.F(defined).Value);
        QCOMPARE(spin->accessibleDescription(), QStringLiteral("From 0 to %1").arg(t.F(defined).Value));
        spin->stepBy(5);  // an arrow step stops at the limit, with no message
        QCOMPARE(t.F(activated).Value, t.F(defined).Value);
    }
    QVERIFY(t.started->boxes.shown.isEmpty());
    KALMIR_VERIFY_TOTALS(t.e());
}

void NetworkWindowTest::loweringActivatedLUsResetsActivatedDependentLUs() {
    test::OpenedTask t = WithDefinedLUs(20);
    QVERIFY(t.window);
    t.Type(51, QStringLiteral("10"));
    t.Type(52, QStringLiteral("5"));
    QCOMPARE(t.Spin(52)->upperLimit(), 10);
    KALMIR_VERIFY_TOTALS(t.e());
    t.Type(51, QStringLiteral("8"));
    test::Leave(t.Spin(51));
    QCOMPARE(t.F(52).Value, 0);  // back to its default although 5 would fit
    QCOMPARE(t.Spin(52)->currentValue(), 0);
    QCOMPARE(t.F(52).Max, 8);
    QCOMPARE(t.Spin(52)->upperLimit(), 8);
    KALMIR_VERIFY_TOTALS(t.e());
    QVERIFY(t.started->boxes.shown.isEmpty());
}

void NetworkWindowTest::raisingActivatedLUsKeepsActivatedDependentLUs() {
    test::OpenedTask t = WithDefinedLUs(20);
    QVERIFY(t.window);
    t.Type(51, QStringLiteral("8"));
    t.Type(52, QStringLiteral("5"));
    t.Type(51, QStringLiteral("12"));  // through "1" on the way
    test::Leave(t.Spin(51));
    QCOMPARE(t.F(52).Value, 5);
    QCOMPARE(t.Spin(52)->upperLimit(), 12);
    KALMIR_VERIFY_TOTALS(t.e());
    QVERIFY(t.started->boxes.shown.isEmpty());
}

void NetworkWindowTest::activatedLUsOfZeroAreNotChecked() {
    test::OpenedTask t = WithDefinedLUs(20);
    QVERIFY(t.window);
    t.Type(51, QStringLiteral("10"));
    t.Type(52, QStringLiteral("5"));
    t.Type(51, QStringLiteral("0"));
    test::Leave(t.Spin(51));
    QCOMPARE(t.F(51).Value, 0);
    QCOMPARE(t.F(52).Value, 5);
    QCOMPARE(t.F(52).Max, 10);
    KALMIR_VERIFY_TOTALS(t.e());
    QVERIFY(t.started->boxes.shown.isEmpty());
}

void NetworkWindowTest::aLoweringFromAScreenReaderResetsAtOnce_data() {
    QTest::addColumn<int>("task");  // of the lowered field
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("dependant");
    QTest::addColumn<int>("reset");
    QTest::addColumn<int>("focus");  // the field that has the focus meanwhile
    QTest::newRow("defined PUs reset activated PUs") << int(TASK_MAJOR) << 48 << 49 << 1 << 2;
    QTest::newRow("activated LUs reset activated dependent LUs") << int(TASK_NETWORK) << 51 << 52 << 0 << 49;
}

// A value a screen reader sets is entered whole, as an arrow step is: the rules of a lowered
// count apply at once, while another field has the focus, and stay applied.
void NetworkWindowTest::aLoweringFromAScreenReaderResetsAtOnce() {
    QFETCH(int, task);
    QFETCH(int, field);
    QFETCH(int, dependant);
    QFETCH(int, reset);
    QFETCH(int, focus);
    test::OpenedTask t(NodeType::NetworkNode, TASK_MAJOR);
    t.Enter(TASK_MAJOR, 48, 10);
    t.Enter(TASK_MAJOR, 50, 20);
    t.Enter(TASK_NETWORK, 49, 6);
    t.Enter(TASK_NETWORK, 51, 10);
    t.Enter(TASK_NETWORK, 52, 6);
    TaskWindow* network = t.window;
    t.window = t.Open(task);
    QVERIFY(t.window);
    t.Spin(focus)->setFocus();
    test::SetAccessibleValue(t.Spin(field), 4);
    QCOMPARE(t.F(field).Value, 4);
    QCOMPARE(t.F(dependant).Value, reset);
    QCOMPARE(t.F(dependant).Max, 4);
    QCOMPARE(network->dialog()->Spin(dependant)->currentValue(), reset);
    QCOMPARE(network->dialog()->Spin(dependant)->upperLimit(), 4);
    KALMIR_VERIFY_TOTALS(t.e());
    // Into the field and out again: nothing more to do.
    t.Spin(field)->setFocus();
    test::Leave(t.Spin(field));
    QCOMPARE(t.F(dependant).Value, reset);
    KALMIR_VERIFY_TOTALS(t.e());
    QVERIFY(t.started->boxes.shown.isEmpty());
}

void NetworkWindowTest::aResetStaysWithinTheLimitsJustSet_data() {
    QTest::addColumn<int>("defined");
    QTest::addColumn<int>("activated");
    QTest::addColumn<bool>("networkWindow");
    QTest::newRow("defined PUs to 0") << 48 << 49 << true;
    QTest::newRow("defined LUs to 0") << 50 << 51 << true;
    QTest::newRow("defined LUs to 0, network activation window not yet created") << 50 << 51 << false;
}

// Lowering a defined count puts the activated count back to its default, but never above
// the limit the same rule has just given it: no defined LUs leave no activated LUs, and no
// message about a value the user never entered.
void NetworkWindowTest::aResetStaysWithinTheLimitsJustSet() {
    QFETCH(int, defined);
    QFETCH(int, activated);
    QFETCH(bool, networkWindow);
    test::OpenedTask t(NodeType::NetworkNode, TASK_MAJOR);
    t.Enter(TASK_MAJOR, defined, 10);
    if (networkWindow) {
        t.Enter(TASK_NETWORK, activated, 6);
    } else {
        t.F(activated).Value = 6;  // as a data file would leave it
        t.e().RecalculateAll();
    }
    t.Enter(TASK_MAJOR, defined, 0);
    QCOMPARE(t.F(activated).Max, 0);
    QCOMPARE(t.F(activated).Value, 0);
    KALMIR_VERIFY_TOTALS(t.e());
    TaskWindow* net = t.Open(TASK_NETWORK);
    QCOMPARE(net->dialog()->Spin(activated)->currentValue(), 0);
    QCOMPARE(net->dialog()->Spin(activated)->upperLimit(), 0);
    QVERIFY2(t.started->boxes.shown.isEmpty(), qPrintable(t.started->boxes.unexpected.join(u'\n')));
}

void NetworkWindowTest::aTypedLoweringIsNeverForgotten_data() {
    QTest::addColumn<QString>("away");
    QTest::addColumn<int>("max");
    QTest::newRow("tab to the next field") << "tab" << 4;
    QTest::newRow("another window") << "window" << 4;
    QTest::newRow("closing the window") << "close" << 4;
    QTest::newRow("minimising the window") << "minimise" << 4;
    // An arrow step finishes the typing too: from 10, "4" and up is one entry, of 5.
    QTest::newRow("an arrow step") << "arrow" << 5;
}

// The rules of a lowered count wait until the user has finished typing it ("1" is on the
// way to "12"), but however the user leaves the field, they apply.
void NetworkWindowTest::aTypedLoweringIsNeverForgotten() {
    QFETCH(QString, away);
    QFETCH(int, max);
    test::OpenedTask t(NodeType::NetworkNode, TASK_MAJOR);
    t.Enter(TASK_MAJOR, 48, 10);
    t.Enter(TASK_NETWORK, 49, 6);
    t.window = t.Open(TASK_MAJOR);
    QVERIFY(t.window);
    t.Type(48, QStringLiteral("4"));
    QCOMPARE(t.F(49).Value, 6);  // not yet
    if (away == QLatin1String("tab")) {
        test::Leave(t.Spin(48));
    } else if (away == QLatin1String("window")) {
        MainWindow* main = t.program().windows().mainWindow();
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
    } else if (away == QLatin1String("close")) {
        t.window->close();
    } else if (away == QLatin1String("minimise")) {
        t.window->showMinimized();
    } else {
        QTest::keyClick(t.Spin(48), Qt::Key_Up);
    }
    QCoreApplication::processEvents();
    QCOMPARE(t.F(49).Value, 1);
    QCOMPARE(t.F(49).Max, max);
    KALMIR_VERIFY_TOTALS(t.e());
    // Back in the window and out of the field again: nothing more happens.
    t.window = t.Open(TASK_NETWORK);
    t.Type(49, QStringLiteral("3"));
    t.window = t.Open(TASK_MAJOR);
    t.Spin(48)->setFocus();
    test::Leave(t.Spin(48));
    QCOMPARE(t.F(49).Value, 3);
    QVERIFY(t.started->boxes.shown.isEmpty());
}

// Every notification of a network field runs the network and the dynamic definition
// calculations, a focus change included.
// Defined LUs typed below the dependent LUs are corrected once the user has left them. The
// activated LUs then follow the corrected count, compared with the count before the typing
// began, as an arrow step from that count to the corrected one would make them: not the
// digit typed on the way.
void NetworkWindowTest::aCountCorrectedOnLeavingIsComparedWithTheCountBeforeTheTyping() {
    test::OpenedTask t(NodeType::NetworkNode, TASK_MAJOR);
    t.Enter(TASK_MAJOR, 45, 10);  // defined LUs from 10 up, by default 10
    t.Enter(TASK_MAJOR, 50, 40);
    t.Enter(TASK_NETWORK, 51, 30);
    TaskWindow* net = t.window;
    t.window = t.Open(TASK_MAJOR);
    QVERIFY(t.window);
    t.Type(50, QStringLiteral("5"));
    QCOMPARE(t.F(51).Value, 30);
    t.started->boxes.Expect(MBID_OK);
    test::Leave(t.Spin(50));
    QCOMPARE(t.started->boxes.shown.size(), 1);
    QCOMPARE(
        t.started->boxes.shown[0].text,
        QStringLiteral("The value you entered for Defined LUs (5) is out of range.  It has been changed to "
                       "the nearest valid number.  You can change the value to a number from 10 to "
                       "999999."));
    QCOMPARE(t.F(50).Value, 10);
    QCOMPARE(t.F(51).Value, 10);  // lowered from 40: back to the defined LUs' default
    QCOMPARE(t.F(51).Max, 10);
    QCOMPARE(net->dialog()->Spin(51)->currentValue(), 10);
    QCOMPARE(net->dialog()->Spin(51)->upperLimit(), 10);
    KALMIR_VERIFY_TOTALS(t.e());
    QVERIFY(t.started->boxes.unexpected.isEmpty());
}

void NetworkWindowTest::aFocusChangeRecalculatesTheDynamicDefinitionFigures() {
    test::OpenedTask t(NodeType::NetworkNode, TASK_NETWORK);
    QVERIFY(t.window);
    t.F(62).Value = 400;  // as if set elsewhere, without a calculation
    QVERIFY(!test::DifferenceFromAFullCalculation(t.e()).isEmpty());
    t.Spin(51)->setFocus();
    KALMIR_VERIFY_TOTALS(t.e());
    QCOMPARE(t.window->statusLine()->text(),
             QString::fromStdString(Estimate::TaskTotalsLine(t.e().netcommon, t.e().netprivate)));
}

void NetworkWindowTest::spaceAndEscapeDoNothing_data() {
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("field");
    QTest::newRow("network activation") << int(TASK_NETWORK) << 49;
    QTest::newRow("dynamic definition") << int(TASK_DYNAMIC) << 63;
}

void NetworkWindowTest::spaceAndEscapeDoNothing() {
    QFETCH(int, task);
    QFETCH(int, field);
    test::OpenedTask t(NodeType::NetworkNode, task);
    QVERIFY(t.window);
    const int before = t.F(field).Value;
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Escape}) {
        QTest::keyClick(t.Spin(field), key);
        QVERIFY(t.window->isVisible());
        QVERIFY(t.window->dialog()->isVisible());
        QCOMPARE(t.F(field).Value, before);
        QCOMPARE(t.Spin(field)->currentValue(), before);
    }
    QVERIFY(!t.window->dialog()->close());
}

void NetworkWindowTest::helpOnMaximumNumberOfLogons_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<bool>("panel");
    QTest::newRow("subarea") << NodeType::Subarea << false;
    QTest::newRow("network node") << NodeType::NetworkNode << true;
    QTest::newRow("end node") << NodeType::EndNode << true;
}

void NetworkWindowTest::helpOnMaximumNumberOfLogons() {
    QFETCH(NodeType, config);
    QFETCH(bool, panel);
    test::OpenedTask t(config, TASK_DYNAMIC);
    QVERIFY(t.window);
    const HelpRouter& help = t.program().help();
    t.Spin(64)->setFocus();
    QTest::keyClick(t.Spin(64), Qt::Key_F1);
    QCOMPARE(help.relativeItem(), 564);
    if (panel)
        QCOMPARE(*help.last(), (HelpRequest{HelpRequest::Kind::Panel, 15000, 15015}));
    else
        QCOMPARE(*help.last(), (HelpRequest{HelpRequest::Kind::Context, 15000, 564}));
    t.Spin(63)->setFocus();
    QTest::keyClick(t.Spin(63), Qt::Key_F1);
    QCOMPARE(*help.last(), (HelpRequest{HelpRequest::Kind::Context, 15000, 563}));
    // The Network Activation window asks for its fields' own help.
    t.window = t.Open(TASK_NETWORK);
    t.Spin(52)->setFocus();
    QTest::keyClick(t.Spin(52), Qt::Key_F1);
    QCOMPARE(*help.last(), (HelpRequest{HelpRequest::Kind::Context, 12000, 552}));
}

QTEST_MAIN(NetworkWindowTest)
#include "network_window_test.moc"
