// Online help in the running program: the help library and its panels, F1 in every kind of
// window, the Help menus, the Help Error and help start-up boxes, and the help window from
// the keyboard and for a screen reader.

#include <sys/stat.h>

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>

#include "app/main_window.h"
#include "app/menus.h"
#include "controls/spin_button.h"
#include "files/export_pdf_dialog.h"
#include "gui_fixture.h"
#include "help/help_library.h"
#include "help/help_system.h"
#include "help/help_window.h"
#include "help_tables.h"
#include "menu_ids.h"
#include "planning/chart_dialog.h"
#include "planning/storage_chart.h"
#include "planning/what_if.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

namespace {

// Null when the program runs without help, when there is no help window, and when the window is
// hidden; the tests treat all three as closed help.
HelpWindow* Shown(Program& p) {
    HelpSystem* h = p.helpSystem();
    HelpWindow* w = h ? h->window() : nullptr;
    return w && w->isVisible() ? w : nullptr;
}

// The panel the help window shows, or "none" while it is closed.
QString PanelShown(Program& p) {
    HelpWindow* w = Shown(p);
    return w ? w->currentPanel() : QStringLiteral("none");
}

// Called between two requests, so that a second request that does nothing reads as "none" and not
// as the panel left over from the first.
void CloseHelp(Program& p) {
    if (HelpWindow* w = Shown(p)) w->hide();
}

// The key is sent to `w` itself. Where the panel depends on the focused control, the test sets the
// focus first.
void F1(QWidget* w) {
    QTest::keyClick(w, Qt::Key_F1);
}

// Compares the whole box and not just its text. The style packs several groups of flags into one
// number, so the icon and button groups are masked out before they are compared.
bool IsHelpError(const MessageRequest& r) {
    return r.title == QLatin1String("Help Error") &&
           r.text == QLatin1String("No help panel exists for this item.") && r.id == 5000 &&
           (r.style & MB_ICONS) == MB_ICONEXCLAMATION && (r.style & MB_BUTTONS) == MB_OK &&
           (r.style & MB_MOVEABLE) && r.alarm;
}

}  // namespace

// Each test starts a program of its own, so no help window, recorded box or scripted answer
// carries over from one to the next. Qt calls a test once for each row its `_data` slot adds.
class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::PinFont(); }

    void libraryHoldsEveryPanelTheProgramCanAskFor();
    void f1InTaskWindowsReachesTheFieldsPanel_data();
    void f1InTaskWindowsReachesTheFieldsPanel();
    void f1InTheMainWindowAndOnMenuItems();
    void closingHelpAfterF1OnAMenuItemGivesTheKeyboardBack_data();
    void closingHelpAfterF1OnAMenuItemGivesTheKeyboardBack();
    void requestWithoutAPanelShowsTheHelpErrorBox();
    void helpMenuItemsOpenWhatTheyShould_data();
    void helpMenuItemsOpenWhatTheyShould();
    void productInformationShowsTheBoxAgain();
    void configurationDialogHelpShowsTheChosenNodeType();
    void breakdownWindowHelp();
    void f1InTheWindowsOfLaterCommands();
    void fileDialogsOfTheExportsHaveTheFileDialogsHelp();
    void messageBoxHelpKeepsTheBoxOpen();
    void missingOrDamagedLibraryLeavesTheProgramWithoutHelp();
    void libraryChangedOnDiskMeanwhileIsNotReadAgain();
    void helpWindowFromTheKeyboard();
    void everyHelpWindowCommandWorksFromTheKeyboard();
    void helpWindowForAScreenReader();
};

void HelpTest::libraryHoldsEveryPanelTheProgramCanAskFor() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    // The Help Error and help creation boxes would be recorded here; an empty list means the
    // library loaded without complaint.
    QVERIFY(s->boxes.shown.isEmpty());
    HelpSystem* h = s->program->helpSystem();
    QVERIFY(h);
    // Missing panels are collected first, so that one failure names them all instead of stopping
    // at the first.
    QStringList missing;
    for (int id : help::AllPanels())
        if (!h->library().Has(HelpLibrary::PanelName(id))) missing << QString::number(id);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    QVERIFY(h->library().Has(QStringLiteral("using")));
    QVERIFY(h->library().Has(QStringLiteral("index")));
    // The index leads to panels of the library only, and names the fields by their labels.
    QVERIFY(!h->library().index().isEmpty());
    // No two entries read alike: a term of several panels names the panel of each.
    QSet<QString> terms;
    // Terms are compared case-folded, so two entries that differ in nothing but capitals count as
    // alike.
    for (const HelpLibrary::IndexEntry& e : h->library().index()) {
        QVERIFY2(h->library().Has(e.name), qPrintable(e.term));
        QVERIFY2(!terms.contains(e.term.toCaseFolded()), qPrintable(e.term));
        terms.insert(e.term.toCaseFolded());
    }
    QVERIFY(terms.contains(QStringLiteral("first steps \u2014 getting started")));
    QCOMPARE(h->library().Title(QStringLiteral("640")), QStringLiteral("DIRSIZE"));
}

// F1 in a task dialog asks for the panel of the focused field through the window's subtable.
void HelpTest::f1InTaskWindowsReachesTheFieldsPanel_data() {
    // In each row the panel has the number of the spin button. What varies is the node type and
    // the task window, and with them the subtable through which the number is looked up.
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("spin");
    QTest::addColumn<QString>("panel");
    QTest::newRow("DIRSIZE, network node") << NodeType::NetworkNode << 4 << 640 << QStringLiteral("640");
    QTest::newRow("Network node TGs, end node window, subtable 16000")
        << NodeType::EndNode << 4 << 644 << QStringLiteral("644");
    QTest::newRow("Defined PUs") << NodeType::Subarea << 0 << 548 << QStringLiteral("548");
    QTest::newRow("Cross-node LU sess., subtable 13000")
        << NodeType::InterchangeNode << 2 << 646 << QStringLiteral("646");
    QTest::newRow("Activated LUs") << NodeType::MigrationDataHost << 1 << 551 << QStringLiteral("551");
}

