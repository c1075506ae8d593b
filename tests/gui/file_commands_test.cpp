// The file commands of the main window: Open user data, Save, Save as and Open host data,
// their questions and notices word for word, the Save item and its target, the protection of
// host data captures, the progress of a long capture, and the file dialog with its help.

#include "files/file_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/main_window.h"
#include "app/menus.h"
#include "breakdown.h"
#include "capacity_texts.h"
#include "command_fixture.h"
#include "config_texts.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "run_process.h"
#include "sweep.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"
#include "user_data_file.h"

using namespace kalmir;
using namespace kalmir::gui;
namespace gt = kalmir::gui::test;

namespace {

// The index is not checked, so n must be a valid field number. The value is returned as a copy:
// call V again after a command instead of keeping an earlier result.
std::int32_t V(Program& p, int n) {
    return p.estimate().fieldlst[static_cast<std::size_t>(n)].Value;
}

// A snapshot of the whole table in field order. Comparing two of them with == also catches a
// change in a field the test never named, which is how the tests prove that a refused or cancelled
// command left the estimate alone.
std::vector<std::int32_t> Values(Program& p) {
    std::vector<std::int32_t> v;
    for (const record& r : p.estimate().fieldlst) v.push_back(r.Value);
    return v;
}
// The same snapshot for the Oldval column, the values Undo brings back. A test takes one before a
// save: afterwards an equal snapshot means the undo point stayed, and one equal to Values means
// the save moved it.
std::vector<std::int32_t> Oldvals(Program& p) {
    std::vector<std::int32_t> v;
    for (const record& r : p.estimate().fieldlst) v.push_back(r.Oldval);
    return v;
}

// A file that cannot be opened gives the same empty array as an empty file. A check for 18905
// bytes therefore also fails when the file was not written at all.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Replaces whatever the path held before. QVERIFY leaves just this function when the open fails:
// the test is marked as failed, but the caller runs on, so later checks in it may fail as a
// consequence. The bytes reach the disk when f is destroyed at the end.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Enters a value through the spin button of the task's window, as opposed to writing it into the
// table, so the program's own handling of a changed field runs. The field must have a spin button
// in that task's dialog, as neither pointer is checked. The window stays open afterwards.
void Edit(Program& p, int task, int field, int value) {
    p.commands().OpenTask(task)->dialog()->Spin(field)->setCurrentValue(value);
}

// Reads the state from the main window's menus, so the tests check what the user sees and not an
// inner flag of the file commands.
bool SaveEnabled(Program& p) {
    return p.windows().menus(Frame::Main)->IsEnabled(10013);
}

// A capture with a node type, values for a few fields and lines the parser does not use.
const QByteArray kCapture =
    "ISTS01I\nIST097I DISPLAY\nIST350I DISPLAY TYPE\nIST1345I\n"
    "IST1227I 99 NN\nIST1227I 2 60\nIST1227I 3 512\nIST1227I 47 600\nIST1227I 48 10\nIST1227I 48 5\n"
    "IST1227I 17 4097\nIST314I END\nIST1227I 200 4\nIST1227I 52 12AB\n";

// Runs the user's choice of a node type through the notice of a file that brings another.
const QString kNoticeTitle = QStringLiteral("Change Configuration");

}  // namespace

// Each test starts its own program, but the answers to its dialogs are scripted the same way:
// s->boxes answers message boxes, the chooser answers file dialogs and s->modals drives real
// dialogs. Answers are queued before the command, because the command runs its dialogs before it
// returns. A dialog without a queued answer is recorded as unexpected, which most tests check at
// their end.
class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once, before the first test and before any program is started
    // here.
    void initTestCase() { gt::PinFont(); }

    void saveAnEditAndUndoBringTheSavedValuesBack();
    void reopenedFileGivesTheCommandLinesFigures_data();
    void reopenedFileGivesTheCommandLinesFigures();
    void refusedUserDataFileChangesNothing_data();
    void refusedUserDataFileChangesNothing();
    void missingFileIsOfferedAndSaveCreatesIt();
    void openingOverUnsavedValuesAsksFirst_data();
    void openingOverUnsavedValuesAsksFirst();
    void cancelledOverwriteWritesNothingAndKeepsTheUndoPoint();
    void failedSaveKeepsTheOldFileAndSaysWhy();
    void hostDataIsTakenOverWithItsMessages();
    void openedFileGivesTheSameValuesWithTheWindowsOpen_data();
    void openedFileGivesTheSameValuesWithTheWindowsOpen();
    void saveAfterOpenHostDataAsksBeforeOverwritingTheCapture_data();
    void saveAfterOpenHostDataAsksBeforeOverwritingTheCapture();
    void unusableHostDataFilesChangeNothing_data();
    void unusableHostDataFilesChangeNothing();
    void longCaptureShowsProgressAndCancelChangesNothing();
    void fileDialogThatCannotBeShownIsReported();
    void fileDialogHasItsTitleButtonsAndHelp();

private:
    // One folder serves all tests and all data rows of the run, and it is deleted with the test
    // object. Files of earlier rows are still there, so a test that needs a path to be free has to
    // remove it first.
    QTemporaryDir dir_;
    // Only builds the path; nothing is created and an existing file is not noticed.
    QString Path(const QString& name) const { return dir_.filePath(name); }
};

