// What a screen reader is told: names, roles and states of the controls, where the focus is
// announced, the status bar of a task window and the value a range message put into a field;
// and every Help button reached with Tab.

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/main_window.h"
#include "app/menus.h"
#include "config_texts.h"
#include "controls/message_box.h"
#include "estimate.h"
#include "files/file_commands.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "planning/chart_dialog.h"
#include "planning/storage_chart.h"
#include "planning/what_if.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void helpButtonsAreReachedWithTab();
    void theProgressOfACaptureHasAName();
    void viewTogglesAreCheckBoxesOfTheirMenus();
    void everyFocusableObjectHasAName();
    void enteringTheMainWindowAnnouncesTheChosenTask();
    void theEquationLineIsTheStatusBar();
    void aRangeMessageTellsTheValueTheFieldNowHolds();
};

namespace {

// Every accessibility event the program sends while a test runs.
struct SeenEvent {
    QAccessible::Event type;
    QObject* object;
    int child;
};
QList<SeenEvent> g_events;

void RecordEvent(QAccessibleEvent* e) {
    g_events.append({e->type(), e->object(), e->child()});
}

// The object names the focus visits, Tab after Tab, starting from where it is.
QStringList TabRound(int steps) {
    QStringList reached;
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QWidget* w = QApplication::focusWidget()) reached << w->objectName();
    }
    return reached;
}

// The focusable objects under `root` that a screen reader would announce without a name.
void CollectUnnamed(QAccessibleInterface* a, const QString& path, QStringList& unnamed) {
    if (!a) return;
    const QString here = path + QLatin1Char('/') +
                         QString::fromLatin1(a->object() ? a->object()->metaObject()->className() : "?") +
                         QLatin1Char(' ') + (a->object() ? a->object()->objectName() : QString());
    if (a->state().focusable && a->text(QAccessible::Name).isEmpty()) unnamed << here;
    for (int i = 0; i < a->childCount(); ++i) CollectUnnamed(a->child(i), here, unnamed);
}

QAccessibleInterface* ItemOf(QMenu* menu, QAction* action) {
    QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
    const qsizetype index = menu->actions().indexOf(action);
    return m && index >= 0 ? m->child(static_cast<int>(index)) : nullptr;
}

QMenu* MenuOf(QAction* action) {
    for (QObject* o : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o)) return menu;
    return nullptr;
}

}  // namespace

void AccessibilityTest::initTestCase() {
    test::PinFont();
    QAccessible::installUpdateHandler(&RecordEvent);
    QAccessible::setActive(true);
}

void AccessibilityTest::cleanup() {
    g_events.clear();
}

// Help never takes the focus away when clicked, but the keyboard reaches it like any other
// button.
void AccessibilityTest::helpButtonsAreReachedWithTab() {
    QStringList configRound;
    QString configFocusAfterClick;
    auto s = test::Start(NodeType::NetworkNode, false, [&](QDialog* d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        configRound = TabRound(4);
        d->findChild<QWidget*>(QStringLiteral("radio_19045"))->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("button_19085")), Qt::LeftButton);
        configFocusAfterClick = QApplication::focusWidget()->objectName();
    });
    QVERIFY(s);
    QVERIFY2(configRound.contains(QStringLiteral("button_19085")), qPrintable(configRound.join(' ')));
    QCOMPARE(configFocusAfterClick, QStringLiteral("radio_19045"));

    Program& p = *s->program;
    p.commands().ProcessMenuItem(IDM_BREAKDOWN);
    ChartDlgProc* breakdown = p.windows().breakdownWindow();
    QVERIFY(breakdown);
    breakdown->activateWindow();
    QTRY_VERIFY(breakdown->isAncestorOf(QApplication::focusWidget()));
    const QStringList breakdownRound = TabRound(3);
    QVERIFY2(breakdownRound.contains(QStringLiteral("button_18465")), qPrintable(breakdownRound.join(' ')));
    breakdown->findChild<QWidget*>(QStringLiteral("button_18455"))->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(breakdown->findChild<QPushButton*>(QStringLiteral("button_18465")), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("button_18455"));
    breakdown->close();

    // A message box with Help, as the program shows it.
    QStringList boxRound;
    s->modals.Expect(QStringLiteral("message_box"), [&boxRound](QDialog* box) {
        QVERIFY(QTest::qWaitForWindowActive(box));
        boxRound = TabRound(3);
        box->done(0);
    });
    SetMessageResponder(nullptr);
    MessageBox(p.windows().mainWindow(), QStringLiteral("text"), QStringLiteral("title"), 5005,
               MB_OKCANCEL | MB_HELP);
    SetMessageResponder(&s->boxes);
    QVERIFY(s->modals.allSeen());
    QVERIFY2(boxRound.contains(QStringLiteral("button_help")), qPrintable(boxRound.join(' ')));
    QVERIFY(s->modals.unexpected.isEmpty());
}

