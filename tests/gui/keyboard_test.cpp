// A task window used with the keyboard alone, and what one edit refreshes.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "app/main_window.h"
#include "config_texts.h"
#include "estimate.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "planning/chart_dialog.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::PinFont(); }

    void tabOrderFollowsTheColumns();
    void majorNodeActivationWithKeysOnly();
    void oneEditRefreshesEachLineOnce();
    void aScreenReaderReadsTheWindowInOrder();
};

namespace {

QString FocusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QCoreApplication::processEvents();  // the checks posted on leaving a field
}

void Keys(const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
}

}  // namespace

// Down the left column, then down the right one, over the fields a zero main field closes.
void KeyboardTest::tabOrderFollowsTheColumns() {
    test::OpenedTask t(NodeType::Subarea, TASK_MAJOR);
    QVERIFY(t.window);
    QCOMPARE(FocusName(), QStringLiteral("radio_11015"));
    const QStringList expected = {
        "spin_502", "spin_503", "spin_522", "spin_507", "spin_566", "spin_547", "spin_505", "spin_506",
        "spin_511", "spin_512", "spin_513", "spin_548", "spin_550", "spin_565", "spin_514", "spin_516",
        "spin_517", "spin_518", "spin_519", "spin_520", "spin_545", "spin_546", "spin_620",
    };
    QStringList seen;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        Key(Qt::Key_Tab);
        seen << FocusName();
    }
    QCOMPARE(seen, expected);
    Key(Qt::Key_Tab);  // round to the session manager question again
    QVERIFY2(FocusName().startsWith(QLatin1String("radio_")), qPrintable(FocusName()));
}

// Every rule reached with the keyboard alone: Space answers the question, Tab moves on and
// selects the value so that typing replaces it, the arrows step, Enter leaves the field and
// runs its checks, Escape changes nothing.
void KeyboardTest::majorNodeActivationWithKeysOnly() {
    test::OpenedTask t(NodeType::Subarea, TASK_MAJOR);
    QVERIFY(t.window);
    Key(Qt::Key_Space);  // Yes
    QCOMPARE(t.F(125).Value, 1);
    Key(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("spin_626"));  // opened by Yes
    Keys(QStringLiteral("40"));
    QCOMPARE(t.F(126).Value, 40);
    KALMIR_VERIFY_TOTALS(t.e());

    Key(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("spin_502"));
    Keys(QStringLiteral("10"));
    QVERIFY(t.started->boxes.shown.isEmpty());
    t.started->boxes.Expect(MBID_OK);
    Key(Qt::Key_Return);  // leaves Trace table size: the range check
    QCOMPARE(FocusName(), QStringLiteral("spin_503"));
    QCOMPARE(t.started->boxes.shown.size(), 1);
    QCOMPARE(t.F(2).Value, 50);
    KALMIR_VERIFY_TOTALS(t.e());

    Key(Qt::Key_Up);  // IOBUF size 256 -> 257
    QCOMPARE(t.F(3).Value, 257);
    QCOMPARE(t.window->infoLine()->text(), QStringLiteral("This value (IOBUF) is used in other equations"));
    KALMIR_VERIFY_TOTALS(t.e());
    Key(Qt::Key_Tab);
    Key(Qt::Key_Down);  // Comm. subareas 1 -> 0
    QCOMPARE(t.F(22).Value, 0);
    Key(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("spin_507"));
    Keys(QStringLiteral("2"));  // Q58s open their adapters and lines
    KALMIR_VERIFY_TOTALS(t.e());
    Key(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("spin_508"));
    Key(Qt::Key_Up);
    QCOMPARE(t.F(8).Value, 3);
    QCOMPARE(t.F(10).Min, 3);
    KALMIR_VERIFY_TOTALS(t.e());
    Key(Qt::Key_Escape);
    QVERIFY(t.window->isVisible());
    QCOMPARE(t.F(8).Value, 3);
    QCOMPARE(t.started->boxes.shown.size(), 1);
}