void HelpTest::f1InTaskWindowsReachesTheFieldsPanel() {
    QFETCH(NodeType, config);
    QFETCH(int, task);
    QFETCH(int, spin);
    QFETCH(QString, panel);
    auto s = test::Start(config);
    QVERIFY(s);
    Program& p = *s->program;
    TaskWindow* w = p.commands().OpenTask(task);
    QVERIFY(w);
    SpinButton* field = w->dialog()->controls().spin(spin);
    QVERIFY(field);
    // The request goes by the focused control, so the field must have the focus before F1 is
    // pressed.
    field->setFocus();
    F1(field);
    QCOMPARE(PanelShown(p), panel);
    // A lookup that failed would bring the Help Error box, so no box may have come along with the
    // right panel.
    QVERIFY(s->boxes.shown.isEmpty());
}

void HelpTest::f1InTheMainWindowAndOnMenuItems() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    MainWindow* main = p.windows().mainWindow();
    main->taskList()->setFocus();
    F1(main->taskList());
    QCOMPARE(PanelShown(p), QStringLiteral("10025"));
    CloseHelp(p);

    struct MenuCase {
        QMainWindow* window;
        MenuSet* menus;
        int pull;
        int item;  // 0: the pull-down itself
        QString panel;
    };
    // Both windows are opened before the table is filled, because its rows keep pointers to the
    // windows and their menus.
    TaskWindow* appn = p.commands().OpenTask(4);
    TaskWindow* major = p.commands().OpenTask(0);
    // The same number can lead to different panels in different windows: pull-down 10050 has panel
    // 10050 in the main window but 11030 in the task window. Items 10031 and 10032 of the task
    // windows lead to 11021 and 11022, while 10055 keeps its own number.
    const MenuCase cases[] = {
        {main, &main->menus(), 10030, 10033, QStringLiteral("10033")},
        {main, &main->menus(), 10040, 10044, QStringLiteral("10044")},
        {main, &main->menus(), 10050, 0, QStringLiteral("10050")},
        {major, &major->menus(), 10030, 10032, QStringLiteral("11022")},
        {appn, &appn->menus(), 10030, 10031, QStringLiteral("11021")},
        {appn, &appn->menus(), 10050, 0, QStringLiteral("11030")},
        {appn, &appn->menus(), 10050, 10055, QStringLiteral("10055")},
    };
    for (const MenuCase& c : cases) {
        // The object name is built from the number of the pull-down: 10030 gives menu_10030.
        auto* menu = c.window->findChild<QMenu*>(QStringLiteral("menu_%1").arg(c.pull));
        QVERIFY(menu);
        menu->popup(c.window->mapToGlobal(QPoint(10, 10)));
        // A null action leaves no item highlighted, so F1 then concerns the pull-down itself.
        menu->setActiveAction(c.item ? c.menus->item(c.item) : nullptr);
        F1(menu);
        // Hidden before the comparison, because a failed QCOMPARE returns at once and would leave
        // the popup open.
        menu->hide();
        QCOMPARE(PanelShown(p), c.panel);
        CloseHelp(p);
    }
    QVERIFY(s->boxes.shown.isEmpty());
}

// One row for the main window and two for task windows. The panel is that of the item one Down key
// away from where the pull-down opens, not that of the pull-down.
void HelpTest::closingHelpAfterF1OnAMenuItemGivesTheKeyboardBack_data() {
    QTest::addColumn<int>("task");  // -1: the main window
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("pullDown");  // the letter of the pull-down
    QTest::addColumn<QString>("panel");
    QTest::newRow("main window, File > Open user data")
        << -1 << QStringLiteral("list_10025") << int(Qt::Key_F) << QStringLiteral("10012");
    QTest::newRow("Major Node Activation, View > Equation")
        << 0 << QStringLiteral("spin_503") << int(Qt::Key_V) << QStringLiteral("11022");
    QTest::newRow("APPN Network Setup, Help > General help")
        << 4 << QStringLiteral("spin_641") << int(Qt::Key_H) << QStringLiteral("10052");
}

// F1 on a highlighted menu item, then Escape in the help window: the keyboard is back on the
// control it was on before the menu, and the arrows and Enter work there again.
void HelpTest::closingHelpAfterF1OnAMenuItemGivesTheKeyboardBack() {
    QFETCH(int, task);
    QFETCH(QString, control);
    QFETCH(int, pullDown);
    QFETCH(QString, panel);
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    QWidget* window =
        task < 0 ? static_cast<QWidget*>(p.windows().mainWindow()) : p.commands().OpenTask(task);
    QVERIFY(window);
    // Focus and activation are compared at the end, so the window has to be active before the
    // control gets the focus.
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* focus = window->findChild<QWidget*>(control);
    QVERIFY(focus);
    focus->setFocus(Qt::TabFocusReason);
    // What the arrow keys move: the list's current entry, the spin button's value (Down
    // lowers it).
    auto position = [focus] {
        if (auto* list = qobject_cast<QListWidget*>(focus)) return list->currentRow();
        // The sign is turned so that Down adds one for both kinds of control: a spin button going
        // from 5 to 4 moves from position -5 to -4.
        return -qobject_cast<SpinButton*>(focus)->currentValue();
    };
    const int before = position();

    // Opened from the keyboard, the pull-down already has its first item highlighted, so the
    // single Down that follows reaches the second. The menu is a popup and is therefore found
    // through activePopupWidget.
    QTest::keyClick(focus, static_cast<Qt::Key>(pullDown), Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_Down);
    F1(menu);
    QCOMPARE(PanelShown(p), panel);
    HelpWindow* help = Shown(p);
    QVERIFY(QTest::qWaitForWindowActive(help));
    // Sent to whatever has the focus in the help window, as a key pressed by the user would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Hiding the window and activating the old one are carried out through events, so both are
    // polled. The focus is compared directly after that, since it has to be back by the time the
    // window is active.
    QTRY_VERIFY(!help->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(QApplication::focusWidget(), focus);
    QVERIFY(!QApplication::activePopupWidget());

    // That the control is reported as focused is not enough: a key must also act on it, with no
    // menu in between taking it.
    QTest::keyClick(focus, Qt::Key_Down);
    QCOMPARE(position(), before + 1);
    // Enter opens the task of the list entry, or leaves the field for the next one.
    QTest::keyClick(focus, Qt::Key_Return);
    // There can be no focused widget at all for a moment while a new window opens, hence the first
    // half of the condition.
    QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != focus);
    QVERIFY(s->boxes.shown.isEmpty());
}

