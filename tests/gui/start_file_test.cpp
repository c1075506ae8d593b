// `kalmir FILE`: the command line, and the start-up with a user data file or a host data
// capture, which takes the place of the configuration question when the file brings its node
// type, and a file that cannot be used, which says why before the usual start-up.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "app/main_window.h"
#include "app/menus.h"
#include "app/start_arguments.h"
#include "command_fixture.h"
#include "config_texts.h"
#include "controls/spin_button.h"
#include "files/file_commands.h"
#include "files/recent_files.h"
#include "gui_fixture.h"
#include "gui_texts.h"
#include "menu_ids.h"
#include "run_process.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"
#include "user_data_file.h"

using namespace kalmir;
using namespace kalmir::gui;
namespace gt = kalmir::gui::test;

namespace {

// Takes the values out in field order, so two estimates can be compared with ==. The other members
// of a record do not enter the comparison.
std::vector<std::int32_t> Values(const Estimate& e) {
    std::vector<std::int32_t> v;
    for (const record& r : e.fieldlst) v.push_back(r.Value);
    return v;
}

// Truncate drops what an earlier row left under the same name. The file is closed when f goes out
// of scope, so the bytes are on disk before a program is started on it. A failed open marks the
// test as failed but returns from this helper, not from its caller.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A saved estimate of node type `config` with a few values away from the defaults.
Estimate SavedEstimate(NodeType config) {
    Estimate e;
    e.config = config;
    e.InitializeValues();
    // These three are set directly in fieldlst, past any window, and so need the recalculation
    // below before the totals fit them. The 40 in field 48 is the number the Major window's spin
    // button must show later on.
    e.fieldlst[2].Value = 70;
    e.fieldlst[48].Value = 40;
    e.fieldlst[63].Value = 6;
    e.RecalculateAll();
    MarkSaved(e);
    return e;
}

// A capture naming a network node, with one line the parser does not use.
const QByteArray kCapture =
    "ISTS01I\nIST097I DISPLAY\nIST350I DISPLAY TYPE\nIST1345I\n"
    "IST1227I 99 NN\nIST1227I 2 60\nIST1227I 48 10\nIST1227I 48 5\nIST1227I 17 4097\nIST1227I 18 2\n"
    "IST1227I 47 600\nIST1227I 3 512\n"
    "IST314I END\n";

// Reads the title from the native window, where Qt has already turned the modified placeholder
// into an asterisk or nothing; windowTitle() would still hold the placeholder. The window handle
// exists once the main window has been created on screen, so call this after the start.
QString ShownTitle(Program& p) {
    return p.windows().mainWindow()->windowHandle()->title();
}

// For use right after a start: nothing came up that was not scripted, and the scripted modal
// dialogs did appear. Message boxes that were expected but never came are not noticed here, which
// is why the tests also check boxes.shown themselves. A failure ends this helper, and the calling
// test runs on.
void NoStrayDialogs(gt::StartedProgram& s) {
    QVERIFY2(s.modals.unexpected.isEmpty(), qPrintable(s.modals.unexpected.join(QLatin1Char('|'))));
    QVERIFY(s.modals.allSeen());
    QVERIFY2(s.boxes.unexpected.isEmpty(), qPrintable(s.boxes.unexpected.join(QLatin1Char('|'))));
}

}  // namespace

class StartFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { gt::PinFont(); }

    // Qt Test finds the rows of a test by its name with _data added, so the two slots of a pair
    // have to be renamed together.
    void commandLineIsReadAsDocumented_data();
    void commandLineIsReadAsDocumented();
    void programAnswersHelpAndUsageErrorsItself();
    void userDataFileSkipsTheQuestionAndIsTakenOver_data();
    void userDataFileSkipsTheQuestionAndIsTakenOver();
    void captureBringsItsNodeTypeOrTheQuestionIsAsked_data();
    void captureBringsItsNodeTypeOrTheQuestionIsAsked();
    void unusableFileSaysWhyThenTheUsualStartUp_data();
    void unusableFileSaysWhyThenTheUsualStartUp();
    void missingFileIsOfferedForCreating();

private:
    // One folder for the whole run, shared by the tests and their rows. A test that uses a fixed
    // name again must overwrite or remove what the row before it left there.
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
};