namespace {

// Counts what the estimate refreshes, and passes everything on to the program.
class CountingDisplay : public kalmir::Display {
public:
    explicit CountingDisplay(kalmir::Display& inner) : inner_(inner) {}
    void EditStateChanged(Frame f, kalmir::EditState state) override { inner_.EditStateChanged(f, state); }
    bool TotalsLineWanted(Frame f) const override { return inner_.TotalsLineWanted(f); }
    void SetStatusLine(Frame f, std::string_view text) override {
        ++status[static_cast<std::size_t>(f)];
        inner_.SetStatusLine(f, text);
    }
    void SetMainTotalsLine(std::string_view text) override {
        ++mainLine;
        inner_.SetMainTotalsLine(text);
    }
    void RefreshBreakdown(const Estimate& e) override {
        ++breakdown;
        inner_.RefreshBreakdown(e);
    }

    std::array<int, 8> status{};
    int mainLine = 0;
    int breakdown = 0;

private:
    kalmir::Display& inner_;
};

}  // namespace

// Defined PUs bound Activated PUs, and both count in the dynamic definition figures: one edit
// runs several calculations, and each line is still refreshed once.
void KeyboardTest::oneEditRefreshesEachLineOnce() {
    test::OpenedTask t(NodeType::NetworkNode, TASK_NETWORK);
    QVERIFY(t.window);
    t.Open(TASK_DYNAMIC);
    t.program().commands().ProcessMenuItem(IDM_BREAKDOWN);  // the Storage Breakdown window
    t.window = t.Open(TASK_MAJOR);
    t.Type(48, QStringLiteral("20"));
    test::Leave(t.Spin(48));
    t.Spin(48)->setFocus();
    CountingDisplay counting(t.program());
    t.e().SetDisplay(&counting);
    t.Spin(48)->stepBy(-1);  // lowered: Activated PUs go back to one
    t.e().SetDisplay(&t.program());
    QCOMPARE(t.F(48).Value, 19);
    QCOMPARE(t.F(49).Value, 1);
    QCOMPARE(counting.mainLine, 1);
    QCOMPARE(counting.breakdown, 1);
    for (Frame f : {Frame::Major, Frame::Network, Frame::Dynamic})
        QCOMPARE(counting.status[static_cast<std::size_t>(f)], 1);
    KALMIR_VERIFY_TOTALS(t.e());
    QCOMPARE(t.program().windows().mainWindow()->totalsLine()->text(),
             QString::fromStdString(t.e().OverallTotalsLine()));
    for (Frame f : {Frame::Major, Frame::Network, Frame::Dynamic}) {
        const auto [common, priv] = t.e().TaskTotals(f);
        QCOMPARE(t.program().windows().taskWindow(f)->statusLine()->text(),
                 QString::fromStdString(Estimate::TaskTotalsLine(common, priv)));
    }
}

// The totals under the menu bar, then the fields (the rule between the question and the
// fields a separator, not an empty frame), then the equation.
void KeyboardTest::aScreenReaderReadsTheWindowInOrder() {
    test::OpenedTask t(NodeType::NetworkNode, TASK_MAJOR);
    QVERIFY(t.window);
    QAccessibleInterface* body = QAccessible::queryAccessibleInterface(t.window->centralWidget());
    QVERIFY(body);
    QList<QObject*> order;
    for (int i = 0; i < body->childCount(); ++i) order << body->child(i)->object();
    const auto at = [&order](QObject* o) { return order.indexOf(o); };
    QVERIFY(at(t.window->statusLine()) >= 0);
    QVERIFY(at(t.window->statusLine()) < at(t.window->client()));
    QVERIFY(at(t.window->client()) < at(t.window->infoLine()));
    QAccessibleInterface* rule =
        QAccessible::queryAccessibleInterface(t.window->dialog()->controls().control(999));
    QCOMPARE(rule->role(), QAccessible::Separator);
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