void HelpTest::requestWithoutAPanelShowsTheHelpErrorBox() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    HelpRouter& help = p.help();
    // A control that no subtable lists, a window without help, a panel the library lacks,
    // and a message box without a help identifier.
    const std::function<void()> requests[] = {
        [&] {
            // Window 11000 does have a subtable, but it holds no control 999. Window 4711, used
            // below, is itself unknown.
            help.SetActiveWindow(11000, 999);
            help.Context();
        },
        [&] {
            help.SetActiveWindow(4711, 1);
            help.Context();
        },
        [&] { help.Panel(4711); },
        [&] {
            help.SetActiveWindow(4711, 1);
            help.Extended();
        },
        [&] { RequestMessageHelp(0, nullptr); },
    };
    for (const auto& request : requests) {
        // The record is cleared and one answer queued for each request, so a size of 1 means that
        // this very request brought one box. A second box would find no answer and show up in
        // `unexpected` after the loop.
        s->boxes.shown.clear();
        s->boxes.Expect(MBID_OK);
        request();
        QCOMPARE(s->boxes.shown.size(), 1);
        QVERIFY(IsHelpError(s->boxes.shown.front()));
        QCOMPARE(PanelShown(p), QStringLiteral("none"));
    }
    QVERIFY(s->boxes.unexpected.isEmpty());

    // The configuration, Storage Breakdown and Report Type dialogs show nothing for an item
    // they have no entry for.
    s->boxes.shown.clear();
    // The unknown item is the same 999 that brought a box in window 11000, so the different result
    // comes from the window alone. No answer is queued: any box would be recorded and fail the
    // check after the loop.
    for (int dialog : {18000, 19000, 20000}) {
        help.SetActiveWindow(dialog, 999);
        help.Context();
    }
    QVERIFY(s->boxes.shown.isEmpty());
    QCOMPARE(PanelShown(p), QStringLiteral("none"));
}

void HelpTest::helpMenuItemsOpenWhatTheyShould_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("task");  // -1: the main window
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("panel");
    // Index, Using help, Getting started and Keys help lead to the same panel from every window
    // tried. General help, item 10052, depends on the window: 10000 for the main window, and
    // 11000, 12000, 13000, 15000 and 16000 for tasks 0 to 4.
    QTest::newRow("main: Help index") << NodeType::NetworkNode << -1 << 10051 << QStringLiteral("index");
    QTest::newRow("main: General help") << NodeType::NetworkNode << -1 << 10052 << QStringLiteral("10000");
    QTest::newRow("main: Using help") << NodeType::NetworkNode << -1 << 10053 << QStringLiteral("using");
    QTest::newRow("main: Getting started") << NodeType::NetworkNode << -1 << 10054 << QStringLiteral("7004");
    QTest::newRow("main: Keys help") << NodeType::NetworkNode << -1 << 10055 << QStringLiteral("7003");
    QTest::newRow("Major: Help index") << NodeType::Subarea << 0 << 10051 << QStringLiteral("index");
    QTest::newRow("Major: General help") << NodeType::Subarea << 0 << 10052 << QStringLiteral("11000");
    QTest::newRow("Major: Using help") << NodeType::Subarea << 0 << 10053 << QStringLiteral("using");
    QTest::newRow("Major: Keys help") << NodeType::Subarea << 0 << 10055 << QStringLiteral("7003");
    QTest::newRow("Network: General help") << NodeType::EndNode << 1 << 10052 << QStringLiteral("12000");
    QTest::newRow("Session (other nodes): General help")
        << NodeType::NetworkNode << 2 << 10052 << QStringLiteral("13000");
    QTest::newRow("Session (Subarea): General help")
        << NodeType::Subarea << 2 << 10052 << QStringLiteral("13000");
    QTest::newRow("Dynamic: General help")
        << NodeType::MigrationDataHost << 3 << 10052 << QStringLiteral("15000");
    QTest::newRow("APPN (end node): General help")
        << NodeType::EndNode << 4 << 10052 << QStringLiteral("16000");
    QTest::newRow("APPN (network node): Keys help")
        << NodeType::InterchangeNode << 4 << 10055 << QStringLiteral("7003");
}

void HelpTest::helpMenuItemsOpenWhatTheyShould() {
    QFETCH(NodeType, config);
    QFETCH(int, task);
    QFETCH(int, item);
    QFETCH(QString, panel);
    auto s = test::Start(config);
    QVERIFY(s);
    Program& p = *s->program;
    // Starts out with the main window's menus and switches to those of the task window when the
    // row names a task.
    MenuSet* menus = &p.windows().mainWindow()->menus();
    if (task >= 0) {
        TaskWindow* w = p.commands().OpenTask(task);
        QVERIFY(w);
        menus = &w->menus();
    }
    QAction* a = menus->item(item);
    QVERIFY(a);
    // trigger() does nothing on a disabled action, so a disabled item is told apart here from one
    // that opens the wrong panel.
    QVERIFY(a->isEnabled());
    a->trigger();
    QCOMPARE(PanelShown(p), panel);
    QVERIFY(s->boxes.shown.isEmpty());
}

