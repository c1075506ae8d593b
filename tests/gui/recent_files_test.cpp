// File > Recent files: where it stands, what it lists and keeps between runs, opening an
// entry from the keyboard, an entry whose file is gone, its help, and identifiers that
// clash with no other of the menus, dialogs and help tables.

#include "files/recent_files.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <set>

#include "app/main_window.h"
#include "app/menus.h"
#include "command_fixture.h"
#include "controls/spin_button.h"
#include "dialog_template.h"
#include "files/file_commands.h"
#include "gui_fixture.h"
#include "help/help_system.h"
#include "help/help_window.h"
#include "help_tables.h"
#include "menu_ids.h"
#include "menu_template.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"
#include "user_data_file.h"

using namespace kalmir;
using namespace kalmir::gui;
namespace gt = kalmir::gui::test;

namespace {

// Looks the menu up by object name, so the result is null if no such menu exists under the main
// window. The first test checks for that, and the others use the pointer as it is.
QMenu* FileMenu(Program& p) {
    return p.windows().mainWindow()->findChild<QMenu*>(QStringLiteral("menu_10010"));
}
QMenu* RecentMenu(Program& p) {
    return p.windows().mainWindow()->menus().submenu(10017);
}

// The defaulted comparison takes in all three members, so comparing two lists of these checks
// order, text, folder and object name at once.
struct Entry {
    QString text;
    QString tip;
    QString name;
    bool operator==(const Entry&) const = default;
};
QList<Entry> Entries(Program& p) {
    QList<Entry> out;
    for (QAction* a : RecentMenu(p)->actions()) out.append({a->text(), a->toolTip(), a->objectName()});
    return out;
}

// Saves the estimate as `path` with File > Save as.
void SaveAs(gt::StartedProgram& s, gt::ScriptedChooser& chooser, const QString& path) {
    // The answer is queued before the command runs, because the chooser is asked while the command
    // is still being processed.
    chooser.Expect(path);
    // Whether a question is expected depends on the disk at this moment: saving a path for the
    // first time expects no box, saving it again expects one.
    if (QFile::exists(path)) s.boxes.Expect(MBID_OK);  // the overwrite question
    s.program->commands().ProcessMenuItem(IDM_SAVE_AS);
}

// No help system, no help window and a hidden window all give "none", so a failed comparison
// prints a readable word and a panel left in a hidden window does not count.
QString PanelShown(Program& p) {
    HelpWindow* w = p.helpSystem() ? p.helpSystem()->window() : nullptr;
    return w && w->isVisible() ? w->currentPanel() : QStringLiteral("none");
}

}  // namespace

// Tests that need a program start their own, and the list begins empty unless the second argument
// of gt::Start is true, which carries on with the settings of the run before. The folder for
// files, however, is shared by all the tests, so they use different file names or remove what they
// are about to write.
class RecentFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { gt::PinFont(); }

    void submenuFollowsTheFileItemsAndWaitsForAFile();
    void lastEightUserDataFilesMostRecentFirstKeptBetweenRuns();
    void entryOpensItsFileFromTheKeyboard();
    void goneFileIsSaidAndTakenOff();
    void sameNamesInOtherFoldersAreToldApart();
    void f1OnTheSubmenuAndItsEntries();
    void identifiersClashWithNoOther();

private:
    // Lives as long as the test object, and QTemporaryDir deletes the folder with its contents
    // when it is destroyed.
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
};

