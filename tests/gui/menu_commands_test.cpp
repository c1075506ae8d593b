// The menu commands of the main window and the task windows: Set to defaults and Undo
// changes, the configuration change, the system-menu commands of the task windows and the
// keyboard paths to every menu item.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <set>

#include "app/main_window.h"
#include "app/menus.h"
#include "command_fixture.h"
#include "config_texts.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "menu_template.h"
#include "node_type.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

namespace {

// The view's length is passed along because a string_view need not end in a null character.
// fromUtf8 copies the bytes, so the result doesn't depend on the view afterwards.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// The field number is used directly as the index into fieldlst, so it has to be a valid one: the
// cast would turn a negative number into a huge index. It reads the table, not the control, which
// lets the tests compare the two.
std::int32_t V(Program& p, int n) {
    return p.estimate().fieldlst[static_cast<std::size_t>(n)].Value;
}

// A few fields of every task window with values other than their defaults.
void EditSomeFields(Program& p) {
    struct Edit {
        int task, field, value;
    };
    const Edit edits[] = {{TASK_MAJOR, 2, 70},   {TASK_MAJOR, 48, 30}, {TASK_NETWORK, 52, 1},
                          {TASK_DYNAMIC, 63, 5}, {TASK_APPN, 107, 4},  {TASK_APPN, 109, 3}};
    for (const Edit& e : edits) {
        TaskWindow* w = p.commands().OpenTask(e.task);
        // OpenTask gives null for a task the node type doesn't have, such as APPN on a subarea
        // node. Those edits are skipped, so tests of such a node must not count on fields 107 and
        // 109 being changed.
        if (!w) continue;
        // The value goes in through the spin button, not straight into the table, so the program
        // handles it as an edit; field 2 then holds 70 in fieldlst too.
        w->dialog()->Spin(e.field)->setCurrentValue(e.value);
    }
}

// The values of every field, for comparing a state before and after.
std::vector<std::int32_t> Values(Program& p) {
    // The copy keeps the order of the table, so == on two results compares field by field, and a
    // difference in a single field makes them unequal.
    std::vector<std::int32_t> v;
    for (const record& r : p.estimate().fieldlst) v.push_back(r.Value);
    return v;
}

// Every spin button of the node type's windows that exist shows its field's value.
bool SpinsShowTheTable(Program& p) {
    // Only windows that have been created are compared, and a field whose Spin() is null has no
    // spin button to compare. With no window created the result is true, so tests open or edit
    // windows first. The first mismatch is logged with both numbers and ends the search.
    for (Frame f : TaskFrames(p.estimate().config)) {
        TaskWindow* w = p.windows().taskWindow(f);
        if (!w) continue;
        for (int n : w->dialog()->fields())
            if (SpinButton* s = w->dialog()->Spin(n); s && s->currentValue() != V(p, n)) {
                qWarning("field %d shows %d, holds %d", n, s->currentValue(), V(p, n));
                return false;
            }
    }
    return true;
}

// Makes the present values the ones that Undo changes goes back to. With field 2 at 70, its Oldval
// becomes 70 and a later undo gives 70 again; without this call the edited fields still have their
// defaults as previous values.
void MakeUndoPoint(Program& p) {
    for (record& r : p.estimate().fieldlst) r.Oldval = r.Value;
}

// Answers every box as a window manager leaves things when such a box closes: the box's
// owner is the active window again. The recorder of the started program answers again
// afterwards.
class OwnerActivatingBoxes : public MessageResponder {
public:
    // Installing itself here and handing over in the destructor ties the responder to a scope. The
    // responder passed as after is not owned and has to outlive this object.
    OwnerActivatingBoxes(int answer, MessageResponder* after) : answer_(answer), after_(after) {
        SetMessageResponder(this);
    }
    ~OwnerActivatingBoxes() override { SetMessageResponder(after_); }
    int Respond(const MessageRequest& r) override {
        if (r.owner) {
            // The events are processed before the answer is returned, so the owner's activation
            // has taken effect by the time the command goes on. A box without an owner is just
            // answered.
            r.owner->activateWindow();
            QCoreApplication::processEvents();
        }
        return answer_;
    }

private:
    int answer_;
    MessageResponder* after_;
};

}  // namespace