void HelpTest::productInformationShowsTheBoxAgain() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    bool shown = false;
    // The start has used up its own product_info step, so the box opened by the menu item needs a
    // second one.
    s->modals.Expect(QStringLiteral("product_info"), [&](QDialog* d) {
        shown = d->windowTitle() == QLatin1String("Product Information");
        d->accept();
    });
    s->program->windows().mainWindow()->menus().item(10056)->trigger();
    // Checked without waiting: the box is modal and has been closed by its handler when trigger()
    // returns, so the captured `shown` is set by now.
    QVERIFY(s->modals.allSeen());
    QVERIFY(shown);
    QCOMPARE(PanelShown(*s->program), QStringLiteral("none"));
}

void HelpTest::configurationDialogHelpShowsTheChosenNodeType() {
    QStringList seen;
    bool usable = false;
    // The help window as the user sees it, found among the windows: the program is still
    // starting while its configuration dialog is open.
    auto shown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<HelpWindow*>(w); h && h->isVisible()) return h->currentPanel();
        return QStringLiteral("none");
    };
    // The checks are made in the callback, before Start itself chooses the node type and confirms
    // the dialog. A failing macro would leave just the lambda, so the results are collected and
    // compared after the start.
    auto s = test::Start(NodeType::NetworkNode, false, [&](QDialog* d) {
        // Before a node type is chosen Help shows nothing.
        test::Click(d, QStringLiteral("button_19085"));
        seen << shown();
        test::Click(d, QStringLiteral("radio_19045"));
        test::Click(d, QStringLiteral("button_19085"));
        seen << shown();
        // The help window is the dialog's companion, so that it can be used while the dialog
        // waits for its answer.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* h = qobject_cast<HelpWindow*>(w); h && h->isVisible())
                usable = h->windowHandle() && h->windowHandle()->transientParent() == d->windowHandle();
        // F1 goes by the focus and not by the choice: 19045 is the button that was clicked, yet
        // the panel expected is that of the focused 19055.
        auto* radio = d->findChild<QWidget*>(QStringLiteral("radio_19055"));
        radio->setFocus();
        F1(radio);
        seen << shown();
        auto* ok = d->findChild<QWidget*>(QStringLiteral("button_19075"));
        ok->setFocus();
        F1(ok);
        seen << shown();
    });
    QVERIFY(s);
    // In order: Help with nothing chosen, Help with 19045 chosen, F1 on 19055, and F1 on button
    // 19075, whose panel is 18455 and not its own number.
    QCOMPARE(seen, (QStringList{QStringLiteral("none"), QStringLiteral("19045"), QStringLiteral("19055"),
                                QStringLiteral("18455")}));
    QVERIFY(usable);
    QVERIFY(s->boxes.shown.isEmpty());
}

void HelpTest::breakdownWindowHelp() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    p.commands().ProcessMenuItem(IDM_BREAKDOWN);
    ChartDlgProc* chart = p.windows().breakdownWindow();
    QVERIFY(chart);
    // The Help button and F1 on the OK button both lead to 18000, the panel of the window as a
    // whole. Help is closed in between, so the second check cannot pass on the panel of the first.
    test::Click(chart, QStringLiteral("button_18465"));
    QCOMPARE(PanelShown(p), QStringLiteral("18000"));
    CloseHelp(p);
    auto* ok = chart->findChild<QWidget*>(QStringLiteral("button_18455"));
    ok->setFocus();
    F1(ok);
    QCOMPARE(PanelShown(p), QStringLiteral("18000"));
}

// The storage chart, the what-if window and the PDF export have one panel each, reached by F1
// anywhere in them and on their menu items.
void HelpTest::f1InTheWindowsOfLaterCommands() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    p.commands().ProcessMenuItem(IDM_STORAGE_CHART);
    StorageChartWindow* chart = p.windows().storageChartWindow();
    QVERIFY(chart);
    // The key goes to a control inside the window and not to the window, so the request has to
    // find its way from there to the window's one panel.
    chart->byTask()->setFocus();
    F1(chart->byTask());
    QCOMPARE(PanelShown(p), QStringLiteral("10034"));
    CloseHelp(p);

    p.commands().ProcessMenuItem(IDM_WHAT_IF);
    WhatIfWindow* whatIf = p.windows().whatIfWindow();
    QVERIFY(whatIf);
    whatIf->fromBox()->setFocus();
    F1(whatIf->fromBox());
    QCOMPARE(PanelShown(p), QStringLiteral("10036"));
    CloseHelp(p);

    QString inDialog;
    // The dialog is open only while the command runs, so the panel is read inside the handler and
    // compared afterwards. Rejecting the dialog ends the command without an export.
    s->modals.Expect(QStringLiteral("export_pdf"), [&](QDialog* d) {
        auto* file = d->findChild<QWidget*>(QStringLiteral("edit_file"));
        file->setFocus();
        F1(file);
        inDialog = PanelShown(p);
        d->reject();
    });
    p.commands().ProcessMenuItem(IDM_EXPORT_PDF);
    QVERIFY(s->modals.allSeen());
    QCOMPARE(inDialog, QStringLiteral("10016"));
    CloseHelp(p);

    // The same three panels, now asked for from the main menu. Item 10016 sits in pull-down 10010,
    // the other two in 10030, and each item's number is also its panel's.
    for (int item : {10016, 10034, 10036}) {
        auto* menu = p.windows().mainWindow()->findChild<QMenu*>(
            item == 10016 ? QStringLiteral("menu_10010") : QStringLiteral("menu_10030"));
        menu->popup(p.windows().mainWindow()->mapToGlobal(QPoint(10, 10)));
        menu->setActiveAction(p.windows().mainWindow()->menus().item(item));
        F1(menu);
        menu->hide();
        QCOMPARE(PanelShown(p), QString::number(item));
        CloseHelp(p);
    }
    QVERIFY(s->boxes.shown.isEmpty());
}