void StartFileTest::commandLineIsReadAsDocumented_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    // The actions travel as int, and the test casts the parsed action the same way before
    // comparing.
    constexpr int run = int(StartArguments::Action::Run), help = int(StartArguments::Action::Help),
                  version = int(StartArguments::Action::Version),
                  usage = int(StartArguments::Action::UsageError);
    QTest::newRow("nothing") << QStringList{} << run << QString() << QString();
    QTest::newRow("a file") << QStringList{"plan.dat"} << run << "plan.dat" << QString();
    // After -- a leading dash no longer makes an option, so -plan is taken as the file name. The
    // -- itself is not part of the result.
    QTest::newRow("a file after --") << QStringList{"--", "-plan"} << run << "-plan" << QString();
    QTest::newRow("--help after -- is a file") << QStringList{"--", "--help"} << run << "--help" << QString();
    QTest::newRow("-h") << QStringList{"-h"} << help << QString() << QString();
    // A request for help wins over a file named before it, and the file is dropped from the
    // result: the expected name is empty.
    QTest::newRow("--help after a file")
        << QStringList{"plan.dat", "--help"} << help << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << version << QString() << QString();
    QTest::newRow("--version after a file")
        << QStringList{"plan.dat", "--version"} << version << QString() << QString();
    // With both given, the order decides: --version comes first here, so the action is Version and
    // AsksForHelp must say no.
    QTest::newRow("the first of --version and --help")
        << QStringList{"--version", "--help"} << version << QString() << QString();
    QTest::newRow("--version after -- is a file")
        << QStringList{"--", "--version"} << run << "--version" << QString();
    QTest::newRow("unknown option") << QStringList{"--open", "plan.dat"} << usage << QString()
                                    << "unknown option '--open'";
    QTest::newRow("standard input") << QStringList{"-"} << usage << QString() << "unknown option '-'";
    QTest::newRow("empty name") << QStringList{""} << usage << QString() << "the file name is empty";
    // The -- is not counted as a file: a.dat and "b c" make the 2 in the message. The quotes keep
    // a name with a blank readable as one name.
    QTest::newRow("two files") << QStringList{"a.dat", "--", "b c"} << usage << QString()
                               << "one file at a time: 2 were given ('a.dat', 'b c'); none was opened";
}

void StartFileTest::commandLineIsReadAsDocumented() {
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QString, file);
    QFETCH(QString, error);
    std::vector<std::string> a;
    for (const QString& s : args) a.push_back(s.toStdString());
    const StartArguments parsed = ParseStartArguments(a);
    QCOMPARE(int(parsed.action), action);
    QCOMPARE(QString::fromStdString(parsed.file), file);
    QCOMPARE(QString::fromStdString(parsed.error), error);
    // The two short questions must agree with the full parse. For "-- --help" the action is Run,
    // so AsksForHelp has to be false although the word is there.
    QCOMPARE(AsksForHelp(a), action == int(StartArguments::Action::Help));
    const bool information =
        action == int(StartArguments::Action::Help) || action == int(StartArguments::Action::Version);
    // InformationAsked knows three answers: Help, Version, and Run for the rest. A usage error
    // therefore counts as Run here, as with "--open plan.dat".
    QCOMPARE(int(InformationAsked(a)), information ? action : int(StartArguments::Action::Run));
}