// Follows field 2 through one undo point: 70 is saved, 90 is entered, Undo gives 70 again, then 80
// is entered and saved to the same file. Save As and Save must both move the undo point to what
// they wrote.
void FileCommandsTest::saveAnEditAndUndoBringTheSavedValuesBack() {
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    Edit(p, TASK_MAJOR, 2, 70);
    Edit(p, TASK_APPN, 107, 4);
    // Both snapshots have to be taken before the save. They differ because of the two edits, and
    // the checks after the save rely on that difference.
    const auto saved = Values(p);
    const auto undoPoint = Oldvals(p);
    const QString path = Path(QStringLiteral("undo.dat"));
    // The path must be free: Save As over an existing file asks a question, and no answer is
    // queued for one.
    QFile::remove(path);

    chooser.Expect(path);
    p.commands().ProcessMenuItem(IDM_SAVE_AS);
    QCOMPARE(chooser.requests.size(), 1);
    QCOMPARE(chooser.requests[0].title, QStringLiteral("Save As"));
    QCOMPARE(chooser.requests[0].okText, QStringLiteral("OK"));
    QVERIFY(chooser.requests[0].style == FileDialogRequest::Style::SaveAs);
    QVERIFY(s->boxes.shown.isEmpty());  // a new file: no question
    const QByteArray bytes = ReadAll(path);
    QCOMPARE(bytes.size(), 18905);
    // The file starts with the mark DATA, and the byte after it holds the node type, 2 for the
    // network node started here.
    QCOMPARE(bytes.left(4), QByteArray("DATA"));
    QCOMPARE(int(bytes[4]), 2);
    QVERIFY(SaveEnabled(p));
    QCOMPARE(p.files().saveTarget(), path);
    // The undo point now equals the saved values. The second check shows that the save moved it,
    // since the first would also pass if the two had been equal all along.
    QVERIFY(Oldvals(p) == saved);
    QVERIFY(Oldvals(p) != undoPoint);

    Edit(p, TASK_MAJOR, 2, 90);
    Edit(p, TASK_NETWORK, 52, 1);  // at most the activated LUs
    // Undo asks for confirmation. This is the one box of the whole test.
    s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_UNDO);
    // Every field is compared, so the fields that depend on the two edited ones must come back as
    // well, not just fields 2 and 52.
    QVERIFY(Values(p) == saved);
    QVERIFY(gt::MatchesFullCalculation(p.estimate()));

    // Save writes to the same file, with no question.
    Edit(p, TASK_MAJOR, 2, 80);
    p.commands().ProcessMenuItem(IDM_SAVE);
    // The count is still 1, the box of Undo, so Save itself asked nothing.
    QCOMPARE(s->boxes.shown.size(), 1);
    UserData data;
    QVERIFY(ReadUserDataFile(path.toStdString(), data));
    // The file stores Oldval beside Value, and both are 80: the undo point is moved in the written
    // data too, not just in the running program.
    QCOMPARE(data.fieldlst[2].Value, 80);
    QCOMPARE(data.fieldlst[2].Oldval, 80);
    QCOMPARE(p.estimate().fieldlst[2].Oldval, 80);
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
    QVERIFY(chooser.unexpected.isEmpty());
}

// An empty notice stands for a file of the running node type, where no box may appear. In the
// other rows the file brings another node type and the program has to switch to it.
void FileCommandsTest::reopenedFileGivesTheCommandLinesFigures_data() {
    QTest::addColumn<NodeType>("saved");
    QTest::addColumn<NodeType>("running");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("configLine");
    QTest::newRow("same node type") << NodeType::InterchangeNode << NodeType::InterchangeNode << QString()
                                    << QStringLiteral("ZELKO configured as:  Interchange Node");
    // The texts are compared exactly, and this configuration line has three blanks before the node
    // type where the other two rows have two.
    QTest::newRow("end node file in a network node")
        << NodeType::EndNode << NodeType::NetworkNode
        << QStringLiteral("The configuration will be End Node ! ")
        << QStringLiteral("ZELKO configured as:   End Node");
    QTest::newRow("subarea file in a migration data host")
        << NodeType::Subarea << NodeType::MigrationDataHost
        << QStringLiteral("The configuration will be Subarea ! ")
        << QStringLiteral("ZELKO configured as:  Subarea");
}

// Saves in one program, opens the file in a second one that may run another node type, and then
// compares the second program's figures with those the command line computes from the same file. A
// difference means that the windows and the command line no longer agree on how a file is read or
// calculated.
void FileCommandsTest::reopenedFileGivesTheCommandLinesFigures() {
    QFETCH(NodeType, saved);
    QFETCH(NodeType, running);
    QFETCH(QString, notice);
    QFETCH(QString, configLine);
    const QString path = Path(QStringLiteral("reopen-%1.dat").arg(CodeOf(saved)));
    QFile::remove(path);
    {
        // The saving program ends with this block, so nothing but the file can carry the four
        // edits into the second program.
        auto s = gt::Start(saved);
        Program& p = *s->program;
        gt::ScriptedChooser chooser;
        Edit(p, TASK_MAJOR, 48, 40);
        Edit(p, TASK_MAJOR, 17, 8);
        Edit(p, TASK_DYNAMIC, 63, 6);
        Edit(p, TASK_SESSION, 55, 20);
        chooser.Expect(path);
        p.commands().ProcessMenuItem(IDM_SAVE_AS);
        QCOMPARE(ReadAll(path).size(), 18905);
    }
    auto s = gt::Start(running);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    // The window is opened before the file is read, so the check of its spin button below shows
    // that existing widgets take over the new values.
    p.commands().OpenTask(TASK_MAJOR);
    chooser.Expect(path);
    // A notice is queued just for the rows that expect one. In the first row a notice would end up
    // in the unexpected boxes.
    if (!notice.isEmpty()) s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_OPEN_USER_DATA);
    QCOMPARE(chooser.requests.size(), 1);
    QCOMPARE(chooser.requests[0].title, QStringLiteral("Open File"));
    QVERIFY(chooser.requests[0].style == FileDialogRequest::Style::Open);
    if (notice.isEmpty()) {
        QVERIFY(s->boxes.shown.isEmpty());
    } else {
        QCOMPARE(s->boxes.shown.size(), 1);
        QCOMPARE(s->boxes.shown[0].text, notice);
        QCOMPARE(s->boxes.shown[0].title, kNoticeTitle);
        QCOMPARE(s->boxes.shown[0].id, 5013);
        // The mask leaves the button set and the Help bit; other style bits, such as an icon, are
        // not compared here.
        QCOMPARE(s->boxes.shown[0].style & (MB_BUTTONS | MB_HELP), std::uint32_t(MB_OK | MB_HELP));
    }
    QCOMPARE(p.estimate().config, saved);
    QCOMPARE(p.windows().mainWindow()->configLine()->text(), configLine);
    QCOMPARE(V(p, 48), 40);
    QCOMPARE(p.windows().taskWindow(Frame::Major)->dialog()->Spin(48)->currentValue(), 40);
    QVERIFY(SaveEnabled(p));
    QCOMPARE(p.files().saveTarget(), path);

    // The same figures as the command line's on that file.
    const auto run =
        kalmir::test::RunProcess(KALMIR_CLI, {"totals", "--user-data", path.toStdString(), "--json"});
    QCOMPARE(run.status, 0);
    const auto j = nlohmann::json::parse(run.out);
    const Estimate& e = p.estimate();
    // The node type's tasks, and a Subarea node's fixed amounts in the APPN task's place.
    const std::vector<TaskStorage> tasks = TasksOfNodeType(e);
    // The number of tasks is compared first, because the loop looks up the estimate's own tasks
    // and would not notice an extra one in the command line's output.
    QCOMPARE(j["tasks"].size(), tasks.size());
    for (const TaskStorage& t : tasks) {
        const std::string key(capacity_text::kCsvTaskKey[static_cast<std::size_t>(t.task)]);
        // QCOMPARE compares doubles with Qt's fuzzy comparison, so small rounding differences from
        // the way through JSON text do not fail the test.
        QCOMPARE(j["tasks"][key]["common"].get<double>(), t.common);
        QCOMPARE(j["tasks"][key]["private"].get<double>(), t.priv);
    }
    // The fixed amounts must be there for a Subarea node and must be absent for every other node
    // type.
    QCOMPARE(j.contains("fixed"), saved == NodeType::Subarea);
    if (saved == NodeType::Subarea) {
        QCOMPARE(j["fixed"]["common"].get<double>(), FixedAmountsOf(e).common);
        QCOMPARE(j["fixed"]["private"].get<double>(), FixedAmountsOf(e).priv);
    }
    QCOMPARE(j["total"]["common"].get<double>(), e.totalcommon);
    QCOMPARE(j["total"]["private"].get<double>(), e.totalprivate);
    QCOMPARE(j["breakdown"]["common_below"].get<double>(), e.ctotalb);
    QCOMPARE(j["breakdown"]["private_above"].get<double>(), e.ptotal);
    QCOMPARE(QString::fromStdString(j["totals_line"].get<std::string>()),
             p.windows().mainWindow()->totalsLine()->text());
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