// The file dialogs of Export PDF's Browse and of What If's Export CSV answer F1 and Help as
// the program's other file dialogs do.
void HelpTest::fileDialogsOfTheExportsHaveTheFileDialogsHelp() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    QStringList seen;
    // Serves both choosers and adds two entries to `seen` for each: F1 in the name field, then the
    // Help button with the focus in the file view.
    auto ask = [&](QDialog* d) {
        // A failing check returns from the lambda at once. The guard closes the dialog on every
        // way out, since otherwise it would wait for an answer and the test would hang.
        const auto close = qScopeGuard([d] {
            if (d->isVisible()) d->reject();
        });
        QVERIFY(QTest::qWaitForWindowActive(d));
        // fileNameEdit, listView and treeView are object names inside Qt's own file dialog, so
        // this works with that dialog and not with one of the platform.
        auto* name = d->findChild<QWidget*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        F1(name);
        // The request is checked as well as the panel, so that the right panel cannot be reached
        // by way of a different kind of request.
        QCOMPARE(*p.help().last(), (HelpRequest{HelpRequest::Kind::Context, 256, 258}));
        seen << PanelShown(p);
        CloseHelp(p);
        QWidget* files = d->findChild<QWidget*>(QStringLiteral("listView"));
        // The dialog shows its files in a list or in a detail view; the hidden one could not take
        // the focus.
        if (!files || !files->isVisible()) files = d->findChild<QWidget*>(QStringLiteral("treeView"));
        QVERIFY(files);
        files->setFocus();
        // click() does not move the focus, which stays in the file view. The Help button therefore
        // answers for that view, with 266, and not for itself.
        test::Click(d, QStringLiteral("button_267"));
        seen << PanelShown(p);
        CloseHelp(p);
    };
    s->modals.Expect(QStringLiteral("export_pdf"), [&](QDialog* d) {
        test::Click(d, QStringLiteral("button_browse"));
        d->reject();
    });
    // Queued before the command runs: Browse opens the chooser from within the first handler, when
    // the first step has already left the queue, so this one is next.
    s->modals.Expect(QStringLiteral("export_pdf_chooser"), ask);
    p.commands().ProcessMenuItem(IDM_EXPORT_PDF);
    QVERIFY(s->modals.allSeen());

    p.commands().ProcessMenuItem(IDM_WHAT_IF);
    WhatIfWindow* whatIf = p.windows().whatIfWindow();
    QVERIFY(whatIf);
    s->modals.Expect(QStringLiteral("what_if_chooser"), ask);
    // ExportCsv runs the chooser and returns after the guard has rejected it, hence the false
    // result.
    QVERIFY(!whatIf->ExportCsv());
    QVERIFY(s->modals.allSeen());
    QCOMPARE(seen, (QStringList{QStringLiteral("258"), QStringLiteral("266"), QStringLiteral("258"),
                                QStringLiteral("266")}));
    QVERIFY(s->boxes.shown.isEmpty());
}

void HelpTest::messageBoxHelpKeepsTheBoxOpen() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    // Without a responder the program shows a real dialog, which the ModalDriver then handles in
    // place of the recorder. The recorder is put back near the end of the test.
    SetMessageResponder(nullptr);  // the real box
    QStringList seen;
    bool stillOpen = false, usable = false;
    s->modals.Expect(QStringLiteral("message_box"), [&](QDialog* d) {
        test::Click(d, QStringLiteral("button_help"));
        seen << PanelShown(p);
        stillOpen = d->isVisible();
        HelpWindow* w = Shown(p);
        // As a transient child of the box, the help window can be used while the modal box is
        // still waiting for its answer.
        usable = w && w->windowHandle()->transientParent() == d->windowHandle();
        CloseHelp(p);
        F1(d);
        seen << PanelShown(p);
        // The button is found by its text. Clicking it ends the box, and DisplayMsgBox below
        // returns its answer.
        for (auto* b : d->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("OK")) b->click();
    });
    const int answer =
        DisplayMsgBox(nullptr, p.windows().mainWindow(), QStringLiteral("Change it?"),
                      QStringLiteral("Change Configuration"), 5013, MB_OK | MB_HELP | MB_ICONEXCLAMATION);
    QVERIFY(s->modals.allSeen());
    QCOMPARE(answer, int(MBID_OK));
    // The first entry is from the Help button, the second from F1. Help is closed between them, so
    // each had to open the panel itself.
    QCOMPARE(seen, (QStringList{QStringLiteral("5013"), QStringLiteral("5013")}));
    QVERIFY(stillOpen);
    QVERIFY(usable);

    // F1 in a box that has no help (the exit question, identifier 0) shows the Help Error box.
    CloseHelp(p);
    QString error;
    s->modals.Expect(QStringLiteral("message_box"), [&](QDialog* d) {
        // Queued from inside the outer handler: the step of the exit question is already gone, so
        // the Help Error box that F1 brings on top of it meets this one.
        s->modals.Expect(QStringLiteral("message_box"), [&](QDialog* e) {
            error = e->windowTitle() + QLatin1Char('|') +
                    e->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            e->accept();
        });
        F1(d);
        // The caption may contain a mnemonic, so the ampersand is taken out before comparing:
        // "&No" counts as "No".
        for (auto* b : d->findChildren<QPushButton*>())
            if (b->text().remove(QLatin1Char('&')) == QLatin1String("No")) b->click();
    });
    // The exit question is answered with No by the handler, so the request is refused and the
    // program stays up for the remaining checks.
    QVERIFY(!p.RequestExit());
    SetMessageResponder(&s->boxes);
    QVERIFY(s->modals.allSeen());
    QCOMPARE(error, QStringLiteral("Help Error|No help panel exists for this item."));
    QCOMPARE(PanelShown(p), QStringLiteral("none"));
}