void RecentFilesTest::submenuFollowsTheFileItemsAndWaitsForAFile() {
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    QMenu* file = FileMenu(p);
    QVERIFY(file);
    const QList<QAction*> items = file->actions();
    // Guards the index size() - 3 below: QVERIFY leaves the test at once if it fails.
    QVERIFY(items.size() >= 3);
    QCOMPARE(items[items.size() - 3]->objectName(), QStringLiteral("menu_10016"));
    QVERIFY(items[items.size() - 2]->isSeparator());
    QAction* recent = items.back();
    QCOMPARE(recent->menu(), RecentMenu(p));
    // F has to belong to this item alone: when two items of a QMenu share a letter, pressing it
    // only moves the highlight between them, and the submenu would not open from the keyboard.
    QCOMPARE(recent->text(), QStringLiteral("Recent &files"));
    // Its letter is its own in the File menu.
    for (QAction* a : items)
        if (a != recent)
            QVERIFY2(!a->text().contains(QLatin1String("&f"), Qt::CaseInsensitive), qPrintable(a->text()));
    // Nothing has been saved in this run yet, so there is nothing to list. The same action is
    // looked at again after the save at the end, which shows that it becomes enabled without a
    // restart.
    QVERIFY(!recent->isEnabled());

    // A screen reader hears the item by its text and that it opens a menu.
    file->popup(p.windows().mainWindow()->mapToGlobal(QPoint(10, 10)));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(file);
    QVERIFY(menu);
    // The last child is the submenu's item, as it is the last action of the File menu. Its
    // accessible name comes without the ampersand that marks the letter.
    QAccessibleInterface* item = menu->child(menu->childCount() - 1);
    QVERIFY(item);
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Recent files"));
    QVERIFY(item->state().disabled);
    file->hide();

    gt::ScriptedChooser chooser;
    SaveAs(*s, chooser, Path(QStringLiteral("first.dat")));
    QVERIFY(recent->isEnabled());
}

void RecentFilesTest::lastEightUserDataFilesMostRecentFirstKeptBetweenRuns() {
    const QString folder = Path(QStringLiteral("plans"));
    QVERIFY(QDir().mkpath(folder));
    const auto plan = [&](int i) { return QDir(folder).filePath(QStringLiteral("plan %1.dat").arg(i)); };
    // With these gone, the nine saves below create new files, and only the second save of plan 4
    // meets the overwrite question.
    for (int i = 1; i <= 9; ++i) QFile::remove(plan(i));
    {
        // The block ends this program before the list is looked at, so what is compared afterwards
        // must have been kept outside it.
        auto s = gt::Start(NodeType::NetworkNode);
        gt::ScriptedChooser chooser;
        // Nine files for a list of eight: after the loop it holds 9 down to 2, and plan 1 has
        // dropped off the end.
        for (int i = 1; i <= 9; ++i) SaveAs(*s, chooser, plan(i));
        // Saving an older one again brings it back to the top, once.
        SaveAs(*s, chooser, plan(4));
        // Save writes to plan 4 again, which is already at the top, and must not add a second
        // entry for it.
        s->program->commands().ProcessMenuItem(IDM_SAVE);
        // A capture is opened, but it is no user data file.
        const QString capture = Path(QStringLiteral("capture"));
        QFile f(capture);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            "ISTS01I\nIST097I DISPLAY\nIST350I DISPLAY\nIST1345I\nIST1227I 2 60\nIST1227I 3 512\n"
            "IST1227I 47 600\n");
        f.close();
        s->boxes.Expect(MBID_OK);  // Use Host Data
        // Both the box and the chooser get their answers before the command starts, since it asks
        // for them before it returns.
        chooser.Expect(capture);
        s->program->commands().ProcessMenuItem(IDM_OPEN_HOST_DATA);
        // Proves that the capture really was opened. Without this, its absence from the list would
        // also be explained by an open that failed.
        QCOMPARE(s->program->files().saveTarget(), capture);
        QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
    }
    // From 9 8 7 6 5 4 3 2, plan 4 moves to the front and the others keep their order. The capture
    // is missing, and plan 1 does not come back.
    const QStringList expected = {plan(4), plan(9), plan(8), plan(7), plan(6), plan(5), plan(3), plan(2)};
    QCOMPARE(RecentFiles::Files(), expected);

    // The next run finds the list in the settings, each entry with its number, name and folder.
    auto s = gt::Start(NodeType::EndNode, true);
    Program& p = *s->program;
    FileMenu(p)->popup(p.windows().mainWindow()->mapToGlobal(QPoint(10, 10)));
    // Built from the expected order: i = 0 gives "&1 plan 4.dat" with the name menu_10061, and i =
    // 7 gives "&8 plan 2.dat" with menu_10068. The folder is the tool tip of all eight.
    QList<Entry> want;
    for (int i = 0; i < expected.size(); ++i)
        want.append({QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(expected[i]).fileName()),
                     QDir::toNativeSeparators(folder), QStringLiteral("menu_%1").arg(10061 + i)});
    QCOMPARE(Entries(p), want);
    FileMenu(p)->hide();
}