// The program itself, as a shell starts it: the help needs no display, a usage error is
// told on standard error with exit status 2 before any window, and the toolkit's own options
// are no file names.
void StartFileTest::programAnswersHelpAndUsageErrorsItself() {
    // PATH is the one variable handed over, so no display is named. The help must still arrive on
    // standard output with status 0.
    const kalmir::test::ProcessResult help =
        kalmir::test::RunProcessWithEnvironment(KALMIR_GUI, {"--help"}, {"PATH=/usr/bin:/bin"});
    QCOMPARE(help.status, 0);
    QVERIFY(QString::fromStdString(help.out).startsWith(QStringLiteral("Usage: kalmir [FILE]\n")));
    QVERIFY(help.err.empty());

    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    // In the second case -style takes fusion as its value. Both words belong to the toolkit, which
    // leaves a.dat and b.dat, hence 2 files and not 3 or 4.
    const Case cases[] = {
        {{"--open"}, "kalmir: unknown option '--open'"},
        {{"-style", "fusion", "a.dat", "b.dat"},
         "kalmir: one file at a time: 2 were given ('a.dat', 'b.dat'); none was opened"},
    };
    for (const Case& c : cases) {
        // The offscreen platform gives the toolkit something to start on without a screen, so the
        // outcome does not depend on the machine running the test.
        const kalmir::test::ProcessResult r =
            kalmir::test::RunProcess(KALMIR_GUI, c.args, {"QT_QPA_PLATFORM=offscreen"});
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.empty());
        const QString err = QString::fromStdString(r.err);
        // The end is compared, not the whole text, so lines the toolkit may print beforehand do
        // not fail the case.
        QVERIFY2(err.endsWith(QString::fromStdString(c.firstLine + "\n" +
                                                     "Usage: kalmir [FILE]  (kalmir --help tells more)\n")),
                 qPrintable(err));
    }

    // Without a display the arguments are still read first: a usage error says so, with the
    // toolkit's own options passed over as the toolkit takes them; otherwise the missing
    // display is the reason.
    struct NoDisplayCase {
        std::vector<std::string> args;
        int status;
        std::string firstLine;
    };
    const std::string noDisplay(gui_text::kNoDisplay);
    // Status 2 is a usage error, status 1 the missing display. In the second row the toolkit's
    // options and their values drop out and two files remain. In the last row "-style fusion" is
    // passed over even after --, which leaves -odd-name as the single file; were the three words
    // taken as names, the result would be status 2.
    const NoDisplayCase noDisplayCases[] = {
        {{"a.dat", "b.dat"},
         2,
         "kalmir: one file at a time: 2 were given ('a.dat', 'b.dat'); none was opened"},
        {{"-style", "fusion", "--reverse", "-qwindowtitle", "x", "a.dat", "-style=fusion", "b.dat"},
         2,
         "kalmir: one file at a time: 2 were given ('a.dat', 'b.dat'); none was opened"},
        {{"--open"}, 2, "kalmir: unknown option '--open'"},
        {{"a.dat"}, 1, noDisplay},
        {{"-platform", "xcb", "--", "-style", "fusion", "-odd-name"}, 1, noDisplay},
    };
    for (const NoDisplayCase& c : noDisplayCases) {
        const kalmir::test::ProcessResult r =
            kalmir::test::RunProcessWithEnvironment(KALMIR_GUI, c.args, {"PATH=/usr/bin:/bin"});
        QCOMPARE(r.status, c.status);
        QVERIFY(r.out.empty());
        const QString err = QString::fromStdString(r.err);
        // Here the first line is compared and whatever follows it is left open, since the two
        // kinds of failure need not go on alike.
        QVERIFY2(err.startsWith(QString::fromStdString(c.firstLine + "\n")), qPrintable(err));
    }
}

void StartFileTest::userDataFileSkipsTheQuestionAndIsTakenOver_data() {
    QTest::addColumn<NodeType>("config");
    // The number of entries expected in the main window's task list, which is one fewer for a
    // subarea node than for the other two types.
    QTest::addColumn<int>("tasks");
    QTest::newRow("end node") << NodeType::EndNode << 5;
    QTest::newRow("subarea") << NodeType::Subarea << 4;
    QTest::newRow("interchange node") << NodeType::InterchangeNode << 5;
}

void StartFileTest::userDataFileSkipsTheQuestionAndIsTakenOver() {
    QFETCH(NodeType, config);
    QFETCH(int, tasks);
    const QString path = Path(QStringLiteral("estimate-%1").arg(CodeOf(config)));
    const Estimate saved = SavedEstimate(config);
    QVERIFY(WriteUserDataFile(path.toStdString(), saved));

    // None means that no answer to the configuration question is scripted, because the file itself
    // brings the node type.
    auto s = gt::StartWithFile(path, NodeType::None);
    QVERIFY(s);
    NoStrayDialogs(*s);
    QVERIFY(s->boxes.shown.isEmpty());
    Program& p = *s->program;
    const Estimate& e = p.estimate();
    QCOMPARE(e.config, config);
    QVERIFY(Values(e) == Values(saved));
    // Equal inputs do not prove equal results, so the totals held after loading are also checked
    // against a calculation from scratch.
    QVERIFY(gt::MatchesFullCalculation(e));
    const ConfigText* text = FindConfigText(config);
    QCOMPARE(p.windows().mainWindow()->configLine()->text(),
             QString::fromUtf8(text->configLine.data(), qsizetype(text->configLine.size())));
    // The menu entry of the node type in effect is disabled and the other entries of this range
    // stay enabled.
    for (int item = 10041; item <= 10045; ++item)
        QCOMPARE(p.windows().menus(Frame::Main)->IsEnabled(item), item != text->menuItem);
    QCOMPARE(p.windows().mainWindow()->taskList()->count(), tasks);
    QVERIFY(p.windows().menus(Frame::Main)->IsEnabled(10013));
    QCOMPARE(p.files().saveTarget(), path);
    QCOMPARE(ShownTitle(p), QStringLiteral("KALMIR for ZELKO - estimate-%1").arg(CodeOf(config)));
    // The list must hold this path alone although earlier rows opened files of their own, so the
    // check relies on a start beginning with an empty list.
    QCOMPARE(RecentFiles::Files(), QStringList{path});
    // The task windows show the file's values when they open.
    QCOMPARE(p.commands().OpenTask(TASK_MAJOR)->dialog()->Spin(48)->currentValue(), 40);
    QVERIFY(p.windows().mainWindow()->isVisible());
}