void HelpTest::missingOrDamagedLibraryLeavesTheProgramWithoutHelp() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile built(QStringLiteral(KALMIR_TEST_HELP_LIBRARY));
    QVERIFY(built.open(QIODevice::ReadOnly));
    const QByteArray library = built.readAll();
    // The damage below is done at fixed places, up to 3000 bytes from the end and at byte 100, so
    // the library must be large enough for all of them to lie inside it.
    QVERIFY(library.size() > 10000);
    // The library of the build, damaged as a disk or a copy damages files.
    QByteArray randomEnd = library;
    // The seed is fixed, so every run damages the file with the same bytes and a failure can be
    // repeated.
    QRandomGenerator random(18);
    for (qsizetype i = randomEnd.size() - 3000; i < randomEnd.size(); ++i)
        randomEnd[i] = static_cast<char>(random.bounded(256));
    QByteArray flipped = library;
    // Inverting changes each of the 400 bytes for certain, while a random byte might happen to
    // equal the old one. The end of the file stays intact, so the seal is still found and the
    // checksum has to catch the damage.
    for (qsizetype i = flipped.size() / 2; i < flipped.size() / 2 + 400; ++i)
        flipped[i] = static_cast<char>(~flipped[i]);
    QByteArray oneByte = library;
    // The smallest damage possible, one bit: a byte 0x41 would become 0x40. The checksum must
    // notice even that.
    oneByte[100] = static_cast<char>(oneByte[100] ^ 1);

    struct Case {
        QString name;
        QByteArray bytes;  // empty: `make` makes the file
        std::function<void(const QString&)> make;
        QString title, text;
        QString why;  // in the line on standard error
    };
    const QString creationError = QStringLiteral("Help Creation Error"),
                  terminated = QStringLiteral("Help terminated due to error");
    // `why` falls into groups. Whatever changes the end of the file, by cutting, adding or
    // overwriting, loses the seal and is reported as such; changes further in are reported by the
    // checksum. A FIFO is refused for what it is, and the missing file alone gets the "Cannot
    // initialize help" box.
    const Case cases[] = {
        {QStringLiteral("missing/KALMIR.hlp"),
         {},
         [](const QString&) {},
         QStringLiteral("KALMIR for ZELKO V4"),
         QStringLiteral("Cannot initialize help"),
         QStringLiteral("not found")},
        {QStringLiteral("not-a-library.hlp"),
         "DATA, not a help library\n",
         {},
         creationError,
         terminated,
         QStringLiteral("it does not end in the seal")},
        // An empty file: Qt, given it, would keep a buffer of its own for good.
        {QStringLiteral("empty.hlp"),
         {},
         [](const QString& path) { QVERIFY(QFile(path).open(QIODevice::WriteOnly)); },
         creationError,
         terminated,
         QStringLiteral("seal")},
        {QStringLiteral("random-end.hlp"), randomEnd, {}, creationError, terminated, QStringLiteral("seal")},
        {QStringLiteral("flipped.hlp"),
         flipped,
         {},
         creationError,
         terminated,
         QStringLiteral("it is damaged: its checksum does not match")},
        {QStringLiteral("one-bit.hlp"),
         oneByte,
         {},
         creationError,
         terminated,
         QStringLiteral("it is damaged: its checksum does not match")},
        {QStringLiteral("cut.hlp"),
         library.left(library.size() - 1000),
         {},
         creationError,
         terminated,
         QStringLiteral("seal")},
        {QStringLiteral("grown.hlp"),
         library + "more",
         {},
         creationError,
         terminated,
         QStringLiteral("seal")},
        {QStringLiteral("unsealed.hlp"),
         library.left(library.size() - 24),
         {},
         creationError,
         terminated,
         QStringLiteral("seal")},
        {QStringLiteral("fifo.hlp"),
         {},
         [](const QString& path) { QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         creationError,
         terminated,
         QStringLiteral("it is a FIFO (named pipe), not a regular file")},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        // The missing, empty and FIFO cases prepare their path themselves; for the others the
        // bytes are written out here.
        if (c.make) {
            c.make(path);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(c.bytes), c.bytes.size());
        }
        QStringList lines;
        std::unique_ptr<test::StartedProgram> s;
        {
            // The capture covers the start alone, and its lines have to be read before the block
            // ends. The filter keeps the program's own messages, so a warning from the toolkit
            // does not upset the count of one.
            test::StandardErrorCapture capture;
            s = test::Start(NodeType::NetworkNode, false, {}, path);
            lines = capture.lines().filter(QStringLiteral("kalmir: "));
        }
        // A library that cannot be used must not make the start fail: StartUp has to succeed, or
        // `s` would be null.
        QVERIFY2(s, qPrintable(c.name));
        Program& p = *s->program;
        // The box has no scripted answer and gets the default OK, which lets the start go on.
        QCOMPARE(s->boxes.shown.size(), 1);
        const MessageRequest& box = s->boxes.shown.front();
        QCOMPARE(box.title, c.title);
        QCOMPARE(box.text, c.text);
        QCOMPARE(box.id, 1);
        QCOMPARE(box.style, std::uint32_t(MB_OK | MB_MOVEABLE));
        QVERIFY(box.owner == nullptr);
        QVERIFY(!p.helpSystem());
        // Standard error names the file and what is wrong with it.
        QCOMPARE(lines.size(), 1);
        const bool missing = c.why == QLatin1String("not found");  // it names where it looked instead
        QVERIFY2((missing || lines[0].contains(path)) && lines[0].contains(c.why), qPrintable(lines[0]));
        // The program runs on; help requests have no effect.
        QVERIFY(p.windows().mainWindow()->isVisible());
        QVERIFY(p.commands().OpenTask(0));
        F1(p.windows().mainWindow()->taskList());
        p.windows().mainWindow()->menus().item(10052)->trigger();
        p.help().Panel(640);
        // F1, the menu item and the direct request each went unanswered: the count still stands at
        // the one start-up box. With a library loaded, a request that finds no panel would have
        // brought the Help Error box.
        QCOMPARE(s->boxes.shown.size(), 1);
    }
}