void RecentFilesTest::entryOpensItsFileFromTheKeyboard() {
    // The ampersand is there on purpose: in a menu text a single one would mark a letter, so the
    // entry has to show it doubled.
    const QString path = Path(QStringLiteral("A&B plan"));
    QFile::remove(path);
    {
        auto s = gt::Start(NodeType::EndNode);
        gt::ScriptedChooser chooser;
        // A value set by hand, so that finding 40 in field 48 later shows the file's values were
        // read. The node type also differs from that of the second run, for the same reason.
        s->program->commands().OpenTask(TASK_MAJOR)->dialog()->Spin(48)->setCurrentValue(40);
        SaveAs(*s, chooser, path);
    }
    auto s = gt::Start(NodeType::NetworkNode, true);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    // Opened before the file is loaded, so that the end of the test can see that loading hides it.
    TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
    s->boxes.Expect(MBID_OK);  // the node type notice

    // F opens the submenu from the File menu, 1 chooses its first entry.
    QMenu* file = FileMenu(p);
    file->popup(p.windows().mainWindow()->mapToGlobal(QPoint(10, 10)));
    QTest::keyClick(file, Qt::Key_F);
    QMenu* recent = RecentMenu(p);
    // Waits with a time limit while events are processed, as the submenu need not be visible as
    // soon as the key press returns.
    QTRY_VERIFY(recent->isVisible());
    QCOMPARE(recent->actions().front()->text(), QStringLiteral("&1 A&&B plan"));
    QTest::keyClick(recent, Qt::Key_1);
    // The entry carries its own path, so no file dialog may have been asked for.
    QVERIFY(chooser.requests.isEmpty());
    QCOMPARE(s->boxes.shown.size(), 1);
    QCOMPARE(s->boxes.shown[0].title, QStringLiteral("Change Configuration"));
    QCOMPARE(p.estimate().config, NodeType::EndNode);
    QCOMPARE(p.estimate().fieldlst[48].Value, 40);
    QVERIFY(gt::MatchesFullCalculation(p.estimate()));
    QCOMPARE(p.files().saveTarget(), path);
    QVERIFY(!major->isVisible());
    // Opening a file that is already listed leaves one entry for it, not two.
    QCOMPARE(RecentFiles::Files(), QStringList{path});
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

void RecentFilesTest::goneFileIsSaidAndTakenOff() {
    const QString kept = Path(QStringLiteral("kept.dat")), gone = Path(QStringLiteral("gone.dat"));
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    SaveAs(*s, chooser, kept);
    // Saved last, so it is both the first entry of the submenu and the file that Save writes to.
    // The checks below rely on both.
    SaveAs(*s, chooser, gone);
    QVERIFY(QFile::remove(gone));
    // A change made after the last save: if the missing file led to a reload or a reset, the 33
    // would be lost.
    p.commands().OpenTask(TASK_MAJOR)->dialog()->Spin(48)->setCurrentValue(33);
    // A copy, not a reference, so it keeps the values from before the entry is chosen.
    const Estimate before = p.estimate();

    s->boxes.Expect(MBID_OK);
    RecentMenu(p)->actions().front()->trigger();
    QCOMPARE(s->boxes.shown.size(), 1);
    const MessageRequest& box = s->boxes.shown[0];
    QCOMPARE(
        box.text,
        QStringLiteral("File %1 no longer exists.  It is taken off the list of recent files.").arg(gone));
    QCOMPARE(box.title, QStringLiteral("Recent Files"));
    QCOMPARE(box.id, 5015);
    // The mask keeps only the buttons, the help button and the icon, so other style bits do not
    // affect the comparison.
    QCOMPARE(box.style & (MB_BUTTONS | MB_HELP | MB_ICONS),
             std::uint32_t(MB_OK | MB_HELP | MB_ICONEXCLAMATION));
    // Nothing else happened: no file dialog, no create question, the values and Save's file
    // as they were.
    QVERIFY(chooser.requests.size() == 2);
    QCOMPARE(p.estimate().fieldlst[48].Value, before.fieldlst[48].Value);
    QCOMPARE(p.estimate().config, before.config);
    QCOMPARE(p.files().saveTarget(), gone);
    QVERIFY(!QFile::exists(gone));
    QCOMPARE(RecentFiles::Files(), QStringList{kept});
    QCOMPARE(RecentMenu(p)->actions().size(), 1);
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

// Entries of the same name show as much of their folders as tells them apart, in the menu and
// to a screen reader, which hears the whole folder as the entry's description.
void RecentFilesTest::sameNamesInOtherFoldersAreToldApart() {
    const QString root = Path(QStringLiteral("apart"));
    QDir(root).removeRecursively();
    // The two en.dat files differ in their last folder, so one folder name is enough. Both de.dat
    // folders end in "same", so the one above is needed too, giving x/same and y/same. The name
    // solo.dat occurs once and shows no folder.
    const QStringList saved = {root + "/one/en.dat", root + "/two/en.dat", root + "/x/same/de.dat",
                               root + "/y/same/de.dat", root + "/solo.dat"};
    for (const QString& f : saved) QVERIFY(QDir().mkpath(QFileInfo(f).absolutePath()));
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    for (const QString& f : saved) SaveAs(*s, chooser, f);
    struct Want {
        QString text, folder;
    };
    // The reverse of the order of saving, since the latest comes first: entry 1 is saved[4] and
    // entry 5 is saved[0].
    const Want want[] = {
        {QStringLiteral("&1 solo.dat"), root},
        {QStringLiteral("&2 de.dat \u2014 \u2026/y/same"), root + "/y/same"},
        {QStringLiteral("&3 de.dat \u2014 \u2026/x/same"), root + "/x/same"},
        {QStringLiteral("&4 en.dat \u2014 \u2026/two"), root + "/two"},
        {QStringLiteral("&5 en.dat \u2014 \u2026/one"), root + "/one"},
    };
    QMenu* recent = RecentMenu(p);
    FileMenu(p)->popup(p.windows().mainWindow()->mapToGlobal(QPoint(10, 10)));
    recent->popup(p.windows().mainWindow()->mapToGlobal(QPoint(60, 60)));
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(recent);
    QVERIFY(menu);
    // Checked before the loop, which uses the same count to index both the actions and the
    // accessible children.
    QCOMPARE(menu->childCount(), int(std::size(want)));
    for (int i = 0; i < int(std::size(want)); ++i) {
        QCOMPARE(recent->actions()[i]->text(), want[i].text);
        QCOMPARE(recent->actions()[i]->toolTip(), want[i].folder);
        QAccessibleInterface* item = menu->child(i);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::MenuItem);
        // Removing the first character takes off the ampersand, so "&1 solo.dat" is heard as "1
        // solo.dat".
        QCOMPARE(item->text(QAccessible::Name), QString(want[i].text).remove(0, 1));
        QCOMPARE(item->text(QAccessible::Description), want[i].folder);
        QCOMPARE(item->parent()->object(), recent);
    }
    // The entry a screen reader presses opens its file.
    QAccessibleInterface* fourth = menu->child(3);
    QVERIFY(fourth->actionInterface());
    fourth->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Index 3 of five entries, latest first, is saved[1], the en.dat in folder two. Its namesake
    // in folder one is the next entry, so a mix-up would show here.
    QCOMPARE(p.files().saveTarget(), saved[1]);
    recent->hide();
    FileMenu(p)->hide();
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

void RecentFilesTest::f1OnTheSubmenuAndItsEntries() {
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    // One saved file enables the submenu and gives it the entry used in the second case.
    SaveAs(*s, chooser, Path(QStringLiteral("help.dat")));
    QMenu* file = FileMenu(p);
    QMenu* recent = RecentMenu(p);
    struct Case {
        QMenu* menu;
        QAction* active;
    };
    file->popup(p.windows().mainWindow()->mapToGlobal(QPoint(10, 10)));
    for (const Case& c : {Case{file, recent->menuAction()}, Case{recent, recent->actions().front()}}) {
        if (c.menu == recent) recent->popup(p.windows().mainWindow()->mapToGlobal(QPoint(60, 60)));
        // F1 asks about the highlighted item, so the highlight is set directly instead of by
        // moving through the menu.
        c.menu->setActiveAction(c.active);
        QTest::keyClick(c.menu, Qt::Key_F1);
        QCOMPARE(PanelShown(p), QStringLiteral("10017"));
        // Both cases expect the same panel. If the window stayed open, the second would pass on
        // what the first had shown.
        p.helpSystem()->window()->hide();
    }
    recent->hide();
    file->hide();
    // The box of a gone file asks for its own panel.
    RequestMessageHelp(5015, nullptr);
    QCOMPARE(PanelShown(p), QStringLiteral("5015"));
    QVERIFY(s->boxes.shown.isEmpty());
}

// 10017 (the submenu), 10061 to 10068 (its entries) and 5015 (the box of a gone file) are
// no identifier of a dialog, a control, another menu item, an accelerator or a help window,
// and only the main window's help subtable lists them.
void RecentFilesTest::identifiersClashWithNoOther() {
    std::set<int> ours = {10017, 5015};
    for (int id = 10061; id <= 10068; ++id) ours.insert(id);
    for (const DialogTemplate* t : DialogTemplates()) {
        QVERIFY2(!ours.count(t->id), qPrintable(QString::number(t->id)));
        for (const ControlTemplate& c : t->controls)
            QVERIFY2(!ours.count(c.id), qPrintable(QString::number(c.id)));
    }
    int submenuUses = 0;
    // Covers the eight menus 10000, 11000 and so on up to 17000. Each of them must have a
    // template, as the result is used without a check, while an accelerator table is optional.
    for (int menu = 10000; menu <= 17000; menu += 1000) {
        for (const MenuEntry& e : FindMenuTemplate(menu)->entries) {
            // 10017 is allowed in menu 10000 only, where it is counted; in another menu it falls
            // to the check below and fails. The count must end at exactly 1, so a missing or
            // doubled submenu fails too.
            if (e.id == 10017 && menu == 10000)
                ++submenuUses;
            else
                QVERIFY2(!ours.count(e.id), qPrintable(QString::number(e.id)));
        }
        if (const AccelTable* a = FindAccelTable(menu))
            for (const AccelEntry& e : a->entries) QVERIFY(!ours.count(e.command));
    }
    QCOMPARE(submenuUses, 1);
    // 5015 is let through because the box of a gone file has a help window under its own number,
    // which the next check looks up.
    for (const help::HelpWindow& w : help::HelpTable())
        if (w.window != 5015) QVERIFY2(!ours.count(w.window), qPrintable(QString::number(w.window)));
    QCOMPARE(help::ContextPanel(5015, 5015), std::optional<int>(5015));
    for (const help::HelpSubtable& t : help::Subtables())
        for (const help::HelpItem& i : t.items)
            if (t.id != 10000 && t.id != 5015)
                QVERIFY2(!ours.count(i.item), qPrintable(QString::number(i.item)));
    // The eight entries have no panels of their own: F1 on any of them leads to the submenu's
    // panel, 10017.
    for (int id = 10061; id <= 10068; ++id)
        QCOMPARE(help::ContextPanel(10000, id), std::optional<int>(10017));
    QCOMPARE(help::ContextPanel(10000, 10017), std::optional<int>(10017));
}

QTEST_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