void StartFileTest::captureBringsItsNodeTypeOrTheQuestionIsAsked_data() {
    QTest::addColumn<QByteArray>("capture");
    QTest::addColumn<NodeType>("asked");  // the node type chosen in the question, None: not asked
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<int>("pus");
    QTest::addColumn<QStringList>("boxes");
    QFile noType(QStringLiteral(KALMIR_FIXTURES "/host_data/no_node_type.txt"));
    QVERIFY(noType.open(QIODevice::ReadOnly));
    // The capture has two lines for field 48, with 10 and 5, and 15 is expected: repeated lines
    // add up, the later one does not replace the earlier.
    QTest::newRow("network node capture") << kCapture << NodeType::None << NodeType::NetworkNode << 15
                                          << QStringList{"Host Data Lines Not Used"};
    QTest::newRow("capture with blanks before its first message")
        << QByteArray(" \t" + kCapture) << NodeType::None << NodeType::NetworkNode << 15
        << QStringList{"Host Data Lines Not Used"};
    // This capture names no node type, so the question is answered with End node, and two range
    // warnings follow.
    QTest::newRow("capture without a node type")
        << noType.readAll() << NodeType::EndNode << NodeType::EndNode << 200
        << QStringList{"Warning: Data out of Range", "Warning: Data out of Range"};
}

void StartFileTest::captureBringsItsNodeTypeOrTheQuestionIsAsked() {
    QFETCH(QByteArray, capture);
    QFETCH(NodeType, asked);
    QFETCH(NodeType, config);
    QFETCH(int, pus);
    QFETCH(QStringList, boxes);
    const QString path = Path(QStringLiteral("capture"));
    WriteAll(path, capture);

    // The file is read during the start itself, so the answers must be queued from this callback,
    // before the first box can appear. One OK is queued for each title in the row.
    auto s = gt::StartWithFile(path, asked, false, [&](gt::StartedProgram& started) {
        for (qsizetype i = 0; i < boxes.size(); ++i) started.boxes.Expect(MBID_OK);
    });
    QVERIFY(s);
    NoStrayDialogs(*s);
    QStringList titles;
    for (const MessageRequest& r : s->boxes.shown) titles << r.title;
    // Comparing the whole list of titles fixes both the number of boxes and their order.
    QCOMPARE(titles, boxes);
    Program& p = *s->program;
    QCOMPARE(p.estimate().config, config);
    QCOMPARE(p.estimate().fieldlst[48].Value, pus);
    QCOMPARE(p.estimate().fieldlst[2].Value, 60);
    QVERIFY(gt::MatchesFullCalculation(p.estimate()));
    QCOMPARE(p.files().saveTarget(), path);
    QCOMPARE(ShownTitle(p), QStringLiteral("KALMIR for ZELKO - capture"));
    // A capture is no user data file: the recent files stay as they were.
    QVERIFY(RecentFiles::Files().isEmpty());
}

void StartFileTest::unusableFileSaysWhyThenTheUsualStartUp_data() {
    QTest::addColumn<QByteArray>("bytes");  // empty: a folder of that name
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");  // %1 is the file name
    QTest::addColumn<int>("help");      // the box's help identifier
    QByteArray shortFile;
    {
        // The first 5000 bytes of a proper image, fewer than the 18905 a complete one has. Its
        // beginning is intact, so the message speaks of the length and not of a file of some other
        // kind. QByteArray copies the bytes, so they outlast img.
        const UserDataImage img = SaveImage(SavedEstimate(NodeType::NetworkNode));
        shortFile = QByteArray(reinterpret_cast<const char*>(img.data()), 5000);
    }
    QTest::newRow("not a data file") << QByteArray("meeting notes\n") << "File Not Valid"
                                     << " Filename: %1 is not a data file. The file will not be opened." << 0;
    QTest::newRow("damaged user data file")
        << shortFile << "File Not Valid"
        << "%1: is not a user data file: it is 5000 bytes long, a user data file is exactly 18905 bytes" << 0;
    QTest::newRow("capture with a wrong second line")
        << QByteArray("ISTS01I\nIST097X\nIST350I DISPLAY\nIST1345I\n") << "File Not Valid "
        << " This file is not a valid host data file.\n%1: is not a valid host data file: line 2 is not an "
           "IST097I message"
        << 0;
    // Empty bytes stand for a folder. The reason in the text is the system's own wording for
    // reading a directory, and this is the one row whose box has a help identifier other than 0.
    QTest::newRow("folder") << QByteArray() << "Open File"
                            << "%1: read error: Is a directory" << 5025;
}