// The library is read once, into the program's own memory: a library replaced, cut short or
// removed while the program runs changes nothing of the help it shows.
void HelpTest::libraryChangedOnDiskMeanwhileIsNotReadAgain() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("KALMIR.hlp"));
    QVERIFY(QFile::copy(QStringLiteral(KALMIR_TEST_HELP_LIBRARY), path));
    auto s = test::Start(NodeType::NetworkNode, false, {}, path);
    QVERIFY(s);
    HelpSystem* h = s->program->helpSystem();
    QVERIFY(h);
    // Kept for comparison with what the library returns after the file is gone.
    const QString panel = h->library().Html(QStringLiteral("640"));
    QVERIFY(!panel.isEmpty());
    // With 100 bytes left on disk, hits for the search have to come from memory.
    QVERIFY(QFile::resize(path, 100));
    const QList<HelpLibrary::Hit> hits = h->library().Search(QStringLiteral("directory"));
    QVERIFY(!hits.isEmpty());
    QVERIFY(QFile::remove(path));
    QCOMPARE(h->library().Html(QStringLiteral("640")), panel);
    // Panel 7004 was not asked for earlier in this test, so it cannot come from a copy kept when
    // it was last shown.
    s->program->help().Panel(7004);
    QCOMPARE(PanelShown(*s->program), QStringLiteral("7004"));
}