// Each row breaks one rule of the format: the mark at the start, the length, or the node type
// byte. The first row is just 16 bytes long and still gets the message about the mark, which shows
// that the mark is judged before the length.
void FileCommandsTest::refusedUserDataFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");  // %1 is the file name
    QTest::addColumn<int>("answer");
    QByteArray valid;
    {
        // The valid file is built in memory from a plain estimate, without a program or a window,
        // through the same image that the size and mark rules apply to.
        Estimate e;
        e.config = NodeType::EndNode;
        e.InitializeValues();
        e.RecalculateAll();
        const UserDataImage img = SaveImage(e);
        valid = QByteArray(reinterpret_cast<const char*>(img.data()), static_cast<int>(img.size()));
    }
    QByteArray badConfig = valid;
    // Writing through the index gives badConfig its own copy of the bytes, so valid stays as it
    // was for the row with the short file. 9 lies outside the node types 1 to 5.
    badConfig[4] = 9;
    QTest::newRow("not a data file") << QByteArray("ISTS01I\nIST097I\n")
                                     << QStringLiteral(
                                            " Filename: %1 is not a data file. The file will not be opened.")
                                     << int(MBID_OK);
    // The first 5000 bytes keep the DATA mark, so the file passes for a data file at first and is
    // refused for its length. Cancel is the answer here, so this is the row where Save has to stay
    // enabled.
    QTest::newRow("short") << valid.left(5000)
                           << QStringLiteral(
                                  "%1: is not a user data file: it is 5000 bytes long, a user data file is "
                                  "exactly 18905 bytes")
                           << int(MBID_CANCEL);
    QTest::newRow("configuration byte")
        << badConfig
        << QStringLiteral(
               "%1: is not a user data file: its configuration byte is 9, not a node type from 1 to 5")
        << int(MBID_OK);
}

void FileCommandsTest::refusedUserDataFileChangesNothing() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, answer);
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    const QString good = Path(QStringLiteral("good.dat"));
    QFile::remove(good);
    chooser.Expect(good);
    p.commands().ProcessMenuItem(IDM_SAVE_AS);  // Save targets this file from now on
    // This edit is not saved, yet one box is expected below: an unusable file is refused without
    // the question about unsaved changes, which would be pointless when nothing is going to be
    // replaced.
    Edit(p, TASK_MAJOR, 48, 33);
    const auto values = Values(p);
    const QString totals = p.windows().mainWindow()->totalsLine()->text();
    const QString bad = Path(QStringLiteral("refused.dat"));
    WriteAll(bad, bytes);

    chooser.Expect(bad);
    s->boxes.Expect(answer);
    p.commands().ProcessMenuItem(IDM_OPEN_USER_DATA);
    QCOMPARE(s->boxes.shown.size(), 1);
    // The row's text has a placeholder for the path, since the temporary folder is not known when
    // the rows are built.
    QCOMPARE(s->boxes.shown[0].text, text.arg(bad));
    QCOMPARE(s->boxes.shown[0].title, QStringLiteral("File Not Valid"));
    QCOMPARE(s->boxes.shown[0].style & MB_BUTTONS, std::uint32_t(MB_OKCANCEL));
    QCOMPARE(p.estimate().config, NodeType::NetworkNode);
    QVERIFY(Values(p) == values);
    QCOMPARE(p.windows().mainWindow()->totalsLine()->text(), totals);
    QCOMPARE(p.windows().mainWindow()->configLine()->text(),
             QStringLiteral("ZELKO configured as:  Network Node"));
    // OK on the notice disables Save; either way Save still names the file taken before.
    QCOMPARE(SaveEnabled(p), answer != MBID_OK);
    QCOMPARE(p.files().saveTarget(), good);
    // The refused file itself must not be touched either.
    QCOMPARE(ReadAll(bad), bytes);
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

