// The running program: start-up for each node type, the configuration dialog, the task
// windows, the breakdown window and the exit.

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "app/main_window.h"
#include "app/menus.h"
#include "breakdown.h"
#include "config_texts.h"
#include "gui_fixture.h"
#include "gui_texts.h"
#include "menu_ids.h"
#include "planning/chart_dialog.h"
#include "string_table.h"
#include "task_texts.h"
#include "tasks/config_dialog.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"
#include "temp_folder.h"

using namespace kalmir;
using namespace kalmir::gui;

namespace {
// Decodes the view by its own length, so the text needs no closing null character, and returns a
// QString that owns its copy.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
// The menu items that choose a node type. The start-up test walks them and expects exactly one
// disabled: the item of the node type already in force.
constexpr int kConfigItems[] = {10041, 10042, 10043, 10044, 10045};
}  // namespace

// Each test builds its own program or dialog as a local object, so no estimate or window carries
// over to the next. Qt Test finds the rows of a test in the slot of the same name with _data
// added, so the two names must be changed together.
class ProgramTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test. The size checks below count in character
    // cells, so the font has to be settled before a window is made.
    void initTestCase() { test::PinFont(); }

    void startUpSetsUpTheChosenNodeType_data();
    void startUpSetsUpTheChosenNodeType();
    void configurationDialogWaitsForANodeType();
    void configurationOkFollowsTheRadioButtonsHoweverChosen_data();
    void configurationOkFollowsTheRadioButtonsHoweverChosen();
    void closingTheConfigurationDialogAsksToExit();

    void taskOpensItsWindowOnceAndClosingHidesIt();
    void taskWindowsHaveTheirTitlesAndGeometry_data();
    void taskWindowsHaveTheirTitlesAndGeometry();
    void sessionTaskOpensTheWindowOfTheNodeType();
    void dialogScrollsByTheWindowsSteps_data();
    void dialogScrollsByTheWindowsSteps();
    void frameLinesHideWhenTheClientIsNotTallerThanThem();
    void minimisingTheMainWindowHidesTheTaskWindows();

    void breakdownWindowShowsTheFiguresAndFollowsEdits();
    void storageTotalsToggleClearsAndRefillsTheLines();

    void exitNoKeepsEverythingAndYesEnds();
    void windowTakenApartRunsNoFieldHandling();
    void windowOpensWithAVisibleFocusMark_data();
    void windowOpensWithAVisibleFocusMark();
};

void ProgramTest::startUpSetsUpTheChosenNodeType_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("tasks");
    // A Subarea node lists four tasks and the other node types five. Qt reads the row name as a C
    // string, so the short name has to end in a null character.
    for (const NodeType c : kNodeTypes)
        QTest::newRow(FindConfigText(c)->shortName.data()) << c << (c == NodeType::Subarea ? 4 : 5);
}

// Starts the program for one node type and compares the main window with the text tables and the
// estimate, before anything is edited.
void ProgramTest::startUpSetsUpTheChosenNodeType() {
    QFETCH(NodeType, config);
    QFETCH(int, tasks);
    auto s = test::Start(config);
    QVERIFY(s);
    QVERIFY(s->modals.allSeen());
    QVERIFY(s->modals.unexpected.isEmpty());
    Program& p = *s->program;
    MainWindow* main = p.windows().mainWindow();
    QVERIFY(main->isVisible());
    QCOMPARE(main->windowTitle(), Q(gui_text::kAppName));
    const ConfigText* text = FindConfigText(config);
    QCOMPARE(p.estimate().config, config);
    // The item of the current node type is disabled and the other four are enabled, so the node
    // type in force cannot be chosen again.
    for (int item : kConfigItems)
        QCOMPARE(p.windows().menus(Frame::Main)->IsEnabled(item), item != text->menuItem);
    QCOMPARE(main->configLine()->text(), Q(text->configLine));
    // The blank at the end belongs to the expected text; trimming the line would fail here.
    if (config == NodeType::Subarea) QVERIFY(main->configLine()->text().endsWith(QLatin1String("Subarea ")));
    // The list shows the first names of kTaskNames in table order, so a list row is also a task
    // number. With four tasks the fifth name is left out.
    QCOMPARE(main->taskList()->count(), tasks);
    for (int i = 0; i < tasks; ++i)
        QCOMPARE(main->taskList()->item(i)->text(), Q(kTaskNames[static_cast<std::size_t>(i)]));
    QCOMPARE(main->taskList()->currentRow(), 0);
    QCOMPARE(main->totalsLine()->text(), QString::fromStdString(p.estimate().OverallTotalsLine()));
    // The comparison above would also pass if both texts were empty; this one requires real
    // content.
    QVERIFY(main->totalsLine()->text().startsWith(QLatin1String("Default Common Storage = ")));
    QVERIFY(!p.windows().menus(Frame::Main)->IsEnabled(10021));
    QVERIFY(!p.windows().menus(Frame::Main)->IsEnabled(10022));
    QVERIFY(!p.windows().menus(Frame::Main)->IsEnabled(10013));
    // Item 10031 is the tick that the storage totals command switches;
    // storageTotalsToggleClearsAndRefillsTheLines relies on it being set at the start.
    QVERIFY(p.windows().menus(Frame::Main)->IsChecked(10031));
    QVERIFY(p.windows().menus(Frame::Main)->IsChecked(10032));
    const CharMetrics& m = p.metrics();
    QCOMPARE(main->width(), 90 * m.cxChar);
    QVERIFY(s->boxes.shown.isEmpty());
}