void AccessibilityTest::theProgressOfACaptureHasAName() {
    auto s = test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    {
        QByteArray text = "ISTS01I\nIST097I\nIST350I DISPLAY\nIST1345I\nIST1227I 99 NN\n";
        while (text.size() < 2 * 1024 * 1024) text += "IST1227I 52 1\n";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    p.files().SetProgressDelay(0);
    QString name, label;
    s->modals.Expect(QStringLiteral("progress_host_data"), [&](QDialog* d) {
        auto* progress = static_cast<QProgressDialog*>(d);
        label = progress->labelText();
        if (auto* bar = d->findChild<QProgressBar*>())
            name = QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name);
        progress->cancel();
    });
    QVERIFY(!p.files().OpenHostDataFile(path));
    QVERIFY(s->modals.allSeen());
    QVERIFY(!label.isEmpty());
    QCOMPARE(name, label);
}

// The View toggles tell their mark whether it is set or not: a check box in the menu.
void AccessibilityTest::viewTogglesAreCheckBoxesOfTheirMenus() {
    test::OpenedTask t(NodeType::NetworkNode, TASK_MAJOR);
    QVERIFY(t.window);
    Program& p = t.program();
    for (MenuSet* menus : {&p.windows().mainWindow()->menus(), &t.window->menus()}) {
        for (const int id : {IDM_STORAGE_TOTALS, IDM_EQUATION}) {
            QAction* action = menus->item(id);
            QVERIFY(action);
            QMenu* menu = MenuOf(action);
            QVERIFY(menu);
            QAccessibleInterface* item = ItemOf(menu, action);
            QVERIFY(item);
            QCOMPARE(item->role(), QAccessible::CheckBox);
            QCOMPARE(item->text(QAccessible::Name), action->text().remove(QLatin1Char('&')));
            QVERIFY(item->state().checkable);
            QVERIFY(item->state().checked);
            QCOMPARE(item->parent()->indexOfChild(item), menu->actions().indexOf(action));
            // The screen reader's own toggle runs the command, which takes the mark off.
            QVERIFY(item->actionInterface());
            QVERIFY(
                item->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY(!menus->IsChecked(id));
            QVERIFY(!item->state().checked);
            QVERIFY(item->state().checkable);
            action->trigger();
            QVERIFY(menus->IsChecked(id));
            QVERIFY(item->state().checked);
        }
    }
}

void AccessibilityTest::everyFocusableObjectHasAName() {
    auto s = test::Start(NodeType::InterchangeNode);
    QVERIFY(s);
    Program& p = *s->program;
    p.commands().ProcessMenuItem(IDM_STORAGE_CHART);
    p.commands().ProcessMenuItem(IDM_WHAT_IF);
    for (QWidget* w : {static_cast<QWidget*>(p.windows().storageChartWindow()),
                       static_cast<QWidget*>(p.windows().whatIfWindow())}) {
        QVERIFY(w && QTest::qWaitForWindowExposed(w));
        QStringList unnamed;
        CollectUnnamed(QAccessible::queryAccessibleInterface(w), {}, unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));
    }
}