void FileCommandsTest::missingFileIsOfferedAndSaveCreatesIt() {
    auto s = gt::Start(NodeType::MigrationDataHost);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    const QString path = Path(QStringLiteral("new.dat"));
    QFile::remove(path);
    // Cancel comes first on purpose. It has to leave Save disabled, so when Save is enabled in the
    // second round, that can only come from the OK.
    for (int answer : {MBID_CANCEL, MBID_OK}) {
        chooser.Expect(path);
        s->boxes.Expect(answer);
        p.commands().ProcessMenuItem(IDM_OPEN_USER_DATA);
        const MessageRequest& box = s->boxes.shown.back();
        QCOMPARE(box.text,
                 QStringLiteral("File %1 does not exist.  Do you want to create the file?").arg(path));
        QCOMPARE(box.title, QStringLiteral("Open File "));
        QCOMPARE(box.style & (MB_BUTTONS | MB_HELP | MB_ICONS),
                 std::uint32_t(MB_OKCANCEL | MB_ICONEXCLAMATION));
        QCOMPARE(SaveEnabled(p), answer == MBID_OK);
        QVERIFY(!QFile::exists(path));  // nothing is created yet
    }
    // OK merely made the path the target of Save; the file comes into being here. The box count
    // stays at the two questions of the loop, so Save did not ask about a file that is not there
    // yet.
    p.commands().ProcessMenuItem(IDM_SAVE);
    QCOMPARE(ReadAll(path).size(), 18905);
    QCOMPARE(s->boxes.shown.size(), 2);
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

namespace {

// How the estimate stands before another file is opened over it.
enum Before {
    kUnchanged,       // saved, not edited since
    kEdited,          // never saved, edited
    kSavedAndEdited,  // saved, edited since
    kCaptureEdited,   // taken from a host data capture, edited since
    kSavedFileGone,   // saved, edited, and a folder now stands where the file was
};

}  // namespace

// The answers of a row are in the order of the boxes: first the question about unsaved changes,
// then any box that Save itself brings up. A row with two answers therefore also checks that
// Save's own outcome decides whether the file is opened.
void FileCommandsTest::openingOverUnsavedValuesAsksFirst_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("recent");  // through File > Recent files
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("saveAs");  // what the Save As dialog gives: a name, "cancel" or nothing
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("written");  // the file that holds the edited values afterwards
    using L = QList<int>;
    QTest::newRow("nothing changed: no question")
        << int(kUnchanged) << false << L{} << QString() << true << QString();
    QTest::newRow("Cancel opens nothing")
        << int(kSavedAndEdited) << false << L{MBID_CANCEL} << QString() << false << QString();
    QTest::newRow("Discard opens") << int(kSavedAndEdited) << false << L{MBID_DISCARD} << QString() << true
                                   << QString();
    QTest::newRow("Save writes the estimate's file, then opens")
        << int(kSavedAndEdited) << false << L{MBID_SAVE} << QString() << true << QStringLiteral("own.dat");
    QTest::newRow("Save without a file saves as, then opens")
        << int(kEdited) << false << L{MBID_SAVE} << QStringLiteral("saved-as.dat") << true
        << QStringLiteral("saved-as.dat");
    QTest::newRow("Save as cancelled opens nothing")
        << int(kEdited) << false << L{MBID_SAVE} << QStringLiteral("cancel") << false << QString();
    // The second answer declines Save's warning about overwriting a host data capture. That has to
    // stop the opening too, as the changes are still unsaved.
    QTest::newRow("Save over the capture declined opens nothing")
        << int(kCaptureEdited) << false << L{MBID_SAVE, MBID_CANCEL} << QString() << false << QString();
    // The second answer closes the notice of the failed save. It is an OK, but it must not be
    // taken as leave to go on and lose the values.
    QTest::newRow("a failed Save opens nothing")
        << int(kSavedFileGone) << false << L{MBID_SAVE, MBID_OK} << QString() << false << QString();
    QTest::newRow("Recent files, Discard opens")
        << int(kSavedAndEdited) << true << L{MBID_DISCARD} << QString() << true << QString();
    QTest::newRow("Recent files, Cancel opens nothing")
        << int(kSavedAndEdited) << true << L{MBID_CANCEL} << QString() << false << QString();
}

// A user data file opened over values that are not saved asks first: Save saves them (with
// Save's own questions) and opens, Discard opens, Cancel changes nothing; a cancelled or
// failed save opens nothing.
void FileCommandsTest::openingOverUnsavedValuesAsksFirst() {
    QFETCH(int, before);
    QFETCH(bool, recent);
    QFETCH(QList<int>, answers);
    QFETCH(QString, saveAs);
    QFETCH(bool, opened);
    QFETCH(QString, written);
    const QString other = Path(QStringLiteral("other.dat"));
    {
        Estimate e;
        e.config = NodeType::NetworkNode;
        e.InitializeValues();
        // 77 in field 48 marks the file to open; the edit in the program uses 30. The two numbers
        // tell below which values are in the table and which went into a file. Writing straight
        // into the table needs the RecalculateAll that follows.
        e.fieldlst[48].Value = 77;
        e.RecalculateAll();
        QVERIFY(WriteUserDataFile(other.toStdString(), e));
    }
    const QString own = Path(QStringLiteral("own.dat"));
    const QString capture = Path(QStringLiteral("unsaved-capture.txt"));
    // An earlier row can leave a folder at own.dat instead of a file, so both kinds of removal are
    // tried on each path.
    for (const QString& f : {own, Path(QStringLiteral("saved-as.dat"))}) {
        QDir(f).removeRecursively();
        QFile::remove(f);
    }
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    if (before == kCaptureEdited) {
        WriteAll(capture,
                 "ISTS01I\nIST097I DISPLAY\nIST350I DISPLAY TYPE\nIST1345I\nIST1227I 99 NN\n"
                 "IST1227I 2 60\nIST1227I 3 512\nIST1227I 47 600\nIST1227I 48 10\n");
        s->boxes.Expect(MBID_OK);  // Use Host Data; the range messages are answered with OK
        chooser.Expect(capture);
        p.commands().ProcessMenuItem(IDM_OPEN_HOST_DATA);
    } else if (before != kEdited) {
        // Saving makes own.dat the target of Save and leaves the estimate without unsaved changes
        // until the edit below.
        chooser.Expect(own);
        p.commands().ProcessMenuItem(IDM_SAVE_AS);
    }
    if (before != kUnchanged) Edit(p, TASK_MAJOR, 48, 30);
    // A folder at the target path makes the save fail for every user, including root, for whom
    // taking away permissions would not be enough.
    if (before == kSavedFileGone) {
        QVERIFY(QFile::remove(own));
        QVERIFY(QDir().mkdir(own));
    }
    const QByteArray captureBytes = ReadAll(capture);
    const auto values = Values(p);
    const QString target = p.files().saveTarget();
    // The preparation above has shown boxes and file dialogs of its own. They are cleared so that
    // the counts below cover the opening alone.
    s->boxes.shown.clear();
    s->boxes.unexpected.clear();
    chooser.requests.clear();

    // The file dialog for opening comes before the question, which names the chosen file, and a
    // Save As dialog comes after it. The chooser's answers are queued in that order; swapping them
    // would open the Save As path. A recent file needs no dialog for opening, so nothing is queued
    // for it.
    for (int answer : answers) s->boxes.Expect(answer);
    if (!recent) chooser.Expect(other);
    if (saveAs == QLatin1String("cancel"))
        chooser.ExpectCancel();
    else if (!saveAs.isEmpty())
        chooser.Expect(Path(saveAs));
    if (recent)
        p.files().OpenRecentFile(other);
    else
        p.commands().ProcessMenuItem(IDM_OPEN_USER_DATA);

    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
    // The number of boxes must match exactly: too few would mean that a question was skipped, and
    // the row without answers proves that an unchanged estimate is replaced without asking.
    QCOMPARE(s->boxes.shown.size(), answers.size());
    if (!answers.isEmpty()) {
        const MessageRequest& ask = s->boxes.shown[0];
        QCOMPARE(ask.text,
                 QStringLiteral("This estimate has changes that are not saved.  Opening %1 replaces "
                                "them.\n\nSave the changes first, discard them, or cancel the opening?")
                     .arg(other));
        QCOMPARE(ask.title, QStringLiteral("Unsaved Changes"));
        QCOMPARE(ask.id, 5027);
        QCOMPARE(ask.style & (MB_BUTTONS | MB_DEFBUTTONS | MB_HELP),
                 std::uint32_t(MB_SAVEDISCARDCANCEL | MB_HELP));
        QCOMPARE(ask.owner, p.windows().mainWindow());
    }
    QVERIFY(chooser.unexpected.isEmpty());
    if (opened) {
        QCOMPARE(V(p, 48), 77);
        // After opening, Save goes to the opened file. If nothing was opened, both the values and
        // the old target must be as before, so a later Save cannot write the old estimate into the
        // other file.
        QCOMPARE(p.files().saveTarget(), other);
    } else {
        QVERIFY(Values(p) == values);
        QCOMPARE(p.files().saveTarget(), target);
    }
    if (!written.isEmpty()) {
        UserData data;
        QVERIFY(ReadUserDataFile(Path(written).toStdString(), data));
        // 30 and not 77: the edited values were written before the opened file replaced them.
        QCOMPARE(data.fieldlst[48].Value, 30);
    }
    QCOMPARE(ReadAll(capture), captureBytes);  // a capture is never written unasked
    QVERIFY(gt::MatchesFullCalculation(p.estimate()));
}