// OK stays disabled until a node type is picked, and neither a click on it nor Escape gets past
// the dialog before that.
void ProgramTest::configurationDialogWaitsForANodeType() {
    test::RecordingResponder boxes;
    // The second argument is asked whether to exit. It answers no here without showing a message
    // box, which is why boxes must still be empty at the end.
    ConfigDlgProc dialog(MeasureFont(QApplication::font()), [] { return false; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("button_19075"));
    QVERIFY(!ok->isEnabled());
    // QAbstractButton::click() does nothing on a disabled button, so the dialog has to be still
    // open after this.
    ok->click();
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // No node type is checked in advance; the user has to make the choice.
    for (const QRadioButton* r : dialog.findChildren<QRadioButton*>()) QVERIFY(!r->isChecked());
    test::Click(&dialog, QStringLiteral("radio_19015"));
    test::Click(&dialog, QStringLiteral("radio_19055"));
    QCOMPARE(dialog.config(), NodeType::MigrationDataHost);  // the last pick counts
    QVERIFY(ok->isEnabled());
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(boxes.shown.isEmpty());
}

// Each row names a route to a radio button and the node type it must give. The first three routes
// end on the same button, so their results can be compared directly.
void ProgramTest::configurationOkFollowsTheRadioButtonsHoweverChosen_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<NodeType>("config");
    QTest::newRow("clicked") << "click" << NodeType::NetworkNode;
    QTest::newRow("a screen reader's toggle action") << "toggle" << NodeType::NetworkNode;
    QTest::newRow("set by the program") << "set" << NodeType::NetworkNode;
    QTest::newRow("arrow key from the first node type") << "arrow" << NodeType::MigrationDataHost;
}

