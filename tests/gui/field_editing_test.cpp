// Editing the fields of the task windows: the range check and its message, the
// calculations that follow, the equation on the info line and the totals lines.

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>

#include "app/main_window.h"
#include "app/menus.h"
#include "estimate.h"
#include "gui_fixture.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

// Runs the program through its windows and checks that an edit reaches the places which have to
// agree: the record in the estimate's fieldlst, the spin button, the info line and the totals. The
// tests start a program from the fixture, open a task window by command and change fields by keys,
// by setCurrentValue or by the accessibility interface. Message boxes are collected by the
// fixture, so an answer is registered with Expect before the action that raises the box, and the
// collected boxes are examined afterwards. Slots ending in _data supply the rows that the slot of
// the same name fetches.
class FieldEditingTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this slot once before the first test, so the font is set up before any window
    // is opened.
    void initTestCase() { test::PinFont(); }

    void fieldCheckedOnLeavingGetsTheRangeMessage();
    // QtTest finds the rows by the name of the slot plus _data, so the two have to be renamed
    // together.
    void fieldOutsideItsLimitsIsCorrected_data();
    void fieldOutsideItsLimitsIsCorrected();
    void valueFromAScreenReaderIsCheckedAtOnce_data();
    void valueFromAScreenReaderIsCheckedAtOnce();
    void equationViewOnAndOff();
    void totalsLinesFollowAnEdit();
    void everyFieldOfEveryWindowGivesTheFullCalculationsTotals_data();
    void everyFieldOfEveryWindowGivesTheFullCalculationsTotals();
    void typedDigitsChangeNoOtherFieldUntilTheEntryIsFinished_data();
    void typedDigitsChangeNoOtherFieldUntilTheEntryIsFinished();
    void windowsOpenWithAFormattedEquation_data();
    void windowsOpenWithAFormattedEquation();
    void aFreshlyOpenedWindowHasItsEditItemsDisabled_data();
    void aFreshlyOpenedWindowHasItsEditItemsDisabled();
    void sessionManagerAnswerEnablesTheControlBlocks();
};

namespace {

// Takes the expected text from the estimate itself. A comparison with it shows that the window
// displays the estimate's line for field n, not that the wording is right; the literal equations
// in the range message and equation view tests cover that.
QString Line(const Estimate& e, int n) {
    return QString::fromStdString(e.EquationLine(n));
}

// Types `text` into field n's spin button, replacing what it shows.
void Type(TaskWindow* w, int n, const QString& text) {
    test::Type(w->dialog()->Spin(n), text);
}

}  // namespace