// Save As over an existing file asks first, with a special warning if that file is a host data
// capture. Cancel must leave no trace in the file, the undo point, the Save item or the target;
// the last part shows that OK does all of it.
void FileCommandsTest::cancelledOverwriteWritesNothingAndKeepsTheUndoPoint() {
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    const QString other = Path(QStringLiteral("someone-elses.txt"));
    const QString capture = Path(QStringLiteral("capture-keep.txt"));
    WriteAll(other, "keep me\n");
    WriteAll(capture, kCapture);
    Edit(p, TASK_MAJOR, 48, 12);
    const auto undoPoint = Oldvals(p);

    struct Case {
        QString path, text, title;
        int id;
    };
    const Case cases[] = {
        {other, QStringLiteral("You will overwite the file - %1.").arg(other),
         QStringLiteral("Overwrite the file"), 5009},
        {capture,
         QStringLiteral(
             "You have selected to save data to Host Data file. The Host Data in this file will be "
             "lost.If you need Host Data, you have to download the file again!!! "),
         QStringLiteral("Save to Host Data File"), 5007},
    };
    for (const Case& c : cases) {
        // The content is read again for each case, just before the command, and compared byte for
        // byte after the Cancel.
        const QByteArray before = ReadAll(c.path);
        chooser.Expect(c.path);
        s->boxes.Expect(MBID_CANCEL);
        p.commands().ProcessMenuItem(IDM_SAVE_AS);
        const MessageRequest& box = s->boxes.shown.back();
        QCOMPARE(box.text, c.text);
        QCOMPARE(box.title, c.title);
        QCOMPARE(box.id, c.id);
        QCOMPARE(box.style & (MB_BUTTONS | MB_HELP), std::uint32_t(MB_OKCANCEL | MB_HELP));
        QCOMPARE(ReadAll(c.path), before);
        QVERIFY(Oldvals(p) == undoPoint);
        QVERIFY(!SaveEnabled(p));  // Save never names a file the user declined
        QVERIFY(p.files().saveTarget().isEmpty());
    }
    // OK replaces the file and makes the saved values the Undo point.
    chooser.Expect(other);
    s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_SAVE_AS);
    QCOMPARE(ReadAll(other).size(), 18905);
    // 12 was entered before the declined attempts, so those did not lose the edit, and the
    // accepted save made it the undo point.
    QCOMPARE(p.estimate().fieldlst[48].Oldval, 12);
    QVERIFY(SaveEnabled(p));
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

// Saves once successfully, then takes away write permission from the folder and saves again. The
// second save must report the system's reason and leave the earlier file, the undo point and the
// folder's content as they were.
void FileCommandsTest::failedSaveKeepsTheOldFileAndSaysWhy() {
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    const QString folder = Path(QStringLiteral("read-only"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/estimate.dat");
    chooser.Expect(path);
    p.commands().ProcessMenuItem(IDM_SAVE_AS);
    const QByteArray old = ReadAll(path);
    QCOMPARE(old.size(), 18905);
    Edit(p, TASK_MAJOR, 48, 77);
    const auto undoPoint = Oldvals(p);

    // A QTemporaryDir can be entered by its owner alone. Without this the ordinary user below
    // could not even reach the inner folder, and the test would not depend on that folder's
    // permissions.
    QVERIFY(::chmod(dir_.path().toLocal8Bit().constData(), 0755) == 0);
    // Without write permission on the folder no file can be created, renamed or removed in it. Its
    // owner could still write into an existing file there, so the check of the old bytes also
    // shows that Save does not simply overwrite the file in place.
    QVERIFY(::chmod(folder.toLocal8Bit().constData(), 0555) == 0);
    // Root writes into any folder: the save then runs as an ordinary user.
    const bool root = ::geteuid() == 0;
    // Only the effective user changes. The real user stays root, which is what allows the switch
    // back after the save.
    if (root) QVERIFY(::seteuid(65534) == 0);
    s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_SAVE);
    // The user and then the folder's permissions are restored before the results are checked. A
    // failed check leaves the function at once, and the rest of the run would then go on as the
    // ordinary user with a locked folder.
    if (root) QVERIFY(::seteuid(0) == 0);
    ::chmod(folder.toLocal8Bit().constData(), 0755);

    QCOMPARE(s->boxes.shown.size(), 1);
    const MessageRequest& box = s->boxes.shown[0];
    const QStringList lines = box.text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0],
             QStringLiteral("Error detected while in saving the data to the file.The data in the opened "
                            "file is NOT complete !! "));
    // The second line gives the path and the system's own error text, which tells the user what to
    // do about it.
    QVERIFY2(lines[1].startsWith(path + QStringLiteral(": ")) &&
                 lines[1].contains(QLatin1String("Permission denied")),
             qPrintable(lines[1]));
    QCOMPARE(box.title, QStringLiteral("Recording Data Error"));
    QCOMPARE(box.id, 0);
    QVERIFY(!box.alarm);
    QCOMPARE(box.style & (MB_BUTTONS | MB_HELP), std::uint32_t(MB_OKCANCEL | MB_HELP));
    QCOMPARE(ReadAll(path), old);
    QVERIFY(Oldvals(p) == undoPoint);
    // Hidden files are listed too, so a temporary file left behind by the failed save would be
    // found.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("estimate.dat")});
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