// Qt Test runs the private slots as tests. A slot with the suffix _data is not a test itself: it
// runs before its namesake and fills the rows, and the namesake then runs once for each row.
class MenuCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test, so the call is made before a test creates a
    // window.
    void initTestCase() { test::PinFont(); }

    void setDefaultsThenUndoBringsBackTheValuesFromBefore();
    void cancelledEditCommandsChangeNothing();
    void aTraceBufferSizeBroughtBackOpensItsNumber_data();
    void aTraceBufferSizeBroughtBackOpensItsNumber();
    void windowSetDefaultsAndUndoActOnThatWindowOnly();
    void windowUndoToDefaultsDisablesBothEditItems();
    void windowEditCommandsKeepTheKeyboardInTheWindow_data();
    void windowEditCommandsKeepTheKeyboardInTheWindow();
    void equationToggleOfTheMainWindowAndOfATaskWindow();
    void cancelledConfigurationChangeKeepsEverything();
    void configurationChangeSwitchesWindowsTitlesAndFields_data();
    void configurationChangeSwitchesWindowsTitlesAndFields();
    void systemMenuCommandsOfTheTaskWindows_data();
    void systemMenuCommandsOfTheTaskWindows();
    void taskDialogSitsAtTheTopOrScrollsWithinItsRange();
    void everyMenuItemHasItsOwnKeyboardPath();
    void menuCommandsRunFromTheKeyboard();
};

void MenuCommandsTest::setDefaultsThenUndoBringsBackTheValuesFromBefore() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    EditSomeFields(p);
    // The undo point and the copy are both taken before the click on the radio button below. The
    // final comparison therefore expects Undo to go back to the undo point, and not merely to the
    // state just before Set to defaults.
    MakeUndoPoint(p);
    const auto before = Values(p);
    TaskWindow* major = p.windows().taskWindow(Frame::Major);
    major->dialog()->controls().as<QRadioButton>(11015)->click();  // session managers: yes
    QCOMPARE(V(p, 125), 1);

    // The answer has to be queued before the command, because the box is answered while
    // ProcessMenuItem is still running. The same order holds for the other commands that ask a
    // question.
    s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_SET_DEFAULTS);
    QCOMPARE(s->boxes.shown.size(), 1);
    // This reference is last used before the second command adds another entry to shown; later
    // checks index the list afresh.
    const MessageRequest& ask = s->boxes.shown[0];
    QCOMPARE(ask.text,
             QStringLiteral("You have selected to set all the input fields to their default value.  All "
                            "unsaved data will be lost."));
    QCOMPARE(ask.title, QStringLiteral("Set to Default"));
    QCOMPARE(ask.id, 5010);
    QCOMPARE(ask.style, std::uint32_t(MB_OKCANCEL | MB_ICONEXCLAMATION | MB_MOVEABLE | MB_SYSTEMMODAL));
    QVERIFY(ask.alarm);
    QCOMPARE(ask.owner, p.windows().mainWindow());
    for (const record& r : p.estimate().fieldlst) QCOMPARE(r.Value, r.Default);
    QVERIFY(SpinsShowTheTable(p));
    QVERIFY(major->dialog()->controls().as<QRadioButton>(11025)->isChecked());
    // The default choice must also close the field that depends on it: 126 has to be disabled, not
    // just reset.
    QVERIFY(!major->dialog()->Spin(126)->isEnabled());
    // Set to defaults has nothing left to do once every value is a default, so its item is
    // disabled. Undo changes stays enabled because the values now differ from the previous ones.
    QVERIFY(!p.windows().menus(Frame::Main)->IsEnabled(10021));
    QVERIFY(p.windows().menus(Frame::Main)->IsEnabled(10022));
    // menus() can return null for a task window's frame, hence the test before each use.
    for (Frame f : AllTaskFrames())
        if (MenuSet* m = p.windows().menus(f)) QVERIFY(!m->IsEnabled(10021));
    // Focus may change only when later events are processed, so this is polled instead of being
    // compared once.
    QTRY_COMPARE(QApplication::focusWidget(), p.windows().mainWindow()->taskList());
    QVERIFY(test::MatchesFullCalculation(p.estimate()));
    QVERIFY(p.windows().mainWindow()->totalsLine()->text().startsWith(QLatin1String("Default ")));

    s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_UNDO);
    QCOMPARE(s->boxes.shown.size(), 2);
    QCOMPARE(s->boxes.shown[1].text, QStringLiteral("You have selected to set all the input fields to their "
                                                    "previous value.  All unsaved data will be lost."));
    QCOMPARE(s->boxes.shown[1].title, QStringLiteral("Undo Changes"));
    QCOMPARE(s->boxes.shown[1].id, 5011);
    QVERIFY(Values(p) == before);
    QVERIFY(SpinsShowTheTable(p));
    QVERIFY(test::MatchesFullCalculation(p.estimate()));
    // The two items have swapped: the values equal the previous ones, so there is nothing to undo,
    // while edited fields such as 2 at 70 differ from their defaults again.
    QVERIFY(!p.windows().menus(Frame::Main)->IsEnabled(10022));
    for (Frame f : AllTaskFrames())
        if (MenuSet* m = p.windows().menus(f)) QVERIFY(!m->IsEnabled(10022));
    QVERIFY(p.windows().menus(Frame::Main)->IsEnabled(10021));
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void MenuCommandsTest::aTraceBufferSizeBroughtBackOpensItsNumber_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("ofTheWindow");
    // The item numbers are the same in both menus; ofTheWindow decides whether the main window or
    // the task window handles them.
    QTest::newRow("Set to defaults") << 10021 << false;
    QTest::newRow("the window's Set to defaults") << 10021 << true;
    QTest::newRow("Undo changes") << 10022 << false;
    QTest::newRow("the window's Undo changes") << 10022 << true;
    // A change of node type sets every field to its default, so it also brings the size back, by a
    // third route.
    QTest::newRow("another node type") << int(IDM_CONFIG_EN) << false;
}