void FieldEditingTest::fieldCheckedOnLeavingGetsTheRangeMessage() {
    // p refers to the program that s holds, so s has to live to the end of the test.
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(TASK_MAJOR);
    // The focus only moves by Tab in an active window, and the check on leaving depends on that
    // move.
    QVERIFY(QTest::qWaitForWindowActive(w));
    Type(w, 2, QStringLiteral("10"));
    QVERIFY(s->boxes.shown.isEmpty());  // not while typing
    // The typed value goes into the estimate as it stands, although 10 is below the minimum of 50.
    // Only the lower limit waits for the field to be left.
    QCOMPARE(p.estimate().fieldlst[2].Value, 10);
    s->boxes.Expect(MBID_OK);
    QTest::keyClick(w->dialog()->Spin(2), Qt::Key_Tab);
    // Lets anything the Tab has posted run before the boxes are counted.
    QCoreApplication::processEvents();
    QCOMPARE(s->boxes.shown.size(), 1);
    const MessageRequest& box = s->boxes.shown[0];
    QCOMPARE(box.title, QStringLiteral("Warning: Data out of Range"));
    QCOMPARE(box.text,
             QStringLiteral("The value you entered for Trace table size (10) is out of range.  It has been "
                            "changed to the nearest valid number.  You can change the value to a number "
                            "from 50 to 9999."));
    QCOMPARE(box.style, std::uint32_t(MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL | MB_MOVEABLE));
    QVERIFY(box.alarm);
    QCOMPARE(box.owner, nullptr);
    // The correction has to reach both the record and the control, or the window would show a
    // value other than the one that is costed.
    QCOMPARE(p.estimate().fieldlst[2].Value, 50);
    QCOMPARE(w->dialog()->Spin(2)->currentValue(), 50);
    // Shows that the storage was calculated again after the correction: 16 + 50 * 4 = 216, where
    // the typed 10 would give 56.
    QCOMPARE(p.estimate().fieldlst[2].Storage, 216.0);
    QCOMPARE(w->infoLine()->text(), QStringLiteral("Equation: 16 + (Trace table size * 4) = 216.00 K"));
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void FieldEditingTest::fieldOutsideItsLimitsIsCorrected_data() {
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    // With leave false the checks run while the field still has the focus, which separates what is
    // corrected during typing from what waits for the Tab.
    QTest::addColumn<bool>("leave");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("message");
    // Further digits can only make a number larger, so a value above the maximum is corrected
    // without waiting for the field to be left.
    QTest::newRow("above the upper limit, at once")
        << int(TASK_DYNAMIC) << 63 << "1000000" << false << 999999 << true;
    QTest::newRow("at the upper limit") << int(TASK_DYNAMIC) << 63 << "999999" << true << 999999 << false;
    // PIU trace buff (num), minimum 2: "1" is on the way to "10".
    QTest::newRow("first digits below the lower limit")
        << int(TASK_MAJOR) << 18 << "10" << true << 10 << false;
    QTest::newRow("below the lower limit while typing")
        << int(TASK_MAJOR) << 18 << "1" << false << 1 << false;
    QTest::newRow("below the lower limit on leaving") << int(TASK_MAJOR) << 18 << "1" << true << 2 << true;
    // The digits pass through 3 and 30, which are accepted, and the third one makes 300, which
    // becomes 255 with a single message.
    QTest::newRow("above the upper limit while typing")
        << int(TASK_MAJOR) << 18 << "300" << false << 255 << true;
    QTest::newRow("below the lower limit of another window")
        << int(TASK_APPN) << 141 << "1" << true << 2 << true;
    QTest::newRow("at the lower limit") << int(TASK_APPN) << 141 << "2" << true << 2 << false;
}

void FieldEditingTest::fieldOutsideItsLimitsIsCorrected() {
    QFETCH(int, task);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(bool, leave);
    QFETCH(int, result);
    QFETCH(bool, message);
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(task);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // This has to come before the typing, because the box for the upper limit already appears
    // during Type and not at the Tab.
    if (message) s->boxes.Expect(MBID_OK);
    Type(w, field, typed);
    if (leave) {
        QTest::keyClick(w->dialog()->Spin(field), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    QCOMPARE(p.estimate().fieldlst[static_cast<std::size_t>(field)].Value, result);
    QCOMPARE(w->dialog()->Spin(field)->currentValue(), result);
    QCOMPARE(s->boxes.shown.size(), message ? 1 : 0);
    if (message) {
        // The limits are read from the record, so the message is checked against the bounds the
        // field has now rather than against numbers copied into the rows.
        const record& r = p.estimate().fieldlst[static_cast<std::size_t>(field)];
        QVERIFY(s->boxes.shown[0].text.endsWith(
            QStringLiteral("You can change the value to a number from %1 to %2.").arg(r.Min).arg(r.Max)));
        // The message quotes the value as typed, for example (300), though the record and the
        // control already hold the corrected 255.
        QVERIFY(s->boxes.shown[0].text.contains(QStringLiteral("(%1)").arg(typed)));
    }
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void FieldEditingTest::valueFromAScreenReaderIsCheckedAtOnce_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");  // its end; empty for none
    QTest::newRow("below the lower limit")
        << NodeType::Subarea << int(TASK_MAJOR) << 6 << 0 << 1 << "from 1 to 255.";
    // The same field may hold 10 while it is typed into. Set from outside, the value counts as a
    // finished entry and becomes 50 at once.
    QTest::newRow("below the lower limit of a field checked on leaving")
        << NodeType::Subarea << int(TASK_MAJOR) << 2 << 10 << 50 << "from 50 to 9999.";
    QTest::newRow("above the upper limit")
        << NodeType::NetworkNode << int(TASK_DYNAMIC) << 63 << 1000000 << 999999 << "to 999999.";
    // The field takes 0 or a value from 1000 upwards. 500 lies between them and falls back to 0,
    // while the message names only the range that begins at 1000.
    QTest::newRow("in the DIRSIZE gap")
        << NodeType::NetworkNode << int(TASK_APPN) << 140 << 500 << 0 << "from 1000 to 2147483647.";
    QTest::newRow("within the limits") << NodeType::NetworkNode << int(TASK_APPN) << 109 << 10 << 10 << "";
}

// A value a screen reader sets into a field that has not the focus is entered whole: no
// leaving of the field is to come, so it is checked at once, and what is costed is within
// the limits.
void FieldEditingTest::valueFromAScreenReaderIsCheckedAtOnce() {
    QFETCH(NodeType, config);
    QFETCH(int, task);
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(int, result);
    QFETCH(QString, message);
    auto s = test::Start(config);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(task);
    QVERIFY(QTest::qWaitForWindowActive(w));
    SpinButton* spin = w->dialog()->Spin(field);
    // A precondition of the case: with the focus in the field, a later leaving could do the check,
    // and the immediate one would not be proved.
    QVERIFY(QApplication::focusWidget() != spin);
    if (!message.isEmpty()) s->boxes.Expect(MBID_OK);
    test::SetAccessibleValue(spin, value);
    const record& r = p.estimate().fieldlst[static_cast<std::size_t>(field)];
    QCOMPARE(r.Value, result);
    QCOMPARE(spin->currentValue(), result);
    QCOMPARE(s->boxes.shown.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QVERIFY2(s->boxes.shown[0].text.endsWith(message), qPrintable(s->boxes.shown[0].text));
        QVERIFY(s->boxes.shown[0].text.contains(QStringLiteral("(%1)").arg(value)));
    }
    // Guards against totals that were calculated from the rejected value and not brought up to
    // date with the corrected one.
    KALMIR_VERIFY_TOTALS(p.estimate());
    QVERIFY(s->boxes.unexpected.isEmpty());
}

// Switches the equation view with menu item 10032. The switch affects only the info line: edits
// made while it is off are still calculated, and switching it on again shows the current field
// without a new edit.
void FieldEditingTest::equationViewOnAndOff() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(TASK_APPN);
    QVERIFY(QTest::qWaitForWindowActive(w));
    Type(w, 109, QStringLiteral("10"));
    // 10 * 205 / 1024 is 2.0019..., which the line shows with two decimals as 2.00.
    QCOMPARE(w->infoLine()->text(), QStringLiteral("Equation: (Network nodes * 205) / 1024 = 2.00 K"));
    w->findChild<QAction*>(QStringLiteral("menu_10032"))->trigger();
    QVERIFY(!w->menus().IsChecked(10032));
    QVERIFY(w->infoLine()->text().isEmpty());
    Type(w, 109, QStringLiteral("200"));
    QVERIFY(w->infoLine()->text().isEmpty());
    // The divisor is a double, so the expected value keeps its fraction: 41000 / 1024 =
    // 40.0390625. An integer division would give 40.
    QCOMPARE(p.estimate().fieldlst[109].Storage, 200 * 205 / 1024.0);  // still calculated
    w->findChild<QAction*>(QStringLiteral("menu_10032"))->trigger();
    QVERIFY(w->menus().IsChecked(10032));
    QCOMPARE(w->infoLine()->text(), Line(p.estimate(), 109));  // the current field shows its equation again
    QVERIFY(s->boxes.unexpected.isEmpty());
}

// Moves one field away from its default and back. The main window's totals line and menu item
// 10021 have to follow the values themselves, so restoring the default by hand brings back the
// first state, although two edits have been made.
void FieldEditingTest::totalsLinesFollowAnEdit() {
    auto s = test::Start(NodeType::Subarea);
    Program& p = *s->program;
    Estimate& e = p.estimate();
    TaskWindow* w = p.commands().OpenTask(TASK_MAJOR);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The prefix is checked before the edit, since a line that already read as changed would make
    // the later comparison meaningless.
    const QString before = p.windows().mainWindow()->totalsLine()->text();
    QVERIFY(before.startsWith(QLatin1String("Default ")));
    w->dialog()->Spin(48)->setCurrentValue(500);
    QCOMPARE(e.fieldlst[48].Value, 500);
    const QString after = p.windows().mainWindow()->totalsLine()->text();
    QVERIFY(after.startsWith(QLatin1String("Total Common Storage = ")));
    QCOMPARE(after, QString::fromStdString(e.OverallTotalsLine()));
    // The task window's status line carries the totals of its own task only, unlike the main
    // window's line, which covers the whole estimate.
    QCOMPARE(w->statusLine()->text(),
             QString::fromStdString(Estimate::TaskTotalsLine(e.majcommon, e.majprivate)));
    QVERIFY(p.windows().menus(Frame::Main)->IsEnabled(10021));
    QVERIFY(w->menus().IsEnabled(10021));
    // The default is read from the record, because the starting value belongs to the configuration
    // and is not fixed here.
    w->dialog()->Spin(48)->setCurrentValue(e.fieldlst[48].Default);
    QVERIFY(p.windows().mainWindow()->totalsLine()->text().startsWith(QLatin1String("Default ")));
    QVERIFY(!p.windows().menus(Frame::Main)->IsEnabled(10021));
}

void FieldEditingTest::everyFieldOfEveryWindowGivesTheFullCalculationsTotals_data() {
    QTest::addColumn<NodeType>("config");
    QTest::newRow("network node") << NodeType::NetworkNode;
    QTest::newRow("subarea") << NodeType::Subarea;
    QTest::newRow("end node") << NodeType::EndNode;
}

// Whatever field changes, and whatever the window's rules change with it, the totals are
// where a full calculation of the same values puts them, after every single edit.
void FieldEditingTest::everyFieldOfEveryWindowGivesTheFullCalculationsTotals() {
    QFETCH(NodeType, config);
    auto s = test::Start(config);
    Program& p = *s->program;
    Estimate& e = p.estimate();
    int edited = 0;
    for (int round = 0; round < 2; ++round) {
        for (int task = 0; task < 5; ++task) {
            TaskWindow* w = p.commands().OpenTask(task);
            // Not every configuration offers all five tasks, and a missing one yields no window.
            if (!w) continue;
            for (std::int16_t n : w->dialog()->fields()) {
                SpinButton* spin = w->dialog()->Spin(n);
                // Asked at the moment of the visit, because an edit earlier in the loop may have
                // enabled or disabled this field.
                if (!spin || !spin->isEnabled()) continue;
                // A reference, not a copy: the limits and the value used below include whatever
                // the preceding edits have moved.
                const record& r = e.fieldlst[static_cast<std::size_t>(n)];
                // Such a field has no second value to step to, and a step would leave its limits.
                if (r.Min == r.Max) continue;
                // Up to the second round, where the first round's values have opened the
                // dependent fields; then down again.
                const int v = round == 0 ? (r.Value < r.Max ? r.Value + 1 : r.Value - 1)
                                         : (r.Value > r.Min ? r.Value - 1 : r.Value + 1);
                // One step in the direction that has room. A field at 255 with limits 2 to 255
                // goes to 254 in the first round and to 253 in the second.
                spin->setCurrentValue(v);
                const QString difference = test::DifferenceFromAFullCalculation(e);
                // Checked after each edit and not once at the end, so that errors cannot cancel
                // out and the failure names the field that caused it.
                QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("field %1: ").arg(n) + difference));
                ++edited;
            }
        }
    }
    // The loop skips whatever it cannot edit, so without this floor the test would also pass if
    // nearly all fields were skipped. Both rounds count towards it.
    QVERIFY(edited > 100);
    QCOMPARE(p.windows().mainWindow()->totalsLine()->text(), QString::fromStdString(e.OverallTotalsLine()));
    // Every step stays within the limits the windows give at that moment, the bounds that
    // moved on the way included: no value is ever out of range.
    QVERIFY2(s->boxes.shown.isEmpty(), qPrintable(s->boxes.unexpected.join(u'\n')));
}