void FileCommandsTest::openedFileGivesTheSameValuesWithTheWindowsOpen_data() {
    QTest::addColumn<bool>("capture");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    // Max subarea number is read by the rule of Comm. subareas, put before it; a trace buffer
    // size of 0 closes the number of buffers and lowers its minimum.
    QTest::newRow("user data, Max subarea number shown before") << false << 47 << QStringLiteral("600");
    QTest::newRow("user data, trace buffers closed before") << false << 17 << QStringLiteral("0");
    QTest::newRow("capture, Max subarea number shown before") << true << 47 << QStringLiteral("600");
    QTest::newRow("capture, trace buffers closed before") << true << 17 << QStringLiteral("0");
}

// A file opened while the task windows show other values gives the values and figures it
// gives a program that has never opened a window.
void FileCommandsTest::openedFileGivesTheSameValuesWithTheWindowsOpen() {
    QFETCH(bool, capture);
    QFETCH(int, field);
    QFETCH(QString, typed);
    const QString path = Path(capture ? QStringLiteral("windows.txt") : QStringLiteral("windows.dat"));
    if (capture) {
        // The capture gives the sizes in fields 17 and 19 but no numbers of buffers for 18 and 20,
        // so these depend on the limits that the sizes set.
        WriteAll(path,
                 "ISTS01I\nIST097I DISPLAY\nIST350I DISPLAY TYPE\nIST1345I\n"
                 "IST1227I 99 NN\nIST1227I 17 8192\nIST1227I 19 4096\nIST314I END\n");
    } else {
        gt::OpenedTask a(NodeType::NetworkNode, TASK_MAJOR);
        a.TypeAndLeave(47, QStringLiteral("2000"));
        QVERIFY(WriteUserDataFile(path.toStdString(), a.e()));
    }
    // The question about unsaved changes comes before anything else, so its answer must be first
    // in the queue. Up to eight range messages can follow; answers that are left over do no harm,
    // as this test does not check for them.
    auto open = [&](gt::StartedProgram& s, bool edited) {
        if (edited && !capture) s.boxes.Expect(MBID_DISCARD);  // the edit is not saved
        for (int i = 0; i < 8; ++i) s.boxes.Expect(MBID_OK);   // the range messages of a capture
        return capture ? s.program->files().OpenHostDataFile(path)
                       : s.program->files().OpenUserDataFile(path);
    };
    auto fresh = gt::Start(NodeType::NetworkNode);
    QVERIFY(open(*fresh, false));
    const auto expected = Values(*fresh->program);

    gt::OpenedTask m(NodeType::NetworkNode, TASK_MAJOR);
    m.TypeAndLeave(field, typed);
    QVERIFY(open(*m.started, true));
    QCOMPARE(Values(m.program()), expected);
    QVERIFY(gt::MatchesFullCalculation(m.e()));
    QCOMPARE(m.e().OverallTotalsLine(), fresh->program->estimate().OverallTotalsLine());
    // The widgets must show what the table holds, since the values came from the file and not from
    // typing.
    for (int n : {47, 17, 18, 19, 20}) QCOMPARE(m.Spin(n)->currentValue(), m.F(n).Value);
    // A size opens its number of buffers with its limits.
    for (auto [size, number] : {std::pair{17, 18}, std::pair{19, 20}}) {
        // A size of 0 closes its number of buffers. In the rows that typed 0 into field 17, field
        // 18 starts out closed and has to be opened again by the file's size.
        QCOMPARE(m.Enabled(number), m.F(size).Value != 0);
        QCOMPARE(m.Spin(number)->lowerLimit(), m.F(number).Min);
    }
}

