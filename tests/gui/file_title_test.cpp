// The main window's title: the program's name, then the open user data file or capture,
// with the modified marker exactly while the values differ from the last open or save.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "app/main_window.h"
#include "command_fixture.h"
#include "controls/spin_button.h"
#include "files/current_file.h"
#include "files/file_commands.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

using namespace kalmir;
using namespace kalmir::gui;
namespace gt = kalmir::gui::test;

namespace {

void Edit(Program& p, int task, int field, int value) {
    p.commands().OpenTask(task)->dialog()->Spin(field)->setCurrentValue(value);
}

// The title as the window system shows it (the marker worked in).
QString Shown(Program& p) {
    return p.windows().mainWindow()->windowHandle()->title();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

class FileTitleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { gt::PinFont(); }

    void markerFollowsTheValuesNotTheEdits();
    void openedFilesAreNamedAndStartUnmarked();
    void failedSaveKeepsTheMarker();
    void namesShowAsWritten_data();
    void namesShowAsWritten();

private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
};

void FileTitleTest::markerFollowsTheValuesNotTheEdits() {
    auto s = gt::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    QCOMPARE(Shown(p), QStringLiteral("KALMIR for ZELKO"));
    Edit(p, TASK_MAJOR, 48, 40);
    // Without a file the title has no marker.
    QCOMPARE(Shown(p), QStringLiteral("KALMIR for ZELKO"));

    const QString path = Path(QStringLiteral("plan.dat"));
    QFile::remove(path);
    chooser.Expect(path);
    p.commands().ProcessMenuItem(IDM_SAVE_AS);
    QCOMPARE(Shown(p), QStringLiteral("KALMIR for ZELKO - plan.dat"));
    QVERIFY(!p.windows().mainWindow()->isWindowModified());

    // An edit marks the window; the same edit back clears the mark.
    Edit(p, TASK_MAJOR, 48, 41);
    QCOMPARE(Shown(p), QStringLiteral("KALMIR for ZELKO - plan.dat*"));
    Edit(p, TASK_MAJOR, 48, 40);
    QCOMPARE(Shown(p), QStringLiteral("KALMIR for ZELKO - plan.dat"));

    // So does Undo changes, which brings back the saved values; Save clears it too.
    struct Step {
        int command;  // 0: an edit of Defined PUs
        int answer;   // of the command's question
        bool marked;
    };
    const Step steps[] = {
        {0, 0, true},
        {10022, MBID_OK, false},
        {0, 0, true},
        {10013, 0, false},
        {10021, MBID_CANCEL, false},  // Set to defaults cancelled changes nothing
        {10021, MBID_OK, true},
        {10022, MBID_OK, false},
        {10044, MBID_OK, true},  // another node type: its defaults
    };
    int value = 50;
    for (const Step& step : steps) {
        if (step.command == 0) {
            Edit(p, TASK_MAJOR, 48, ++value);
        } else {
            if (step.answer != 0) s->boxes.Expect(step.answer);
            p.commands().ProcessMenuItem(step.command);
        }
        QCOMPARE(p.windows().mainWindow()->isWindowModified(), step.marked);
        QCOMPARE(Shown(p), step.marked ? QStringLiteral("KALMIR for ZELKO - plan.dat*")
                                       : QStringLiteral("KALMIR for ZELKO - plan.dat"));
    }
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

// Open user data (even one that switches the node type) and Open host data name their file
// and leave no marker: the values are the file's.
void FileTitleTest::openedFilesAreNamedAndStartUnmarked() {
    const QString saved = Path(QStringLiteral("end node estimate"));
    QFile::remove(saved);
    {
        auto s = gt::Start(NodeType::EndNode);
        gt::ScriptedChooser chooser;
        Edit(*s->program, TASK_MAJOR, 48, 30);
        chooser.Expect(saved);
        s->program->commands().ProcessMenuItem(IDM_SAVE_AS);
    }
    auto s = gt::Start(NodeType::NetworkNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    Edit(p, TASK_MAJOR, 48, 12);
    chooser.Expect(saved);
    s->boxes.Expect(MBID_DISCARD);  // the edit is not saved
    s->boxes.Expect(MBID_OK);       // the node type notice
    p.commands().ProcessMenuItem(IDM_OPEN_USER_DATA);
    QCOMPARE(p.estimate().config, NodeType::EndNode);
    QCOMPARE(Shown(p), QStringLiteral("KALMIR for ZELKO - end node estimate"));

    const QString capture = Path(QStringLiteral("capture.txt"));
    WriteAll(capture,
             "ISTS01I\nIST097I DISPLAY\nIST350I DISPLAY TYPE\nIST1345I\nIST1227I 99 EN\n"
             "IST1227I 48 7\nIST1227I 2 60\nIST1227I 3 512\nIST1227I 47 600\n");
    s->boxes.Expect(MBID_OK);  // Use Host Data
    chooser.Expect(capture);
    p.commands().ProcessMenuItem(IDM_OPEN_HOST_DATA);
    QCOMPARE(p.estimate().fieldlst[48].Value, 7);
    QCOMPARE(Shown(p), QStringLiteral("KALMIR for ZELKO - capture.txt"));
    Edit(p, TASK_MAJOR, 48, 8);
    QCOMPARE(Shown(p), QStringLiteral("KALMIR for ZELKO - capture.txt*"));
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

void FileTitleTest::failedSaveKeepsTheMarker() {
    auto s = gt::Start(NodeType::InterchangeNode);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    const QString path = Path(QStringLiteral("replaced.dat"));
    QDir(path).removeRecursively();
    QFile::remove(path);
    chooser.Expect(path);
    p.commands().ProcessMenuItem(IDM_SAVE_AS);
    Edit(p, TASK_MAJOR, 48, 22);
    // The file gives way to a folder of its name, which Save refuses to replace.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    s->boxes.Expect(MBID_OK);
    p.commands().ProcessMenuItem(IDM_SAVE);
    QCOMPARE(s->boxes.shown.size(), 1);
    QCOMPARE(s->boxes.shown[0].title, QStringLiteral("Recording Data Error"));
    QCOMPARE(Shown(p), QStringLiteral("KALMIR for ZELKO - replaced.dat*"));
}

void FileTitleTest::namesShowAsWritten_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("marker placeholder") << QStringLiteral("plan [*] draft");
    QTest::newRow("placeholder at the end") << QStringLiteral("plan[*]");
    QTest::newRow("ampersand and percent") << QStringLiteral("A&B %s 100%");
    QTest::newRow("not ASCII") << QStringLiteral("Schätzung Zürich");
}

void FileTitleTest::namesShowAsWritten() {
    QFETCH(QString, name);
    auto s = gt::Start(NodeType::MigrationDataHost);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    const QString path = Path(name);
    QFile::remove(path);
    chooser.Expect(path);
    p.commands().ProcessMenuItem(IDM_SAVE_AS);
    QCOMPARE(Shown(p), QStringLiteral("KALMIR for ZELKO - ") + name);
    Edit(p, TASK_MAJOR, 48, 17);
    QCOMPARE(Shown(p), QStringLiteral("KALMIR for ZELKO - ") + name + QLatin1Char('*'));
    QCOMPARE(MainWindowTitle(path), p.windows().mainWindow()->windowTitle());
}

QTEST_MAIN(FileTitleTest)
#include "file_title_test.moc"