// A size of 0 closes the number of PIU trace buffers; a command that puts a size back opens
// the number again with its limits, as typing the size would.
void MenuCommandsTest::aTraceBufferSizeBroughtBackOpensItsNumber() {
    QFETCH(int, command);
    QFETCH(bool, ofTheWindow);
    test::OpenedTask m(NodeType::NetworkNode, TASK_MAJOR);
    MakeUndoPoint(m.program());  // a size other than 0
    // The undo point above was taken before the 0 is typed, so Undo has a nonzero size to bring
    // back. The 0 must first disable field 18, or the later check that it is enabled would prove
    // nothing.
    m.TypeAndLeave(17, QStringLiteral("0"));
    QVERIFY(!m.Enabled(18));
    m.started->boxes.Expect(MBID_OK);
    if (ofTheWindow)
        m.window->ProcessDlgMenuItem(command);
    else
        m.program().commands().ProcessMenuItem(command);
    // The change of node type closes the task windows, so the window is opened again before its
    // controls are examined. The other rows take the same step.
    m.Open(TASK_MAJOR);
    QVERIFY(m.F(17).Value != 0);
    QVERIFY(m.Enabled(18));
    // The lower limit is held twice, in the field's record and in the spin button, and both must
    // be back at 2 for the number to be entered properly.
    QCOMPARE(m.F(18).Min, 2);
    QCOMPARE(m.Spin(18)->lowerLimit(), 2);
    QCOMPARE(m.Spin(18)->currentValue(), m.F(18).Value);
    QVERIFY(test::MatchesFullCalculation(m.e()));
}