// The routes raise different signals: setChecked() emits toggled but not clicked. A dialog that
// listened for clicks alone would keep OK disabled when a button is checked by code or by a screen
// reader.
void ProgramTest::configurationOkFollowsTheRadioButtonsHoweverChosen() {
    QFETCH(QString, how);
    QFETCH(NodeType, config);
    ConfigDlgProc dialog(MeasureFont(QApplication::font()), [] { return false; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("button_19075"));
    auto* nn = dialog.findChild<QRadioButton*>(QStringLiteral("radio_19025"));
    auto* icn = dialog.findChild<QRadioButton*>(QStringLiteral("radio_19045"));
    if (how == QLatin1String("click")) {
        nn->click();
    } else if (how == QLatin1String("toggle")) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(nn);
        QVERIFY(a && a->actionInterface());
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    } else if (how == QLatin1String("set")) {
        nn->setChecked(true);
    } else {
        icn->setFocus();
        // Space checks the first button, so the arrow key starts from a made choice and has to
        // move that choice on, not just the focus.
        QTest::keyClick(icn, Qt::Key_Space);
        QTest::keyClick(icn, Qt::Key_Down);  // the next node type, Migration Data Host
    }
    QCOMPARE(dialog.config(), config);
    QVERIFY(ok->isEnabled());
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Closing the dialog asks the question each time. No leaves it open with exitChosen() false; Yes
// hides it and sets exitChosen(), which tells this ending apart from OK.
void ProgramTest::closingTheConfigurationDialogAsksToExit() {
    test::RecordingResponder boxes;
    // The callback shows the real question and turns the answer into a bool, so anything but Yes
    // counts as staying.
    ConfigDlgProc dialog(MeasureFont(QApplication::font()), [] {
        return MessageBox(nullptr, Q(gui_text::kExitQuestion), Q(gui_text::kExitTitle), 0, MB_YESNO) ==
               MBID_YES;
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The answer has to be queued before close(), because the box is raised and answered inside
    // that call.
    boxes.Expect(MBID_NO);
    dialog.close();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.exitChosen());
    boxes.Expect(MBID_YES);
    dialog.close();
    QVERIFY(dialog.exitChosen());
    QVERIFY(!dialog.isVisible());
    // Two closes give two boxes: the first No is not remembered for the second attempt.
    QCOMPARE(boxes.shown.size(), 2);
    QCOMPARE(boxes.shown[0].text, Q(gui_text::kExitQuestion));
    QVERIFY(boxes.unexpected.isEmpty());
}

// Closing a task window only hides it. The program keeps the object, so opening the task again
// returns the same pointer with its spin button values intact.
void ProgramTest::taskOpensItsWindowOnceAndClosingHidesIt() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    QListWidget* list = p.windows().mainWindow()->taskList();
    list->setCurrentRow(TASK_DYNAMIC);
    // Emitting the signal stands in for Enter or a double-click on the list, so the test does not
    // depend on which of them the platform's style treats as activation.
    emit list->itemActivated(list->currentItem());
    TaskWindow* w = p.windows().taskWindow(Frame::Dynamic);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Spin() takes the field number, the same index that fieldlst uses in the estimate.
    SpinButton* spin = w->dialog()->Spin(63);
    // The new value reaches the estimate at once, with no need to leave the field or close the
    // window.
    spin->setCurrentValue(100);
    QCOMPARE(p.estimate().fieldlst[63].Value, 100);
    w->close();
    QVERIFY(!w->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(p.windows().mainWindow()));
    // The focus must return to the task list, so that a keyboard user can go straight on to the
    // next task.
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(p.commands().OpenTask(TASK_DYNAMIC), w);  // shown again, not created
    QVERIFY(w->isVisible());
    QCOMPARE(w->dialog()->Spin(63)->currentValue(), 100);
    QCOMPARE(p.estimate().fieldlst[63].Value, 100);
    QVERIFY(s->boxes.unexpected.isEmpty());
}

// Sizes are in character cells, with extra pixels added to the height. For the major window and
// cells of 8 by 16 pixels that is 95 * 8 = 760 wide and 24 * 16 + 5 = 389 high.
void ProgramTest::taskWindowsHaveTheirTitlesAndGeometry_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("dialog");
    QTest::addColumn<int>("widthCells");
    QTest::addColumn<int>("heightCells");
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("sizable");
    QTest::newRow("major") << NodeType::NetworkNode << 0 << 11000 << 95 << 24 << 5 << true;
    QTest::newRow("network") << NodeType::NetworkNode << 1 << 12000 << 86 << 15 << 0 << false;
    QTest::newRow("session subarea") << NodeType::Subarea << 2 << 13000 << 100 << 25 << 10 << true;
    QTest::newRow("session other") << NodeType::EndNode << 2 << 14000 << 100 << 25 << 10 << true;
    QTest::newRow("dynamic") << NodeType::InterchangeNode << 3 << 15000 << 100 << 14 << 0 << false;
    QTest::newRow("appn network node") << NodeType::InterchangeNode << 4 << 16000 << 100 << 21 << 0 << false;
    QTest::newRow("appn end node") << NodeType::MigrationDataHost << 4 << 17000 << 92 << 19 << 0 << false;
}