void FieldEditingTest::typedDigitsChangeNoOtherFieldUntilTheEntryIsFinished_data() {
    QTest::addColumn<NodeType>("config");
    QTest::newRow("network node: the other session window, appn network node") << NodeType::NetworkNode;
    QTest::newRow("subarea: session window of a subarea, appn end node") << NodeType::Subarea;
}

// The digits on the way to a typed value ("1", "12", "123" of "1234") are no value of their
// own: while the user types, no other field's value moves, and the totals are those of the
// values as they stand. Once the entry is finished every field is back within its limits.
void FieldEditingTest::typedDigitsChangeNoOtherFieldUntilTheEntryIsFinished() {
    QFETCH(NodeType, config);
    auto s = test::Start(config);
    Program& p = *s->program;
    Estimate& e = p.estimate();
    // Returns a copy of the first 150 values, so two snapshots can be compared element by element.
    auto values = [&e] {
        std::array<std::int32_t, 150> v{};
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = e.fieldlst[i].Value;
        return v;
    };
    int typed = 0;
    for (int task = 0; task < 5; ++task) {
        TaskWindow* w = p.commands().OpenTask(task);
        if (!w) continue;  // a Subarea node has four tasks
        QVERIFY(QTest::qWaitForWindowActive(w));
        for (std::int16_t n : w->dialog()->fields()) {
            SpinButton* spin = w->dialog()->Spin(n);
            const record& r = e.fieldlst[static_cast<std::size_t>(n)];
            // Picks 1234 or the nearest limit: 1234 for limits 50 to 9999, 255 for limits 2 to
            // 255. The first digits of a number never exceed the number, so no step on the way
            // passes the maximum and no message is due.
            const int target = std::clamp(1234, r.Min, r.Max);
            // A target below 10 has no intermediate digits to test, and one equal to the present
            // value would not be a change.
            if (!spin || !spin->isEnabled() || target < 10 || target == r.Value) continue;
            const QString digits = QString::number(target);
            spin->setFocus();
            // The first digit has to replace the old value; without the selection it would be
            // inserted into it.
            spin->selectAll();
            for (qsizetype i = 0; i < digits.size(); ++i) {
                // Taken again for each key, so a field that moves is reported at the very digit
                // that moved it.
                auto before = values();
                QTest::keyClick(spin, digits.at(i).toLatin1());
                const QString where = QStringLiteral("field %1 at \"%2\": ").arg(n).arg(digits.left(i + 1));
                QCOMPARE(r.Value, digits.left(i + 1).toInt());
                // The edited field is meant to change, so its new value is put into the old
                // snapshot. Any difference that remains belongs to another field.
                before[static_cast<std::size_t>(n)] = r.Value;
                QVERIFY2(values() == before, qPrintable(where + QStringLiteral("another field moved")));
                // DIRSIZE from 1 to 999 waits uncalculated for the check on leaving.
                if (n == 140 && r.Value < 1000) continue;
                // For field 140 the steps 1, 12 and 123 do not get here; the totals are compared
                // from the fourth digit of 1234 on.
                const QString difference = test::DifferenceFromAFullCalculation(e);
                QVERIFY2(difference.isEmpty(), qPrintable(where + difference));
            }
            // Ends the entry. Only from here on may dependent fields and their limits be adjusted.
            test::Leave(spin);
            QCOMPARE(r.Value, target);
            // The edit can move limits in windows other than its own, so the network and session
            // windows are examined too. Either may not be open yet, or may be w itself, in which
            // case it is merely checked twice.
            for (TaskWindow* open :
                 {w, p.windows().taskWindow(Frame::Network), p.windows().taskWindow(e.SessionFrame())}) {
                if (!open) continue;
                for (std::int16_t m : open->dialog()->fields()) {
                    const SpinButton* other = open->dialog()->Spin(m);
                    const record& f = e.fieldlst[static_cast<std::size_t>(m)];
                    // Disabled fields are left out: the limits are required only of fields the
                    // user can edit.
                    if (!other || !other->isEnabled()) continue;
                    QVERIFY2(f.Min <= f.Value && f.Value <= f.Max,
                             qPrintable(QStringLiteral("after field %1: field %2 holds %3 outside %4 to %5")
                                            .arg(n)
                                            .arg(m)
                                            .arg(f.Value)
                                            .arg(f.Min)
                                            .arg(f.Max)));
                    // The control holds its own copy of the limits. If a moved bound reached only
                    // the record, the spin button would go on accepting or refusing by the old
                    // one.
                    QCOMPARE(other->lowerLimit(), f.Min);
                    QCOMPARE(other->upperLimit(), f.Max);
                }
            }
            KALMIR_VERIFY_TOTALS(e);
            ++typed;
        }
    }
    // Keeps the test from passing because the conditions above skipped nearly every field.
    QVERIFY(typed > 40);
    QVERIFY2(s->boxes.shown.isEmpty(), qPrintable(s->boxes.unexpected.join(u'\n')));
}