// Runs the whole command from an end node with a window open: the warning, the file dialog, the
// switch to the capture's node type, the range messages and the summary of unused lines. The boxes
// are then checked in the order in which they appeared.
void FileCommandsTest::hostDataIsTakenOverWithItsMessages() {
    auto s = gt::Start(NodeType::EndNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    const QString path = Path(QStringLiteral("capture.txt"));
    WriteAll(path, kCapture);
    TaskWindow* major = p.commands().OpenTask(TASK_MAJOR);
    Edit(p, TASK_MAJOR, 48, 3);

    s->boxes.Expect(MBID_OK);  // Use Host Data
    chooser.Expect(path);
    s->boxes.Expect(MBID_OK);  // the node type notice
    // Eight answers are more than this capture needs. The exact number of messages is checked
    // below through the list of range texts, not through the queue.
    for (int i = 0; i < 8; ++i) s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_OPEN_HOST_DATA);
    QCOMPARE(chooser.requests.size(), 1);
    QCOMPARE(chooser.requests[0].title, QStringLiteral("Open Host Data File"));
    // The window is hidden and not destroyed. The same pointer is used again further down, after
    // OpenTask has shown the window once more.
    QVERIFY(!major->isVisible());
    const QList<MessageRequest>& boxes = s->boxes.shown;
    // Protects the access to the first two boxes and makes sure that the closing message is a box
    // of its own.
    QVERIFY(boxes.size() >= 3);
    QCOMPARE(boxes[0].text,
             QStringLiteral("You have selected to use data from the host.  All open windows will be "
                            "closed.  The host data will replace the current values in the input "
                            "fields.  All unsaved data will be lost."));
    QCOMPARE(boxes[0].title, QStringLiteral("Use Host Data"));
    QCOMPARE(boxes[1].text,
             QStringLiteral("The host data shows your ZELKO is configured as network node.  All open "
                            "windows will be closed.  Data in these windows will be lost."));
    QCOMPARE(boxes[1].title, kNoticeTitle);
    QCOMPARE(p.estimate().config, NodeType::NetworkNode);
    QCOMPARE(p.windows().mainWindow()->configLine()->text(),
             QStringLiteral("ZELKO configured as:  Network Node"));
    // One range message for each value the check replaced, in field order, then one closing
    // message about the lines that were not used.
    QStringList ranges;
    for (int i = 2; i < boxes.size() - 1; ++i) {
        QCOMPARE(boxes[i].title, QStringLiteral("Warning: Data out of Range"));
        ranges << boxes[i].text;
    }
    // The capture gives a trace buffer size but no number, so the number is still 0. The size
    // raises its minimum to 2, and 0 becomes 2, the nearest value in the range 2 to 255.
    QCOMPARE(ranges,
             QStringList{QStringLiteral("The value you entered for PIU trace buff (num) (0) is out of "
                                        "range.  It has been changed to the nearest valid number.  You can "
                                        "change the value to a number from 2 to 255.")});
    const MessageRequest& closing = boxes.back();
    QCOMPARE(closing.title, QStringLiteral("Host Data Lines Not Used"));
    QCOMPARE(closing.id, 5026);
    // The three lines are the END line, field 200, and the value 12AB. The four header lines at
    // the top are not counted as ignored.
    QCOMPARE(closing.text, QStringLiteral("%1: 1 line ignored: not an IST1227I data line\n"
                                          "%1: 1 line ignored: a field number outside 0 to 149\n"
                                          "%1: 1 line ignored: a value that ends in a letter after a digit")
                               .arg(path));
    QCOMPARE(V(p, 2), 60);
    // Two lines for the same field add up: 10 and 5 give 15. Field 17 is converted instead of
    // copied: 4097 divided by 1024 is a little over 4 and is rounded up to 5.
    QCOMPARE(V(p, 48), 15);
    QCOMPARE(V(p, 17), 5);
    QCOMPARE(p.estimate().fieldlst[48].Oldval, 1);  // the value it had after the switch
    QVERIFY(SaveEnabled(p));
    // The capture becomes the target of Save, although saving would destroy it. The next test
    // checks the warning that guards it.
    QCOMPARE(p.files().saveTarget(), path);
    p.commands().OpenTask(TASK_MAJOR);
    QCOMPARE(major->dialog()->Spin(48)->currentValue(), 15);
    QVERIFY(gt::MatchesFullCalculation(p.estimate()));
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

void FileCommandsTest::saveAfterOpenHostDataAsksBeforeOverwritingTheCapture_data() {
    QTest::addColumn<QByteArray>("capture");
    QTest::newRow("capture") << kCapture;
    // Blanks before the first message must not hide that the file is a capture, or Save would
    // overwrite it without the warning.
    QTest::newRow("blanks before the first message") << QByteArray("  " + kCapture);
}

void FileCommandsTest::saveAfterOpenHostDataAsksBeforeOverwritingTheCapture() {
    QFETCH(QByteArray, capture);
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    const QString path = Path(QStringLiteral("capture-save.txt"));
    WriteAll(path, capture);
    // Two boxes are enough here. The file is opened directly and not through the menu, so the Use
    // Host Data question does not appear, and the capture is for the node type that is already
    // running.
    s->boxes.Expect(MBID_OK);  // the range message of field 18
    s->boxes.Expect(MBID_OK);  // the lines not used
    QVERIFY(p.files().OpenHostDataFile(path));
    QCOMPARE(s->boxes.shown.size(), 2);
    s->boxes.shown.clear();
    Edit(p, TASK_MAJOR, 48, 21);
    const auto undoPoint = Oldvals(p);

    s->boxes.Expect(MBID_CANCEL);
    p.commands().ProcessMenuItem(IDM_SAVE);
    QCOMPARE(s->boxes.shown.size(), 1);
    // The wording is compared exactly and differs from the warning of Save As in its blanks and
    // its ending, although title and id are the same.
    QCOMPARE(s->boxes.shown[0].text,
             QStringLiteral("You have selected to save data to Host Data file.  The Host Data "
                            "in this file will be lost.  If you need Host Data, you will have "
                            "to download the file again."));
    QCOMPARE(s->boxes.shown[0].title, QStringLiteral("Save to Host Data File"));
    QCOMPARE(s->boxes.shown[0].id, 5007);
    QCOMPARE(ReadAll(path), capture);
    QVERIFY(Oldvals(p) == undoPoint);

    s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_SAVE);
    QCOMPARE(ReadAll(path).left(4), QByteArray("DATA"));
    QCOMPARE(p.estimate().fieldlst[48].Oldval, 21);
    // Now a user data file: no more question.
    p.commands().ProcessMenuItem(IDM_SAVE);
    // The two boxes are the declined and the accepted warning. The last Save added none: the
    // warning depends on what the file holds now, not on how it was first opened.
    QCOMPARE(s->boxes.shown.size(), 2);
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

// The rows fail at different points: the file cannot be opened, it carries the mark of a user data
// file, or its second header line is wrong. The titles end in a blank, which is part of the
// comparison.
void FileCommandsTest::unusableHostDataFilesChangeNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
    QTest::addColumn<QString>("text");      // %1 is the path
    QTest::addColumn<QString>("title");
    QTest::newRow("missing") << QStringLiteral("missing.txt") << QByteArray()
                             << QStringLiteral(
                                    " This is an empty file. Please open a host data file.\n"
                                    "%1: cannot be opened: No such file or directory")
                             << QStringLiteral("Open Host Data File ");
    // The escape \x02 ends at the r, which is not a hexadecimal digit. A following text that
    // starts with a digit or a letter from a to f would become part of the escape.
    QTest::newRow("user data") << QStringLiteral("user.dat") << QByteArray("DATA\x02rest")
                               << QStringLiteral(
                                      " Filename: %1 is not a host data file. The file will not be opened.")
                               << QStringLiteral("File Not Valid ");
    QTest::newRow("wrong header") << QStringLiteral("header.txt") << QByteArray("ISTS01I\nIST350I\n")
                                  << QStringLiteral(
                                         " This file is not a valid host data file.\n"
                                         "%1: is not a valid host data file: line 2 is not an IST097I "
                                         "message")
                                  << QStringLiteral("File Not Valid ");
}