void MenuCommandsTest::cancelledEditCommandsChangeNothing() {
    auto s = test::Start(NodeType::InterchangeNode);
    Program& p = *s->program;
    // No undo point follows these edits, so the values differ both from the defaults and from the
    // previous values. That is why both items must still be enabled at the end, after two
    // cancelled questions.
    EditSomeFields(p);
    const auto before = Values(p);
    const QString totals = p.windows().mainWindow()->totalsLine()->text();
    for (int item : {10021, 10022}) {
        s->boxes.Expect(MBID_CANCEL);
        p.commands().ProcessMenuItem(item);
        QVERIFY(Values(p) == before);
        QCOMPARE(p.windows().mainWindow()->totalsLine()->text(), totals);
        // Cancel has to give the keyboard back to the task list just as OK does.
        QTRY_COMPARE(QApplication::focusWidget(), p.windows().mainWindow()->taskList());
    }
    QVERIFY(p.windows().menus(Frame::Main)->IsEnabled(10021));
    QVERIFY(p.windows().menus(Frame::Main)->IsEnabled(10022));
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void MenuCommandsTest::windowSetDefaultsAndUndoActOnThatWindowOnly() {
    auto s = test::Start(NodeType::EndNode);
    Program& p = *s->program;
    EditSomeFields(p);
    // The undo point holds the edited values, 4 in field 107 and 3 in field 109. The window's Set
    // to defaults takes both to 0, and its Undo changes must bring back exactly 4 and 3.
    MakeUndoPoint(p);
    TaskWindow* appn = p.commands().OpenTask(TASK_APPN);
    QVERIFY(QTest::qWaitForWindowActive(appn));
    QVERIFY(appn->menus().IsEnabled(10021));

    s->boxes.Expect(MBID_OK);
    appn->ProcessDlgMenuItem(10021);
    QCOMPARE(s->boxes.shown.size(), 1);
    QCOMPARE(s->boxes.shown[0].text,
             QStringLiteral("You have selected to set all the input fields in this window "
                            "to their default value.  All unsaved data will be lost."));
    QCOMPARE(s->boxes.shown[0].title, QStringLiteral("Set to Default"));
    // The question of a task window carries id 0, unlike the main window's questions with 5010 and
    // 5011.
    QCOMPARE(s->boxes.shown[0].id, 0);
    QCOMPARE(V(p, 107), 0);
    QCOMPARE(V(p, 109), 0);
    QCOMPARE(V(p, 2), 70);  // the other windows keep theirs
    QCOMPARE(V(p, 63), 5);
    QVERIFY(SpinsShowTheTable(p));
    QVERIFY(!appn->menus().IsEnabled(10021));
    // Each window's item follows that window's own fields: field 2 is still 70, so the Major Node
    // Activation window has something to reset while the APPN window no longer has.
    QVERIFY(p.windows().taskWindow(Frame::Major)->menus().IsEnabled(10021));
    QVERIFY(test::MatchesFullCalculation(p.estimate()));
    // The focus goes to the first field of this window's own dialog.
    QVERIFY(appn->dialog()->isAncestorOf(QApplication::focusWidget()));

    s->boxes.Expect(MBID_OK);
    appn->ProcessDlgMenuItem(10022);
    QCOMPARE(s->boxes.shown[1].text,
             QStringLiteral("You have selected to set all the input fields in this window "
                            "to their previous value.  All unsaved data will be lost."));
    QCOMPARE(s->boxes.shown[1].title, QStringLiteral("Undo Changes"));
    QCOMPARE(V(p, 107), 4);
    QCOMPARE(V(p, 109), 3);
    QVERIFY(SpinsShowTheTable(p));
    QVERIFY(!appn->menus().IsEnabled(10022));
    QVERIFY(test::MatchesFullCalculation(p.estimate()));
    QVERIFY(appn->dialog()->isAncestorOf(QApplication::focusWidget()));

    // In the Major Node Activation window of an end node the subarea-only fields stay at 0 and
    // the MPC address fields end at 0, disabled.
    TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
    s->boxes.Expect(MBID_OK);
    major->ProcessDlgMenuItem(10021);
    for (int n : {5, 11, 22, 120, 121, 122}) QCOMPARE(V(p, n), 0);
    // A value of 0 alone would not show that the fields are closed, so the disabled state and the
    // upper limit of 0 are checked as well.
    for (int n : {121, 122}) {
        QVERIFY(!major->dialog()->Spin(n)->isEnabled());
        QCOMPARE(major->dialog()->Spin(n)->upperLimit(), 0);
    }
    // Field 2 goes from 70 to its default of 50, while field 107 of the APPN window keeps the 4
    // that Undo brought back.
    QCOMPARE(V(p, 2), 50);
    QCOMPARE(V(p, 107), 4);
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void MenuCommandsTest::windowUndoToDefaultsDisablesBothEditItems() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    TaskWindow* net = p.commands().OpenTask(TASK_NETWORK);
    // No undo point is made here, so the default 0 is also the previous value. Changing 0 to 1
    // enables both items, and undoing to 0 matches default and previous value at once, which
    // disables both.
    net->dialog()->Spin(52)->setCurrentValue(1);  // at most the activated LUs
    QVERIFY(net->menus().IsEnabled(10021));
    QVERIFY(net->menus().IsEnabled(10022));
    s->boxes.Expect(MBID_OK);
    net->ProcessDlgMenuItem(10022);  // the previous values are the defaults
    QCOMPARE(V(p, 52), 0);
    QVERIFY(!net->menus().IsEnabled(10021));
    QVERIFY(!net->menus().IsEnabled(10022));
    s->boxes.Expect(MBID_CANCEL);
    net->dialog()->Spin(52)->setCurrentValue(1);  // at most the activated LUs
    net->ProcessDlgMenuItem(10021);
    QCOMPARE(V(p, 52), 1);  // Cancel changes nothing
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void MenuCommandsTest::windowEditCommandsKeepTheKeyboardInTheWindow_data() {
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("focus");  // the control with the focus afterwards
    // The rows answered with OK name the window's first control, which for Major Node Activation
    // is a radio button. The cancelled rows name the spin button of the window's last field, where
    // the test puts the focus beforehand.
    QTest::newRow("APPN, Set to defaults") << int(TASK_APPN) << 10021 << int(MBID_OK) << "spin_602";
    QTest::newRow("Major Node Activation, Undo changes")
        << int(TASK_MAJOR) << 10022 << int(MBID_OK) << "radio_11015";
    QTest::newRow("Network Activation, Set to defaults cancelled")
        << int(TASK_NETWORK) << 10021 << int(MBID_CANCEL) << "spin_552";
    QTest::newRow("Dynamic Definition, Undo changes cancelled")
        << int(TASK_DYNAMIC) << 10022 << int(MBID_CANCEL) << "spin_564";
}

// The question of a task window's Edit command belongs to the main window; afterwards the
// keyboard is in the task window again: on its first field after OK, where it was after
// Cancel.
void MenuCommandsTest::windowEditCommandsKeepTheKeyboardInTheWindow() {
    QFETCH(int, task);
    QFETCH(int, command);
    QFETCH(int, answer);
    QFETCH(QString, focus);
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    EditSomeFields(p);
    TaskWindow* w = p.commands().OpenTask(task);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Starting on the last field tells the two outcomes apart: after OK the focus has to move to
    // the first field, after Cancel it has to stay here.
    const int last = w->dialog()->fields().back();
    w->dialog()->Spin(last)->setFocus(Qt::TabFocusReason);
    {
        // The inner block ends this responder's life right after the command, so the recorder is
        // installed again before the checks below.
        OwnerActivatingBoxes boxes(answer, &s->boxes);
        w->ProcessDlgMenuItem(command);
    }
    // The responder has just activated the main window, so this passes only if the command makes
    // the task window active again.
    QTRY_COMPARE(QApplication::activeWindow(), w);
    // Without any focus widget the next line would dereference null; a failed QVERIFY leaves the
    // test first.
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

void MenuCommandsTest::equationToggleOfTheMainWindowAndOfATaskWindow() {
    auto s = test::Start(NodeType::Subarea);
    Program& p = *s->program;
    TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
    TaskWindow* net = p.commands().OpenTask(TASK_NETWORK);
    major->dialog()->Spin(2)->setCurrentValue(60);
    // The main window's command reaches every open task window: it changes their check marks as
    // well as its own and empties their equation lines.
    p.commands().ProcessMenuItem(IDM_EQUATION);  // off everywhere
    for (TaskWindow* w : {major, net}) {
        QVERIFY(!w->menus().IsChecked(10032));
        QVERIFY(w->infoLine()->text().isEmpty());
    }
    QVERIFY(!p.windows().menus(Frame::Main)->IsChecked(10032));
    major->dialog()->Spin(2)->setCurrentValue(70);
    QVERIFY(major->infoLine()->text().isEmpty());  // edits show no equation now
    p.commands().ProcessMenuItem(IDM_EQUATION);    // on again: each window shows its current field's equation
    QVERIFY(major->menus().IsChecked(10032));
    // Field 2 is still the current field of this window, although it was edited while equations
    // were off. The line must therefore be the equation for the present value, 70.
    QCOMPARE(major->infoLine()->text(), QString::fromStdString(p.estimate().EquationLine(2)));
    QTRY_COMPARE(QApplication::focusWidget(), p.windows().mainWindow()->taskList());
    net->ProcessDlgMenuItem(10032);  // off in one window only
    QVERIFY(!net->menus().IsChecked(10032));
    QVERIFY(net->infoLine()->text().isEmpty());
    QVERIFY(major->menus().IsChecked(10032));
    // Turning the equation off in one task window leaves the main window's check mark alone, so
    // the two marks may differ from here on.
    QVERIFY(p.windows().menus(Frame::Main)->IsChecked(10032));
}

void MenuCommandsTest::cancelledConfigurationChangeKeepsEverything() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    EditSomeFields(p);
    const auto before = Values(p);
    const QString line = p.windows().mainWindow()->configLine()->text();
    // EditSomeFields has already opened this window, so the pointer can be taken without opening
    // it again.
    TaskWindow* major = p.windows().taskWindow(Frame::Major);
    const QString title = major->windowTitle();
    s->boxes.Expect(MBID_CANCEL);
    p.commands().ProcessMenuItem(IDM_CONFIG_SUBAREA);
    QCOMPARE(s->boxes.shown.size(), 1);
    const MessageRequest& ask = s->boxes.shown[0];
    QCOMPARE(ask.text,
             QStringLiteral("You have selected to change how your ZELKO is configured.  All opened windows "
                            "will be closed. Data will be lost.  To reuse this data, save it before "
                            "changing configuration."));
    QCOMPARE(ask.title, QStringLiteral("Change Configuration"));
    QCOMPARE(ask.id, 5013);
    // Only the button and help bits are compared; the mask drops the rest of the style, such as
    // the icon.
    QCOMPARE(ask.style & (MB_BUTTONS | MB_HELP), std::uint32_t(MB_OKCANCEL | MB_HELP));
    QCOMPARE(p.estimate().config, NodeType::NetworkNode);
    QVERIFY(Values(p) == before);
    QCOMPARE(p.windows().mainWindow()->configLine()->text(), line);
    // Five entries mean that the list was not rebuilt, as a subarea node would have only four.
    QCOMPARE(p.windows().mainWindow()->taskList()->count(), 5);
    QCOMPARE(major->windowTitle(), title);
    QVERIFY(major->isVisible());
    // The item of the present node type is the disabled one, so after Cancel 10043 must still be
    // disabled and 10045 still on offer.
    QVERIFY(!p.windows().menus(Frame::Main)->IsEnabled(10043));
    QVERIFY(p.windows().menus(Frame::Main)->IsEnabled(10045));
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void MenuCommandsTest::configurationChangeSwitchesWindowsTitlesAndFields_data() {
    QTest::addColumn<NodeType>("from");
    QTest::addColumn<int>("item");
    QTest::addColumn<NodeType>("to");
    QTest::newRow("network node to subarea")
        << NodeType::NetworkNode << int(IDM_CONFIG_SUBAREA) << NodeType::Subarea;
    QTest::newRow("subarea to end node") << NodeType::Subarea << int(IDM_CONFIG_EN) << NodeType::EndNode;
    QTest::newRow("interchange node to migration data host")
        << NodeType::InterchangeNode << int(IDM_CONFIG_MDH) << NodeType::MigrationDataHost;
    QTest::newRow("end node to interchange node")
        << NodeType::EndNode << int(IDM_CONFIG_ICN) << NodeType::InterchangeNode;
}

void MenuCommandsTest::configurationChangeSwitchesWindowsTitlesAndFields() {
    QFETCH(NodeType, from);
    QFETCH(int, item);
    QFETCH(NodeType, to);
    auto s = test::Start(from);
    Program& p = *s->program;
    EditSomeFields(p);
    // All five windows are opened so that the change has visible ones to close. On a subarea node
    // the APPN call gives null, and the result is not used.
    for (int task = 0; task < 5; ++task) p.commands().OpenTask(task);
    // The pointer stays in use after the change: the windows are hidden and shown again later, not
    // destroyed.
    TaskWindow* major = p.windows().taskWindow(Frame::Major);
    const ConfigText* text = FindConfigText(to);

    s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(item);
    QCOMPARE(p.estimate().config, to);
    for (Frame f : AllTaskFrames())
        if (TaskWindow* w = p.windows().taskWindow(f)) QVERIFY(!w->isVisible());
    // The task list, with APPN Network Setup back as the last entry or without it.
    QListWidget* list = p.windows().mainWindow()->taskList();
    QCOMPARE(list->count(), to == NodeType::Subarea ? 4 : 5);
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->text(), Q(kTaskNames[static_cast<std::size_t>(i)]));
    // Just one of the five configuration items may be disabled, the one for the node type now in
    // force.
    for (int i = 10041; i <= 10045; ++i) QCOMPARE(p.windows().menus(Frame::Main)->IsEnabled(i), i != item);
    QCOMPARE(p.windows().mainWindow()->configLine()->text(),
             QStringLiteral("ZELKO configured as:  ") + Q(text->nodeType));
    // Windows that exist must get the new title while still hidden. Passing both texts in a single
    // arg() call fills %1 and %2 in one pass, so a percent sign in the first text can't be taken
    // for a placeholder.
    for (Frame f : TaskFrames(to))
        if (TaskWindow* w = p.windows().taskWindow(f))
            QCOMPARE(w->windowTitle(),
                     QStringLiteral("KALMIR - %1 (%2)")
                         .arg(Q(kTaskNames[static_cast<std::size_t>(TaskOfFrame(f))]), Q(text->nodeType)));

    // Every field at its default for the new node type: the subarea-only ones and their
    // dependants follow it.
    const std::int32_t subarea = HasSubareaSupport(to) ? 1 : 0;
    // The defaults depend on the node type, so comparing with Default alone would also pass if the
    // old type's defaults were left in place. The literal numbers rule that out: changing from
    // subarea to end node must give 0 in all six fields.
    for (int n : {5, 6, 11, 12, 13, 22}) QCOMPARE(V(p, n), subarea);
    QCOMPARE(V(p, 120), 0);
    for (const record& r : p.estimate().fieldlst) QCOMPARE(r.Value, r.Default);
    QVERIFY(SpinsShowTheTable(p));
    // Field 120 is 0 for every node type but can be edited only with subarea support, so its
    // enabled state has to be checked apart from its value.
    for (int n : {5, 11, 22, 120}) QCOMPARE(major->dialog()->Spin(n)->isEnabled(), subarea == 1);
    QVERIFY(test::MatchesFullCalculation(p.estimate()));
    QCOMPARE(p.windows().mainWindow()->totalsLine()->text(),
             QString::fromStdString(p.estimate().OverallTotalsLine()));
    // The new node type's windows open as they should.
    QCOMPARE(p.commands().OpenTask(TASK_SESSION)->frame(), SessionFrame(to));
    QCOMPARE(p.commands().OpenTask(TASK_APPN) != nullptr, to != NodeType::Subarea);
    if (subarea == 0) {
        // The Major Node Activation window comes back on Trace table size.
        p.commands().OpenTask(TASK_MAJOR);
        // The window's own focusWidget() is asked, not the application's, so the result doesn't
        // depend on which window is active. Opening the window must also use up the pending focus
        // request.
        QCOMPARE(major->focusWidget(), major->dialog()->Spin(2));
        QCOMPARE(p.editing().majorFocusPending(), false);
    }
    QVERIFY(s->boxes.unexpected.isEmpty());
}

void MenuCommandsTest::systemMenuCommandsOfTheTaskWindows_data() {
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("focusOnList");
    // Only the Major Node Activation window can be maximized. For the others the command must do
    // nothing, which the test sees in an unchanged size.
    QTest::newRow("maximize sizable")
        << int(TASK_MAJOR) << int(TaskWindow::SC_MAXIMIZE) << true << true << false;
    QTest::newRow("maximize fixed") << int(TASK_NETWORK) << int(TaskWindow::SC_MAXIMIZE) << false << true
                                    << false;
    QTest::newRow("maximize dynamic")
        << int(TASK_DYNAMIC) << int(TaskWindow::SC_MAXIMIZE) << false << true << false;
    QTest::newRow("maximize appn") << int(TASK_APPN) << int(TaskWindow::SC_MAXIMIZE) << false << true
                                   << false;
    QTest::newRow("size fixed") << int(TASK_APPN) << int(TaskWindow::SC_SIZE) << false << true << false;
    QTest::newRow("next") << int(TASK_SESSION) << int(TaskWindow::SC_NEXT) << false << true << false;
    QTest::newRow("close") << int(TASK_SESSION) << int(TaskWindow::SC_CLOSE) << false << false << true;
    // Qt counts a minimized window as visible, so this row expects true and the test asks
    // isMinimized() separately.
    QTest::newRow("minimize") << int(TASK_MAJOR) << int(TaskWindow::SC_MINIMIZE) << false << true << true;
}

void MenuCommandsTest::systemMenuCommandsOfTheTaskWindows() {
    QFETCH(int, task);
    QFETCH(int, command);
    QFETCH(bool, maximized);
    QFETCH(bool, visible);
    QFETCH(bool, focusOnList);
    auto s = test::Start(NodeType::InterchangeNode);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(task);
    QVERIFY(QTest::qWaitForWindowActive(w));
    const QSize size = w->size();
    // The window's dialog is made the help's active window first, so that the change to 10000
    // after closing can be seen.
    p.help().SetActiveWindow(w->windowLayout().dialog, 0);
    w->ProcessSysCommand(command);
    QApplication::processEvents();
    QCOMPARE(w->isMaximized(), maximized);
    QCOMPARE(w->isVisible(), visible);
    // A maximized window naturally has another size. In every other row, closing and minimizing
    // included, the size must stay as it was.
    if (!maximized) QCOMPARE(w->size(), size);
    if (focusOnList) QTRY_COMPARE(QApplication::focusWidget(), p.windows().mainWindow()->taskList());
    if (command == TaskWindow::SC_CLOSE) QCOMPARE(p.help().activeWindow(), 10000);
    if (command == TaskWindow::SC_MINIMIZE) {
        QVERIFY(w->isMinimized());
        // Minimizing moved the focus to the task list, so restoring has to bring it back into the
        // dialog.
        w->ProcessSysCommand(TaskWindow::SC_RESTORE);
        QApplication::processEvents();
        QVERIFY(!w->isMinimized());
        QTRY_VERIFY(w->dialog()->isAncestorOf(QApplication::focusWidget()));
    }
}

void MenuCommandsTest::taskDialogSitsAtTheTopOrScrollsWithinItsRange() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(TASK_MAJOR);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QScrollBar* bar = w->client()->verticalScrollBar();
    // Taller than the dialog: nothing to scroll, the dialog's top at the client's top.
    w->resize(w->width(), w->dialog()->minimumHeight() + 200);
    QApplication::processEvents();
    QCOMPARE(bar->maximum(), 0);
    QVERIFY(!bar->isVisible());
    QCOMPARE(w->dialog()->y(), 0);
    // The dialog is stretched to fill the client area, so no empty strip is left below it.
    QVERIFY(w->dialog()->height() >= w->client()->viewport()->height());
    // Shorter: the dialog scrolls, and a position beyond the range is held at its end.
    w->resize(w->width(), 12 * p.metrics().cyChar);
    QApplication::processEvents();
    QVERIFY(bar->maximum() > 0);
    // The range is just the part that doesn't fit. If the dialog were 600 high and the viewport
    // 240, the maximum would be 360, and scrolling to the end would put the dialog's top at -360.
    QCOMPARE(bar->maximum(), w->dialog()->height() - w->client()->viewport()->height());
    bar->setValue(bar->maximum() + 500);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(w->dialog()->y(), -bar->maximum());
    // The other end is held too: -500 becomes 0, and the dialog is back at the top.
    bar->setValue(-500);
    QCOMPARE(w->dialog()->y(), 0);
}

// Each pull-down has a mnemonic of its own in its menu bar, and each item one of its own in
// its pull-down, so that Alt and two letters reach every command.
void MenuCommandsTest::everyMenuItemHasItsOwnKeyboardPath() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    // QVERIFY2 returns from the function it stands in, here the lambda. A failure in the first
    // menu bar is recorded and ends that check, but the second bar is still examined.
    auto check = [](QMenuBar* bar) {
        std::set<QChar> pulls;
        for (QAction* pull : bar->actions()) {
            const QString text = pull->text();
            const int at = text.indexOf(QLatin1Char('&'));
            QVERIFY2(at >= 0 && at + 1 < text.size(), qPrintable(text));
            // insert() reports false in second when the letter is already in the set. Lower case
            // is used because mnemonics ignore case, so &S and &s would clash.
            QVERIFY2(pulls.insert(text[at + 1].toLower()).second, qPrintable(text));
            // Each pull-down starts with an empty set, so a letter may return in another one: S
            // serves both View and Configuration.
            std::set<QChar> items;
            for (QAction* a : pull->menu()->actions()) {
                if (a->isSeparator()) continue;
                const QString t = a->text();
                const int i = t.indexOf(QLatin1Char('&'));
                QVERIFY2(i >= 0 && i + 1 < t.size(), qPrintable(t));
                QVERIFY2(items.insert(t[i + 1].toLower()).second, qPrintable(t));
            }
        }
    };
    check(p.windows().mainWindow()->menuBar());
    check(p.commands().OpenTask(TASK_MAJOR)->menuBar());
}