void FieldEditingTest::windowsOpenWithAFormattedEquation_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("field");
    // The id of the control that should have the focus, not a field number. The spin buttons here
    // have 500 plus their field, as 549 for field 49; field 125 is answered by radio buttons,
    // hence 11015.
    QTest::addColumn<int>("focus");
    QTest::newRow("major node activation") << NodeType::NetworkNode << int(TASK_MAJOR) << 125 << 11015;
    QTest::newRow("network activation") << NodeType::NetworkNode << int(TASK_NETWORK) << 49 << 549;
    QTest::newRow("session establishment of a subarea")
        << NodeType::Subarea << int(TASK_SESSION) << 53 << 553;
    QTest::newRow("dynamic definition") << NodeType::NetworkNode << int(TASK_DYNAMIC) << 62 << 562;
    QTest::newRow("appn end node") << NodeType::EndNode << int(TASK_APPN) << 107 << 607;
}

void FieldEditingTest::windowsOpenWithAFormattedEquation() {
    QFETCH(NodeType, config);
    QFETCH(int, task);
    QFETCH(int, field);
    QFETCH(int, focus);
    auto s = test::Start(config);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(task);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->infoLine()->text(), Line(p.estimate(), field));
    // The comparison above would also hold if both sides carried the raw pattern, so this makes
    // sure that no placeholder is left unfilled.
    QVERIFY(!w->infoLine()->text().contains(QLatin1Char('%')));
    QCOMPARE(QApplication::focusWidget(), w->dialog()->controls().control(focus));
}