// Opens one task window and checks its dialog, title, size, menu states and status line against
// the row and the text tables.
void ProgramTest::taskWindowsHaveTheirTitlesAndGeometry() {
    QFETCH(NodeType, config);
    QFETCH(int, task);
    QFETCH(int, dialog);
    QFETCH(int, widthCells);
    QFETCH(int, heightCells);
    QFETCH(int, extra);
    QFETCH(bool, sizable);
    auto s = test::Start(config);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(task);
    QVERIFY(w);
    QCOMPARE(w->windowLayout().dialog, dialog);
    // The three parts are joined with nothing between them, so a blank before the node type has to
    // come from titleSuffix itself.
    const QString title = QStringLiteral("KALMIR - ") + Q(kTaskNames[static_cast<std::size_t>(task)]) +
                          Q(FindConfigText(config)->titleSuffix);
    QCOMPARE(w->windowTitle(), title);
    const CharMetrics& m = p.metrics();
    // A window the user may size is made smaller where its frame would not fit the screen.
    QSize cells(widthCells * m.cxChar, heightCells * m.cyChar + extra);
    if (sizable) {
        // resize() and size() leave the window frame out, so the frame's share is taken off the
        // screen's free area first. boundedTo() then limits width and height separately: 760 by
        // 389 in a free 1000 by 350 becomes 760 by 350.
        const QSize frameExtra = w->frameGeometry().size() - w->size();
        cells = cells.boundedTo(w->screen()->availableGeometry().size() - frameExtra);
    }
    QCOMPARE(w->size(), cells);
    // A window of fixed size has equal minimum and maximum sizes; one the user may size must not.
    QCOMPARE(w->minimumSize() == w->maximumSize(), !sizable);
    QVERIFY(w->findChild<QAction*>(QStringLiteral("menu_10032"))->isChecked());
    QVERIFY(!w->menus().IsEnabled(10021));
    QVERIFY(!w->menus().IsEnabled(10022));
    const auto [common, priv] = p.TaskTotals(w->frame());
    QCOMPARE(w->statusLine()->text(), QString::fromStdString(Estimate::TaskTotalsLine(common, priv)));
    QVERIFY(w->statusLine()->isVisible());
    QVERIFY(w->infoLine()->isVisible());
    QVERIFY(s->boxes.unexpected.isEmpty());
}

// The same task number leads to different frames: the session task opens Session for a Subarea
// node and Session2 for a network node, and the APPN task opens APPN or APPN2. For a Subarea node
// the APPN task gives a null pointer, so callers must check the result.
void ProgramTest::sessionTaskOpensTheWindowOfTheNodeType() {
    auto subarea = test::Start(NodeType::Subarea);
    QCOMPARE(subarea->program->commands().OpenTask(TASK_SESSION)->frame(), Frame::Session);
    QCOMPARE(subarea->program->commands().OpenTask(TASK_APPN), nullptr);
    auto nn = test::Start(NodeType::NetworkNode);
    QCOMPARE(nn->program->commands().OpenTask(TASK_SESSION)->frame(), Frame::Session2);
    QCOMPARE(nn->program->commands().OpenTask(TASK_APPN)->frame(), Frame::APPN);
    auto en = test::Start(NodeType::EndNode);
    QCOMPARE(en->program->commands().OpenTask(TASK_APPN)->frame(), Frame::APPN2);
}

// The line step is in pixels, and pageAdjust is added to the viewport height to give the page
// step. For a viewport of 150 pixels the major window pages by 170 and the session window by 110.
void ProgramTest::dialogScrollsByTheWindowsSteps_data() {
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("pageAdjust");
    QTest::addColumn<bool>("tracking");
    QTest::newRow("major") << 0 << 40 << 20 << true;
    QTest::newRow("session") << 2 << 20 << -40 << true;
}