void FileCommandsTest::unusableHostDataFilesChangeNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, title);
    auto s = gt::Start(NodeType::InterchangeNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    Edit(p, TASK_MAJOR, 48, 44);
    const auto values = Values(p);
    const auto undoPoint = Oldvals(p);
    const QString path = Path(name);
    QFile::remove(path);
    if (!bytes.isEmpty()) WriteAll(path, bytes);
    // The Use Host Data question comes before the file is chosen, so its OK must not have changed
    // anything yet when the file then turns out to be unusable.
    s->boxes.Expect(MBID_OK);
    chooser.Expect(path);
    s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_OPEN_HOST_DATA);
    QCOMPARE(s->boxes.shown.size(), 2);
    QCOMPARE(s->boxes.shown[1].text, text.arg(path));
    QCOMPARE(s->boxes.shown[1].title, title);
    QCOMPARE(s->boxes.shown[1].style & MB_BUTTONS, std::uint32_t(MB_OKCANCEL));
    QCOMPARE(p.estimate().config, NodeType::InterchangeNode);
    QVERIFY(Values(p) == values);
    QVERIFY(Oldvals(p) == undoPoint);
    // Nothing was saved or opened before, so Save must still be without a target; the unusable
    // file must not become one.
    QVERIFY(!SaveEnabled(p));
    if (!bytes.isEmpty()) QCOMPARE(ReadAll(path), bytes);
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

void FileCommandsTest::longCaptureShowsProgressAndCancelChangesNothing() {
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    const QString path = Path(QStringLiteral("long.txt"));
    // Short lines of 14 bytes are added up to 2 MiB, about 150000 of them, so that reading lasts
    // long enough to be cancelled on the way.
    QByteArray text = kCapture;
    while (text.size() < 2 * 1024 * 1024) text += "IST1227I 52 1\n";
    WriteAll(path, text);
    Edit(p, TASK_MAJOR, 48, 9);
    const auto values = Values(p);
    // With no delay the progress dialog appears at once, so the test does not depend on how fast
    // the machine reads the file.
    p.files().SetProgressDelay(0);
    QString label;
    // The handler runs while the reading is under way. The object name identifies the dialog,
    // which is what makes the cast to QProgressDialog valid. The label is copied out because the
    // dialog may be gone when it is checked.
    s->modals.Expect(QStringLiteral("progress_host_data"), [&label](QDialog* d) {
        auto* progress = static_cast<QProgressDialog*>(d);
        label = progress->labelText();
        progress->cancel();
    });
    // A cancelled reading returns false. The values read so far must not reach the estimate, and
    // the user gets no message, having asked for the stop.
    QVERIFY(!p.files().OpenHostDataFile(path));
    QVERIFY(s->modals.allSeen());
    QCOMPARE(label, QStringLiteral("Reading the host data file %1...").arg(path));
    QVERIFY(Values(p) == values);
    QCOMPARE(p.estimate().config, NodeType::NetworkNode);
    QVERIFY(!SaveEnabled(p));
    QVERIFY(s->boxes.shown.isEmpty());
    QVERIFY(s->modals.unexpected.isEmpty());
    // The waiting cursor must be taken back on the cancelled path as well, or it would stay for
    // the whole application.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void FileCommandsTest::fileDialogThatCannotBeShownIsReported() {
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    struct Case {
        int item;
        std::uint32_t style;
        bool alarm;
    };
    // Both commands report the same text, title and id, but the first one adds a Help button, the
    // alarm and a system modal box. The complete style is compared, without a mask.
    const Case cases[] = {{10012, MB_OK | MB_HELP | MB_ICONEXCLAMATION | MB_MOVEABLE | MB_SYSTEMMODAL, true},
                          {10014, MB_OK | MB_ICONEXCLAMATION, false}};
    for (const Case& c : cases) {
        chooser.ExpectFailure(3);
        s->boxes.Expect(MBID_OK);
        p.commands().ProcessMenuItem(c.item);
        const MessageRequest& box = s->boxes.shown.back();
        QCOMPARE(box.text, QStringLiteral("Unable to open file dialog - return code 3"));
        QCOMPARE(box.title, QStringLiteral("Warning:  Cannot Open File Dialog"));
        QCOMPARE(box.id, 5005);
        QCOMPARE(box.style, c.style);
        QCOMPARE(box.alarm, c.alarm);
    }
    QVERIFY(!SaveEnabled(p));
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

// Uses the real file dialog instead of the scripted chooser. The handler checks the dialog from
// inside while the Save As command waits for it, then enters a path and presses OK, so the command
// goes on to write the file.
void FileCommandsTest::fileDialogHasItsTitleButtonsAndHelp() {
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    const QString path = Path(QStringLiteral("chosen.dat"));
    QFile::remove(path);
    s->modals.Expect(QStringLiteral("file_dialog"), [&p, path](QDialog* d) {
        auto* dialog = static_cast<QFileDialog*>(d);
        // A check that fails ends the dialog instead of leaving it open.
        const auto close = qScopeGuard([dialog] {
            if (dialog->isVisible()) dialog->reject();
        });
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save As"));
        // The checks below look up Qt's own child widgets by object name. The system's native
        // dialog would not have them.
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(dialog->acceptMode() == QFileDialog::AcceptSave);
        auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        // The order of the buttons depends on the platform's layout, so the first button is just a
        // starting value and the one with the accept role replaces it.
        QPushButton* ok = qobject_cast<QPushButton*>(box->buttons().front());
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) ok = qobject_cast<QPushButton*>(b);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        auto* help = dialog->findChild<QPushButton*>(QStringLiteral("button_267"));
        QVERIFY(help);
        // F1 and the Help button ask for the panel of the control with the focus.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F1);
        QCOMPARE(*p.help().last(), (HelpRequest{HelpRequest::Kind::Context, 256, 258}));
        // The dialog has a list and a detailed view and shows one of them at a time. The visible
        // one is taken because a hidden widget cannot receive the focus.
        QAbstractItemView* files = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (!files->isVisible()) files = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        files->setFocus();
        QCOMPARE(QApplication::focusWidget(), files);
        // Calling click() does not move the focus to the Help button, so the request must still
        // name the file list, 266, and not the button, 267.
        help->click();
        QCOMPARE(*p.help().last(), (HelpRequest{HelpRequest::Kind::Context, 256, 266}));
        QCOMPARE(FileDialogControlId(dialog, ok), 1);
        QCOMPARE(FileDialogControlId(dialog, help), 267);
        name->setText(path);
        // Accepting hides the dialog, so the guard at the end of the handler finds nothing left to
        // reject.
        ok->click();
    });
    p.commands().ProcessMenuItem(IDM_SAVE_AS);
    QVERIFY(s->modals.allSeen());
    QVERIFY(s->modals.unexpected.isEmpty());
    QCOMPARE(ReadAll(path).size(), 18905);
    QCOMPARE(p.files().saveTarget(), path);
}

// QTEST_MAIN creates the application object and runs the private slots. The include after it
// brings in the moc output, which is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