// A screen reader coming to the task list hears the entry that has the focus.
void AccessibilityTest::enteringTheMainWindowAnnouncesTheChosenTask() {
    QVERIFY2(QAccessible::isActive(), "no accessibility bus");
    test::OpenedTask t(NodeType::NetworkNode, TASK_MAJOR);
    QVERIFY(t.window);
    QListWidget* list = t.program().windows().mainWindow()->taskList();
    // Only one task window is open when it closes: with a second one open, the window
    // manager may hand the focus to that one after the main window took it back.
    t.window->close();
    QTRY_VERIFY(!t.window->isVisible());
    list->setCurrentRow(TASK_NETWORK);
    t.window = t.Open(TASK_NETWORK);
    QVERIFY(t.window);
    const auto lastFocus = [list]() -> const SeenEvent* {
        QCoreApplication::processEvents();
        for (qsizetype i = g_events.size() - 1; i >= 0; --i)
            if (g_events[i].type == QAccessible::Focus) return &g_events[i];
        return nullptr;
    };
    g_events.clear();
    t.window->close();  // the focus goes back to the task list
    QTRY_VERIFY(list->hasFocus());
    const SeenEvent* focus = lastFocus();
    QVERIFY(focus);
    QCOMPARE(focus->object, list);
    QCOMPARE(focus->child, list->currentRow());
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(list)->child(focus->child);
    QVERIFY(entry);
    QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("Network Activation"));
    QVERIFY(entry->state().focused);
}

// The equation of the field being edited is what the screen reader reads as the window's
// status bar, and each new equation is announced to it.
void AccessibilityTest::theEquationLineIsTheStatusBar() {
    test::OpenedTask t(NodeType::Subarea, TASK_MAJOR);
    QVERIFY(t.window);
    QLabel* info = t.window->infoLine();
    QCOMPARE(info->objectName(), QStringLiteral("static_7001"));
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(info);
    QCOMPARE(line->role(), QAccessible::StatusBar);
    QCOMPARE(QAccessible::queryAccessibleInterface(t.window->statusLine())->role(), QAccessible::StaticText);

    g_events.clear();
    t.Spin(5)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(info->text().startsWith(QStringLiteral("Equation: ")));
    QCOMPARE(line->text(QAccessible::Name), info->text());
    const bool announced = std::any_of(g_events.begin(), g_events.end(), [info](const SeenEvent& e) {
        return e.object == info && e.type == QAccessible::NameChanged;
    });
    QVERIFY(announced);
}

// The box says what the user entered; what the field holds now, with the focus already in the
// next field, is the box's description.
void AccessibilityTest::aRangeMessageTellsTheValueTheFieldNowHolds() {
    test::OpenedTask t(NodeType::Subarea, TASK_MAJOR);
    QVERIFY(t.window);
    t.started->boxes.Expect(MBID_OK);
    t.TypeAndLeave(2, QStringLiteral("10"));
    QCOMPARE(t.started->boxes.shown.size(), 1);
    const MessageRequest& r = t.started->boxes.shown.front();
    QCOMPARE(r.text,
             QStringLiteral("The value you entered for Trace table size (10) is out of range.  It has been "
                            "changed to the nearest valid number.  You can change the value to a number "
                            "from 50 to 9999."));
    QCOMPARE(r.description, QStringLiteral("Trace table size now holds 50."));

    // The box the program shows carries it.
    QString description, text;
    t.started->modals.Expect(QStringLiteral("message_box"), [&](QDialog* box) {
        description = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
        text = static_cast<QMessageBox*>(box)->text();
        box->done(0);
    });
    SetMessageResponder(nullptr);
    MessageBox(nullptr, r.text, r.title, r.id, r.style, false, r.description);
    SetMessageResponder(&t.started->boxes);
    QVERIFY(t.started->modals.allSeen());
    QCOMPARE(description, r.description);
    QCOMPARE(text, r.text);
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