void FieldEditingTest::aFreshlyOpenedWindowHasItsEditItemsDisabled_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("field");  // the field the window opens on, away from its default
    // Chooses the equation expected on the info line: the opening field's own if true, that of the
    // window's last field if false.
    QTest::addColumn<bool>("named");
    QTest::newRow("network activation") << NodeType::NetworkNode << int(TASK_NETWORK) << 49 << true;
    QTest::newRow("dynamic definition") << NodeType::NetworkNode << int(TASK_DYNAMIC) << 62 << true;
    QTest::newRow("session establishment of a subarea")
        << NodeType::Subarea << int(TASK_SESSION) << 53 << true;
    QTest::newRow("appn end node") << NodeType::EndNode << int(TASK_APPN) << 107 << true;
    // The windows that name no field to open on take the focus on their first one, as a
    // place to start from, not as an edit: the info line keeps what the loading left there.
    QTest::newRow("other session window") << NodeType::NetworkNode << int(TASK_SESSION) << 115 << false;
    QTest::newRow("appn network node") << NodeType::NetworkNode << int(TASK_APPN) << 102 << false;
}

// Opening a window is no edit: Set to defaults and Undo changes stay disabled until the
// first one, however far the field the window opens on is from its default.
void FieldEditingTest::aFreshlyOpenedWindowHasItsEditItemsDisabled() {
    QFETCH(NodeType, config);
    QFETCH(int, task);
    QFETCH(int, field);
    QFETCH(bool, named);
    auto s = test::Start(config);
    Program& p = *s->program;
    Estimate& e = p.estimate();
    record& r = e.fieldlst[static_cast<std::size_t>(field)];
    // Assigned from the right: the maximum of field 49 is raised first, then field 48 gets the
    // same 10. Without the room, one above the default could be out of range for field 49.
    e.fieldlst[48].Value = e.fieldlst[49].Max = 10;  // room for more activated PUs
    r.Value = r.Default + 1;                         // as a data file would leave it
    // The values were written straight into the records, past the controls, so the storage and
    // totals have to be brought up to date before the window opens.
    e.RecalculateAll();
    TaskWindow* w = p.commands().OpenTask(task);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Gives posted events the chance to run, so that an item enabled late would be noticed by the
    // checks below.
    QCoreApplication::processEvents();
    SpinButton* spin = w->dialog()->Spin(field);
    QCOMPARE(QApplication::focusWidget(), spin);
    QVERIFY(!w->menus().IsEnabled(10021));
    QVERIFY(!w->menus().IsEnabled(10022));
    // In the unnamed windows the focus and the info line differ: the first field has the focus
    // while the equation is that of the last one.
    QCOMPARE(w->infoLine()->text(), Line(e, named ? field : w->dialog()->fields().back()));
    KALMIR_VERIFY_TOTALS(e);
    // Losing the focus and getting it back, as a window manager may do while the window
    // settles, is no edit either.
    p.windows().mainWindow()->activateWindow();
    // Without this wait the focus might never really leave the task window, and the return below
    // would test nothing.
    QVERIFY(QTest::qWaitForWindowActive(p.windows().mainWindow()));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), spin);
    QVERIFY(!w->menus().IsEnabled(10021));
    QVERIFY(!w->menus().IsEnabled(10022));
    // The first edit enables them.
    QTest::keyClick(spin, Qt::Key_Up);
    // One step up from the default + 1 set before opening. It also shows that neither the opening
    // nor the change of focus altered the value.
    QCOMPARE(r.Value, r.Default + 2);
    QVERIFY(w->menus().IsEnabled(10021));
    QVERIFY(w->menus().IsEnabled(10022));
    // From the first edit on, the line belongs to the edited field in the unnamed windows as well.
    QCOMPARE(w->infoLine()->text(), Line(e, field));
    QVERIFY(s->boxes.unexpected.isEmpty());
}