// Makes the window too low for its dialog, then checks the scroll bar's steps and the keys that
// move it.
void ProgramTest::dialogScrollsByTheWindowsSteps() {
    QFETCH(int, task);
    QFETCH(int, line);
    QFETCH(int, pageAdjust);
    QFETCH(bool, tracking);
    auto s = test::Start(NodeType::NetworkNode);
    TaskWindow* w = s->program->commands().OpenTask(task);
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->resize(w->width(), 10 * s->program->metrics().cyChar);  // smaller than the dialog
    // The scroll bar gets its new range while the resize is handled, so the events must run before
    // the range is read.
    QApplication::processEvents();
    QScrollBar* bar = w->client()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);  // the dialog starts at its top
    QCOMPARE(bar->singleStep(), line);
    QCOMPARE(bar->pageStep(), w->client()->viewport()->height() + pageAdjust);
    QCOMPARE(bar->hasTracking(), tracking);
    // The keys go to the field that has the focus, not to the scroll area, so this also shows that
    // they reach the scroll bar from inside a field.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_Down, Qt::ControlModifier);
    // A scroll bar stops at its maximum, so the expected value is cut there too: a step of 40 with
    // a maximum of 25 ends at 25.
    QCOMPARE(bar->value(), std::min(line, bar->maximum()));
    QTest::keyClick(focus, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(focus, Qt::Key_PageDown);
    QCOMPARE(bar->value(), std::min(bar->pageStep(), bar->maximum()));
    QTest::keyClick(focus, Qt::Key_PageUp);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(focus, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(bar->value(), 0);
}

// A window manager sizes the window some time after the request: each step waits until the
// body has the height asked for.
void ProgramTest::frameLinesHideWhenTheClientIsNotTallerThanThem() {
    // The status line goes first and the info line next as the body shrinks; the client gets the
    // height of each hidden line.
    auto s = test::Start(NodeType::NetworkNode);
    TaskWindow* w = s->program->commands().OpenTask(TASK_MAJOR);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QWidget* body = w->centralWidget();
    // The part of the window's height outside the body, measured once, so that a wanted body
    // height can be turned into a window height.
    const int chrome = w->height() - body->height();
    struct Step {
        int body;
        bool info, status;
    };
    const Step steps[] = {
        {2 * TaskWindow::kLineHeight + 1, true, true},  // room for both and one pixel
        {2 * TaskWindow::kLineHeight, true, false},     // the client left is not taller
        {TaskWindow::kLineHeight, false, false},
        {2 * TaskWindow::kLineHeight + 1, true, true},  // and back
    };
    for (const Step& step : steps) {
        w->resize(w->width(), chrome + step.body);
        QTRY_COMPARE(body->height(), step.body);
        QCOMPARE(w->infoLine()->isVisible(), step.info);
        QCOMPARE(w->statusLine()->isVisible(), step.status);
        const int lines = (step.info ? 1 : 0) + (step.status ? 1 : 0);
        QCOMPARE(w->client()->height(), step.body - lines * TaskWindow::kLineHeight);
    }
}

// Minimising hides the open task windows and the breakdown window, and restoring brings back just
// those that were visible at the time.
void ProgramTest::minimisingTheMainWindowHidesTheTaskWindows() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
    TaskWindow* net = p.commands().OpenTask(TASK_NETWORK);
    TaskWindow* dyn = p.commands().OpenTask(TASK_DYNAMIC);
    // Closed before the minimise, so that a restore which showed every existing window would be
    // caught below.
    net->close();
    p.commands().ProcessMenuItem(IDM_BREAKDOWN);
    // Closing the breakdown window may delete it. QPointer then turns null, so the check near the
    // end accepts either a deleted or a hidden window.
    QPointer<ChartDlgProc> chart = p.windows().breakdownWindow();
    QVERIFY(chart && chart->isVisible());
    QVERIFY(test::SetMainWindowMinimised(p, true));
    for (QWidget* w :
         {static_cast<QWidget*>(major), static_cast<QWidget*>(dyn), static_cast<QWidget*>(chart)})
        QVERIFY(test::WaitUntilGone(w));
    QVERIFY(test::SetMainWindowMinimised(p, false));
    for (QWidget* w :
         {static_cast<QWidget*>(major), static_cast<QWidget*>(dyn), static_cast<QWidget*>(chart)})
        QVERIFY(test::WaitUntilShown(w));
    QVERIFY(!net->isVisible());  // it was hidden before
    chart->close();              // a closed breakdown window stays closed through the next minimise
    QVERIFY(test::SetMainWindowMinimised(p, true));
    QVERIFY(test::SetMainWindowMinimised(p, false));
    // Waiting for the major window first means the restore has taken effect before the closed
    // windows are checked to be still hidden.
    QVERIFY(test::WaitUntilShown(major));
    QVERIFY(!chart || !chart->isVisible());
    QVERIFY(!net->isVisible());
}