void HelpTest::helpWindowFromTheKeyboard() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    p.help().Panel(7004);
    HelpWindow* w = Shown(p);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->windowTitle(), QStringLiteral("Help for KALMIR"));

    // Tab moves to the first link of the panel, Enter follows it.
    const QString html = p.helpSystem()->library().Html(QStringLiteral("7004"));
    // Takes the name of the first linked panel from the HTML: href="7003.html" would give 7003.
    // Quotes and dots are excluded from the name, so a link with a fragment after .html does not
    // match. It has to be the panel's first link, since that is where one Tab goes.
    const QRegularExpressionMatch first =
        QRegularExpression(QStringLiteral("href=\"([^\".]+)\\.html\"")).match(html);
    QVERIFY(first.hasMatch());
    w->browser()->setFocus();
    QTest::keyClick(w->browser(), Qt::Key_Tab);
    QTest::keyClick(w->browser(), Qt::Key_Return);
    QCOMPARE(w->currentPanel(), first.captured(1));
    // Following the link left 7004 behind in the history, so Alt+Left returns to it and Alt+Right
    // goes to the linked panel again.
    QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(w->currentPanel(), QStringLiteral("7004"));
    QTest::keyClick(w, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(w->currentPanel(), first.captured(1));

    // The index: type a term and press Enter.
    QTest::keyClick(w, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(w->currentPanel(), QStringLiteral("index"));
    QVERIFY(w->indexFilter()->hasFocus());
    // Typed in lower case although the label reads DIRSIZE, so the filter has to ignore case.
    // Enter then opens the matching entry without a move to the list.
    QTest::keyClicks(w->indexFilter(), QStringLiteral("dirsize"));
    QTest::keyClick(w->indexFilter(), Qt::Key_Return);
    QCOMPARE(w->currentPanel(), QStringLiteral("640"));

    // The search: Ctrl+F, the words, Enter; the results list, Enter on one.
    QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w->searchField()->hasFocus());
    QTest::keyClicks(w->searchField(), QStringLiteral("Unique destination DIRSIZE"));
    QTest::keyClick(w->searchField(), Qt::Key_Return);
    QStringList found;
    // Each result keeps the name of its panel in UserRole, apart from the text it displays.
    // `found` has the order of the rows, which is used below to select one.
    for (int i = 0; i < w->searchResults()->count(); ++i)
        found << w->searchResults()->item(i)->data(Qt::UserRole).toString();
    QVERIFY2(found.contains(QStringLiteral("600")) && found.contains(QStringLiteral("640")),
             qPrintable(found.join(' ')));
    // Every hit must hold all three words, in any case. They are looked for in the plain text, so
    // a word that occurs just in a tag or an attribute does not count.
    for (const QString& name : found) {
        QTextDocument doc;
        doc.setHtml(p.helpSystem()->library().Html(name));
        for (const char* word : {"unique", "destination", "dirsize"})
            QVERIFY2(doc.toPlainText().contains(QLatin1String(word), Qt::CaseInsensitive), qPrintable(name));
    }
    w->searchResults()->setFocus();
    w->searchResults()->setCurrentRow(static_cast<int>(found.indexOf(QStringLiteral("600"))));
    QTest::keyClick(w->searchResults(), Qt::Key_Return);
    QCOMPARE(w->currentPanel(), QStringLiteral("600"));
    QTest::keyClicks(w->searchField(), QStringLiteral("xyzzy"));
    // Words that no panel contains: the hits of the previous search must be cleared from the list,
    // and the status line must say why it is empty.
    w->Search(QStringLiteral("xyzzy plugh"));
    QCOMPARE(w->searchResults()->count(), 0);
    QCOMPARE(w->searchStatus()->text(), QStringLiteral("No panel contains all of these words."));

    // F1 in the help window is help on using help; Escape closes the window.
    QTest::keyClick(w, Qt::Key_F1);
    QCOMPARE(w->currentPanel(), QStringLiteral("using"));
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

// Every command of the help window is reached with its Alt letter and by Tab; General help
// shows the help of the window help was asked from.
void HelpTest::everyHelpWindowCommandWorksFromTheKeyboard() {
    auto s = test::Start(NodeType::Subarea);
    QVERIFY(s);
    Program& p = *s->program;
    TaskWindow* major = p.commands().OpenTask(0);
    QVERIFY(major);
    SpinButton* field = major->dialog()->controls().spin(548);
    // The field gives the help window its starting point: panel 548 now, and General help for this
    // task window later on.
    field->setFocus();
    F1(field);
    HelpWindow* w = Shown(p);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->currentPanel(), QStringLiteral("548"));
    // The panel has the focus, so that a screen reader reads it and Tab goes to its links.
    QVERIFY(w->browser()->hasFocus());

    // The order matters, as each step builds on the history of those before it. T opens 7004 and U
    // "using", so B goes back to 7004 and F forward to "using" again. G gives 11000, because help
    // was asked for from the window of task 0.
    const std::pair<Qt::Key, QString> keys[] = {
        {Qt::Key_G, QStringLiteral("11000")}, {Qt::Key_K, QStringLiteral("7003")},
        {Qt::Key_T, QStringLiteral("7004")},  {Qt::Key_U, QStringLiteral("using")},
        {Qt::Key_B, QStringLiteral("7004")},  {Qt::Key_F, QStringLiteral("using")},
        {Qt::Key_I, QStringLiteral("index")},
    };
    // A button's letter presses it as a click would, a moment later.
    for (const auto& [key, panel] : keys) {
        // Sent to the widget focused at that moment, because a command may move the focus, as the
        // index does to its filter.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QTRY_COMPARE(w->currentPanel(), panel);
    }
    QVERIFY(w->indexFilter()->hasFocus());
    QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(w->searchField()->hasFocus());
    QVERIFY(s->boxes.shown.isEmpty());

    // Tab goes round every command that can be used, the index page and the panel.
    QStringList reached;
    w->ShowPanel(QStringLiteral("10054"));
    w->indexFilter()->setFocus();
    // Everything a screen reader is told has the focus, as Tab reaches it, has a name: the
    // widget itself, and a widget that passes its focus on to it (a tab widget to its tabs).
    QStringList unnamed;
    // The loop stops early at a ninth command, which would already be one too many. With the eight
    // expected it makes all 100 steps and so passes the same widgets repeatedly.
    for (int i = 0; i < 100 && reached.size() < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Climbs from the focused widget through its parents as long as they report the focus too.
        // hasFocus() follows the focus proxy, so a widget that passes its focus on is examined as
        // well.
        for (QWidget* focus = QApplication::focusWidget(); focus && focus->hasFocus();
             focus = focus->parentWidget()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(focus);
            if (a && a->state().focused && a->text(QAccessible::Name).isEmpty())
                unnamed << QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ') +
                               focus->objectName();
        }
        // A tool button is identified by the object name of its action; one without a default
        // action is left out.
        if (auto* button = qobject_cast<QToolButton*>(QApplication::focusWidget()))
            if (QAction* a = button->defaultAction(); a && !reached.contains(a->objectName()))
                reached << a->objectName();
    }
    // A nameless widget is met again on each round of Tab, so it is listed once.
    unnamed.removeDuplicates();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    // Sorted because this test is about which commands Tab reaches and not in what order.
    reached.sort();
    // Going forward is not in the list: ShowPanel has just added the newest panel to the history,
    // so nothing lies ahead of it, and a disabled button does not take the focus.
    QCOMPARE(reached, (QStringList{QStringLiteral("help_back"), QStringLiteral("help_close"),
                                   QStringLiteral("help_contents"), QStringLiteral("help_general"),
                                   QStringLiteral("help_index"), QStringLiteral("help_keys"),
                                   QStringLiteral("help_search"), QStringLiteral("help_using")}));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!w->isVisible());
}

void HelpTest::helpWindowForAScreenReader() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    p.help().Panel(640);
    HelpWindow* w = Shown(p);
    QVERIFY(w);
    // The panel is read through the interface that a screen reader uses, and not through the
    // widget's own methods.
    QAccessibleInterface* browser = QAccessible::queryAccessibleInterface(w->browser());
    QVERIFY(browser);
    // The name announced for the text area is the title of the panel shown and not a fixed one.
    QCOMPARE(browser->text(QAccessible::Name), QStringLiteral("DIRSIZE"));
    QAccessibleTextInterface* text = browser->textInterface();
    QVERIFY(text);
    const QString spoken = text->text(0, text->characterCount());
    QTextDocument doc;
    doc.setHtml(p.helpSystem()->library().Html(QStringLiteral("640")));
    // Both texts are reduced to single spaces first, so that differences in line breaks and
    // indentation do not count, while a missing or additional word does.
    QCOMPARE(spoken.simplified(), doc.toPlainText().simplified());
    // The four widgets are of different classes, and the casts give the list one element type.
    // Each must have a name of its own to be announced by.
    for (QWidget* field :
         {static_cast<QWidget*>(w->indexFilter()), static_cast<QWidget*>(w->indexList()),
          static_cast<QWidget*>(w->searchField()), static_cast<QWidget*>(w->searchResults())}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
        QVERIFY(a);
        QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(field->objectName()));
    }
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it is included
// below, after the class.
QTEST_MAIN(HelpTest)
#include "help_test.moc"