void StartFileTest::unusableFileSaysWhyThenTheUsualStartUp() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, help);
    const QString path = Path(QStringLiteral("unusable"));
    // The row before may have left a file or a folder under this name, and either would block the
    // other kind: mkdir fails on an existing name, and a folder cannot be opened for writing.
    // Whichever of the two is absent does no harm, so the results are ignored.
    QDir(path).removeRecursively();
    QFile::remove(path);
    if (bytes.isEmpty())
        QVERIFY(QDir().mkdir(path));
    else
        WriteAll(path, bytes);

    // The node type given here answers the question that follows the box, because an unusable file
    // brings none.
    auto s = gt::StartWithFile(path, NodeType::MigrationDataHost, false,
                               [](gt::StartedProgram& started) { started.boxes.Expect(MBID_OK); });
    QVERIFY(s);
    NoStrayDialogs(*s);
    // A wrong count ends the test at this line, so shown[0] below is read only when there is a
    // box.
    QCOMPARE(s->boxes.shown.size(), 1);
    QCOMPARE(s->boxes.shown[0].title, title);
    QCOMPARE(s->boxes.shown[0].text, text.arg(path));
    QCOMPARE(s->boxes.shown[0].id, help);
    // Then the start-up as without a file: the node type asked, the defaults, no file.
    Program& p = *s->program;
    // The expected values are worked out from a new estimate of the same type, so the test needs
    // no table of defaults.
    Estimate fresh;
    fresh.config = NodeType::MigrationDataHost;
    fresh.InitializeValues();
    QCOMPARE(p.estimate().config, NodeType::MigrationDataHost);
    QVERIFY(Values(p.estimate()) == Values(fresh));
    QVERIFY(!p.windows().menus(Frame::Main)->IsEnabled(10013));
    QVERIFY(p.files().saveTarget().isEmpty());
    QCOMPARE(ShownTitle(p), QStringLiteral("KALMIR for ZELKO"));
    QVERIFY(RecentFiles::Files().isEmpty());
    QVERIFY(p.windows().mainWindow()->isVisible());
}

// As Open user data offers it: OK makes the name Save's target (the title shows it as not
// saved yet), and the node type is asked because the file brings none.
void StartFileTest::missingFileIsOfferedForCreating() {
    const QString path = Path(QStringLiteral("new plan"));
    QFile::remove(path);
    // Cancel has to come first. The OK round ends by saving the file, and with the file in place a
    // second start would open it without asking.
    for (int answer : {MBID_CANCEL, MBID_OK}) {
        auto s = gt::StartWithFile(path, NodeType::NetworkNode, false,
                                   [answer](gt::StartedProgram& started) { started.boxes.Expect(answer); });
        QVERIFY(s);
        NoStrayDialogs(*s);
        QCOMPARE(s->boxes.shown.size(), 1);
        QCOMPARE(s->boxes.shown[0].text,
                 QStringLiteral("File %1 does not exist.  Do you want to create the file?").arg(path));
        Program& p = *s->program;
        QCOMPARE(p.estimate().config, NodeType::NetworkNode);
        QCOMPARE(p.windows().menus(Frame::Main)->IsEnabled(10013), answer == MBID_OK);
        QCOMPARE(ShownTitle(p), answer == MBID_OK ? QStringLiteral("KALMIR for ZELKO - new plan*")
                                                  : QStringLiteral("KALMIR for ZELKO"));
        // Agreeing to create the file writes nothing yet; the name is merely reserved as the
        // target until Save.
        QVERIFY(!QFile::exists(path));

        if (answer == MBID_OK) {
            // Save goes straight to the agreed name. Afterwards the file has the full size of a
            // user data file, the asterisk is gone from the title and the path stands in the
            // recent files.
            p.commands().ProcessMenuItem(IDM_SAVE);
            QCOMPARE(QFile(path).size(), qint64(kUserDataSize));
            QCOMPARE(ShownTitle(p), QStringLiteral("KALMIR for ZELKO - new plan"));
            QCOMPARE(RecentFiles::Files(), QStringList{path});
        }
    }
}

// Supplies main() with an application object for the windows. The moc file is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(StartFileTest)
#include "start_file_test.moc"