// The breakdown labels start from the figures of a fresh estimate and change as fields are edited
// in another window, without the breakdown being opened again.
void ProgramTest::breakdownWindowShowsTheFiguresAndFollowsEdits() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    p.windows().mainWindow()->findChild<QAction*>(QStringLiteral("menu_10033"))->trigger();
    ChartDlgProc* chart = p.windows().breakdownWindow();
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->windowTitle(), QStringLiteral("Storage Breakdown"));
    // Looks the label up by its object name on each call, so it returns the text shown at that
    // moment.
    auto text = [chart](int id) {
        return chart->findChild<QLabel*>(QStringLiteral("static_%1").arg(id))->text();
    };
    QCOMPARE(text(18075), QStringLiteral("0.063 MB"));
    QCOMPARE(text(18055), QStringLiteral("0.000 MB"));
    QCOMPARE(text(18305), QStringLiteral("1"));
    QCOMPARE(text(18435), QStringLiteral("1"));
    TaskWindow* w = p.commands().OpenTask(TASK_APPN);
    QVERIFY(QTest::qWaitForWindowActive(w));  // before the breakdown is asked for again
    // Raising field 100 to 145 must take label 18305 from 1 to 2 at once; field 109 at 124 does
    // the same for label 18435 below.
    w->dialog()->Spin(100)->setCurrentValue(145);
    QCOMPARE(text(18305), QStringLiteral("2"));
    QCOMPARE(text(18315), QStringLiteral("2"));
    w->dialog()->Spin(109)->setCurrentValue(124);
    QCOMPARE(text(18435), QStringLiteral("2"));
    // Calculated after both edits, so the labels are compared with the estimate as it now stands,
    // through the same text formatting.
    const StorageBreakdown b = BreakdownOf(p.estimate());
    QCOMPARE(text(18045), QString::fromStdString(BreakdownText(b.common.aboveConstant)));
    QCOMPARE(text(18065), QString::fromStdString(BreakdownText(b.priv.aboveDynamic)));
    QCOMPARE(text(18155), QString::fromStdString(BreakdownText(b.common.aboveTotal)));
    QCOMPARE(text(18485), QString::fromStdString(BreakdownText(b.common.total)));
    QCOMPARE(text(18495), QString::fromStdString(BreakdownText(b.priv.total)));
    p.commands().ProcessMenuItem(IDM_BREAKDOWN);
    QCOMPARE(p.windows().breakdownWindow(), chart);  // the open window comes to the front
    QVERIFY(QTest::qWaitForWindowActive(chart));
    QTest::keyClick(chart, Qt::Key_Escape);  // only OK and Help end it
    QVERIFY(chart->isVisible());
    test::Click(chart, QStringLiteral("button_18455"));
    QVERIFY(!chart->isVisible());
    QVERIFY(s->boxes.unexpected.isEmpty());
}

// The command in the main menu clears or fills the totals in the main window and in the open task
// window together, while a task window's own menu item changes that window alone.
void ProgramTest::storageTotalsToggleClearsAndRefillsTheLines() {
    auto s = test::Start(NodeType::InterchangeNode);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(TASK_MAJOR);
    p.commands().ProcessMenuItem(IDM_STORAGE_TOTALS);
    QVERIFY(p.windows().mainWindow()->totalsLine()->text().isEmpty());
    QVERIFY(w->statusLine()->text().isEmpty());
    QVERIFY(!w->menus().IsChecked(10031));
    // Filling the lines again also puts the ticks back, which the step for a single window below
    // starts from.
    p.commands().ProcessMenuItem(IDM_STORAGE_TOTALS);
    QCOMPARE(p.windows().mainWindow()->totalsLine()->text(),
             QString::fromStdString(p.estimate().OverallTotalsLine()));
    QVERIFY(!w->statusLine()->text().isEmpty());
    w->ProcessDlgMenuItem(10031);  // in one window only
    QVERIFY(w->statusLine()->text().isEmpty());
    // The main window's tick is unchanged, so the two states may differ after a toggle in one
    // window.
    QVERIFY(p.windows().menus(Frame::Main)->IsChecked(10031));
}

// Answering No leaves the window, the estimate and the exit count as they were; Yes ends the
// program once and removes its temporary folder.
void ProgramTest::exitNoKeepsEverythingAndYesEnds() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(TASK_DYNAMIC);
    w->dialog()->Spin(63)->setCurrentValue(77);
    std::string problem;
    // Asked for before the exit, so that there is a folder whose removal can be checked. The path
    // is kept here because it is needed after the program has ended; on failure there is no value
    // and problem holds the reason.
    const auto folder = TempFolder::Instance().Path(&problem);
    QVERIFY2(folder.has_value(), problem.c_str());
    s->boxes.Expect(MBID_NO);
    p.windows().mainWindow()->close();
    QCOMPARE(s->boxes.shown.size(), 1);
    QCOMPARE(s->boxes.shown[0].text,
             QStringLiteral("Do you really want to exit?  All unsaved data will be lost."));
    QCOMPARE(s->boxes.shown[0].title, QStringLiteral("Exit"));
    // MB_DEFBUTTON2 makes No the default of the Yes/No box, so a stray Enter does not throw
    // unsaved data away.
    QCOMPARE(s->boxes.shown[0].style,
             std::uint32_t(MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE | MB_DEFBUTTON2));
    QVERIFY(p.windows().mainWindow()->isVisible());
    QCOMPARE(s->exits, 0);
    QCOMPARE(p.estimate().fieldlst[63].Value, 77);
    s->boxes.Expect(MBID_YES);
    p.windows().mainWindow()->close();
    QCOMPARE(s->exits, 1);
    QVERIFY(p.hasEnded());
    QVERIFY(!QDir(QString::fromStdString(*folder)).exists());
    QVERIFY(s->boxes.unexpected.isEmpty());
}