// The two radio buttons set field 125 to 1 or 0, and that answer decides whether field 126 can be
// edited. Withdrawing the answer has to disable the spin button and its label and also reset the
// value, or a field nobody can reach would keep its 40 in the estimate.
void FieldEditingTest::sessionManagerAnswerEnablesTheControlBlocks() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(TASK_MAJOR);
    QVERIFY(QTest::qWaitForWindowActive(w));
    SpinButton* acbs = w->dialog()->Spin(126);
    test::Click(w, QStringLiteral("radio_11015"));
    QCOMPARE(p.estimate().fieldlst[125].Value, 1);
    QVERIFY(acbs->isEnabled());
    // Gives the field a value of its own, so that the return to the minimum below can be seen.
    acbs->setCurrentValue(40);
    test::Click(w, QStringLiteral("radio_11025"));
    QCOMPARE(p.estimate().fieldlst[125].Value, 0);
    QCOMPARE(p.estimate().fieldlst[126].Value, p.estimate().fieldlst[126].Min);
    QVERIFY(!acbs->isEnabled());
    QVERIFY(!w->dialog()->Label(126)->isEnabled());
    // Field 126 was changed as a consequence, but the info line stays with field 125, the one the
    // user acted on.
    QCOMPARE(w->infoLine()->text(), Line(p.estimate(), 125));
}

// Supplies main, which creates the application object and runs the slots. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FieldEditingTest)
#include "field_editing_test.moc"