void MenuCommandsTest::menuCommandsRunFromTheKeyboard() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    MainWindow* main = p.windows().mainWindow();
    // Menu mnemonics work as shortcuts of the active window, so the main window has to be active
    // before the first Alt key is sent.
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    // Alt+V, S: View > Storage totals, unchecked from the keyboard.
    QTest::keyClick(main, Qt::Key_V, Qt::AltModifier);
    QMenu* view = main->findChild<QMenu*>(QStringLiteral("menu_10030"));
    QTRY_VERIFY(view->isVisible());
    // Once the pull-down is open the letter is sent to the menu itself, not to the window. Waiting
    // until it is visible keeps the key from arriving too early.
    QTest::keyClick(view, Qt::Key_S);
    QTRY_VERIFY(!p.windows().menus(Frame::Main)->IsChecked(10031));
    QVERIFY(main->totalsLine()->text().isEmpty());
    // Alt+C, S: Configuration > Subarea, with its question answered.
    s->boxes.Expect(MBID_OK);
    QTest::keyClick(main, Qt::Key_C, Qt::AltModifier);
    QMenu* config = main->findChild<QMenu*>(QStringLiteral("menu_10040"));
    QTRY_VERIFY(config->isVisible());
    QTest::keyClick(config, Qt::Key_S);
    QTRY_COMPARE(p.estimate().config, NodeType::Subarea);
    // The keypad Enter of the main window's table runs a command that does nothing.
    const auto before = Values(p);
    QTest::keyClick(main, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(Values(p) == before);
    // In a task window: Alt+E, D is the window's Set to defaults.
    TaskWindow* net = p.commands().OpenTask(TASK_NETWORK);
    QVERIFY(QTest::qWaitForWindowActive(net));
    net->dialog()->Spin(52)->setCurrentValue(1);  // at most the activated LUs
    s->boxes.Expect(MBID_OK);
    // The keys go to the task window, so its own Edit menu opens. The 1 set above gives the
    // command something to reset, and the 0 afterwards shows that it ran.
    QTest::keyClick(net, Qt::Key_E, Qt::AltModifier);
    QMenu* edit = net->findChild<QMenu*>(QStringLiteral("menu_10020"));
    QTRY_VERIFY(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_D);
    QTRY_COMPARE(V(p, 52), 0);
    QVERIFY(s->boxes.unexpected.isEmpty());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MenuCommandsTest)
#include "menu_commands_test.moc"