// Taking a task window apart moves the focus out of its field; that must not run the
// field's handling on a window that is half gone (it would read the dying spin button).
void ProgramTest::windowTakenApartRunsNoFieldHandling() {
    auto s = test::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(TASK_NETWORK);
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The field must really hold the focus, otherwise deleting the window would move no focus and
    // the test would prove nothing.
    w->dialog()->Spin(52)->setFocus();
    QCOMPARE(QApplication::focusWidget(), w->dialog()->Spin(52));
    // Written straight into the estimate, so the spin button still shows its old value. If losing
    // the focus ran the field's handling, that old value would replace 4242.
    p.estimate().fieldlst[52].Value = 4242;  // not what the spin button shows
    delete w;
    QCOMPARE(p.estimate().fieldlst[52].Value, 4242);
    // The program must forget a deleted window and return null, not a pointer to freed memory.
    QCOMPARE(p.windows().taskWindow(Frame::Network), nullptr);
    QVERIFY(s->boxes.unexpected.isEmpty());
}

// The last column is the object name of the control expected to have the focus when the window
// opens.
void ProgramTest::windowOpensWithAVisibleFocusMark_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("focus");
    QTest::newRow("radio button of major node activation")
        << NodeType::NetworkNode << int(TASK_MAJOR) << "radio_11015";
    QTest::newRow("spin button of network activation")
        << NodeType::NetworkNode << int(TASK_NETWORK) << "spin_549";
    QTest::newRow("spin button of the appn end node window")
        << NodeType::EndNode << int(TASK_APPN) << "spin_607";
    // The windows that name no field of their own open on their first one.
    QTest::newRow("first field of the other session window")
        << NodeType::NetworkNode << int(TASK_SESSION) << "spin_615";
    QTest::newRow("first field of the appn network node window")
        << NodeType::NetworkNode << int(TASK_APPN) << "spin_602";
    // NodeType::None selects the dialog branch of the test, where the task number is not used. The
    // focus starts on a radio button although none is checked yet.
    QTest::newRow("configuration dialog") << NodeType::None << 0 << "radio_19045";
}

// The control that has the focus when a window opens looks different from the same control
// without it: the focus mark is drawn.
void ProgramTest::windowOpensWithAVisibleFocusMark() {
    QFETCH(NodeType, config);
    QFETCH(int, task);
    QFETCH(QString, focus);
    // Both owners are declared outside the branches, so whichever is filled keeps its window alive
    // to the end of the test; w only borrows it.
    std::unique_ptr<test::StartedProgram> s;
    std::unique_ptr<ConfigDlgProc> dialog;
    QWidget* w = nullptr;
    if (config == NodeType::None) {
        dialog = std::make_unique<ConfigDlgProc>(MeasureFont(QApplication::font()), [] { return false; });
        dialog->show();
        w = dialog.get();
    } else {
        s = test::Start(config);
        w = s->program->commands().OpenTask(task);
    }
    // A control gets the real focus only in an active window, so the check of focusWidget() has to
    // wait for this.
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* control = w->findChild<QWidget*>(focus);
    QVERIFY(control);
    QCOMPARE(QApplication::focusWidget(), control);
    auto* spin = qobject_cast<QAbstractSpinBox*>(control);
    if (spin) spin->setReadOnly(true);  // no blinking text cursor in the pictures
    // The two pictures are taken of the same control, with nothing but the focus changed between
    // them, so a difference must come from the focus.
    const QImage focused = control->grab().toImage();
    control->clearFocus();
    QVERIFY(!control->hasFocus());
    const QImage unfocused = control->grab().toImage();
    QVERIFY(focused != unfocused);
}

QTEST_MAIN(ProgramTest)
#include "program_test.moc"
