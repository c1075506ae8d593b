// File names that are not UTF-8 text: the program keeps the bytes the system gave, from the
// command line, the file dialog and the recent files to Save, and shows them in the title.

#include <dirent.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "app/main_window.h"
#include "app/menus.h"
#include "command_fixture.h"
#include "files/file_commands.h"
#include "files/file_name.h"
#include "files/recent_files.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"
#include "user_data_file.h"

using namespace kalmir;
using namespace kalmir::gui;
namespace gt = kalmir::gui::test;

namespace {

// A name whose first two bytes are no UTF-8; a file dialog shows it as "\uFFFD\uFFFD.dat".
const std::string kName = "\xff\xfe.dat";

std::string Bytes(const QString& s) {
    return FileNameBytes(s);
}

// A saved network node estimate with Defined PUs 40.
void WriteEstimate(const std::string& path, std::int32_t definedPUs = 40) {
    Estimate e;
    e.config = NodeType::NetworkNode;
    e.InitializeValues();
    e.fieldlst[48].Value = definedPUs;
    e.RecalculateAll();
    QVERIFY(WriteUserDataFile(path, e));
}

// Gives -1 for a file that cannot be read, so a comparison with the expected 40 or 41 fails and
// prints a telling value.
std::int32_t DefinedPUsIn(const std::string& path) {
    UserData data;
    if (!ReadUserDataFile(path, data)) return -1;
    return data.fieldlst[48].Value;
}

// The names in `folder`, as bytes.
std::vector<std::string> Entries(const std::string& folder) {
    // A folder that cannot be opened gives an empty list. readdir promises no order, so a
    // comparison with more than one name would need sorting first.
    std::vector<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
                out.push_back(e->d_name);
        ::closedir(d);
    }
    return out;
}

// Fails on expected message boxes too, since boxes.shown must be empty. A step that answers a box
// through boxes.Expect has to check boxes.shown itself.
void NoStrayBoxes(gt::StartedProgram& s) {
    QVERIFY2(s.modals.unexpected.isEmpty(), qPrintable(s.modals.unexpected.join(QLatin1Char('|'))));
    QVERIFY2(s.boxes.unexpected.isEmpty(), qPrintable(s.boxes.unexpected.join(QLatin1Char('|'))));
    // The message can be built even when the check passes, so the conditional keeps shown[0] away
    // from an empty list.
    QVERIFY2(s.boxes.shown.isEmpty(),
             qPrintable(s.boxes.shown.isEmpty() ? QString() : s.boxes.shown[0].text));
}

}  // namespace

class FileNamesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        gt::PinFont();
        QVERIFY(dir_.isValid());
    }

    void namesKeepTheirBytes_data();
    void namesKeepTheirBytes();
    void commandLineNameOpensAndSavesUnderItsBytes_data();
    void commandLineNameOpensAndSavesUnderItsBytes();
    void fileDialogGivesTheBytesOfTheChosenEntry();

private:
    QTemporaryDir dir_;
    // A fresh folder of its own for each case.
    std::string Folder(const char* name) const {
        // The path is joined as bytes, because callers append names that a QString could show only
        // with replacement characters.
        const std::string f = Bytes(dir_.path()) + "/" + name;
        // Leftovers are cleared first, as the case that lists the folder expects exactly one file
        // in it.
        QDir(dir_.filePath(QLatin1String(name))).removeRecursively();
        QDir().mkpath(dir_.filePath(QLatin1String(name)));
        return f;
    }
};

void FileNamesTest::namesKeepTheirBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("UTF-8") << QByteArray("/plans/caf\xc3\xa9 \xf0\x9f\x98\x80.dat")
                           << QStringLiteral("/plans/caf\u00e9 \U0001F600.dat");
    // 0xE9 opens a three-byte sequence, but a dot follows, so that one byte becomes one U+FFFD and
    // the dot survives.
    QTest::newRow("Latin-1") << QByteArray("/plans/caf\xe9.dat") << QStringLiteral("/plans/caf\uFFFD.dat");
    QTest::newRow("stray bytes") << QByteArray("\xff\xfe.dat") << QStringLiteral("\uFFFD\uFFFD.dat");
    // 0xE2 0x82 lacks its third byte; each of the two bytes present gets its own U+FFFD.
    QTest::newRow("cut short") << QByteArray("a\xe2\x82") << QStringLiteral("a\uFFFD\uFFFD");
    // Decoded carelessly, 0xC0 0xAF would give 0x2F, a slash, and so turn a name into a path. It
    // must show as two replacement characters.
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << QStringLiteral("a\uFFFD\uFFFD");
    // The three bytes would decode to U+DCFF, a lone low surrogate, which UTF-8 forbids; each byte
    // is shown as its own U+FFFD.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xbf") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    // The emoji takes four bytes and two QString units; the extra 0x80 after it is a continuation
    // byte with nothing to continue.
    QTest::newRow("after an emoji") << QByteArray("\xf0\x9f\x98\x80\x80")
                                    << QStringLiteral("\U0001F600\uFFFD");
}

void FileNamesTest::namesKeepTheirBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const std::string b = bytes.toStdString();
    const QString name = FileNameFromBytes(b);
    // The round trip must be exact even where several byte strings share one shown form, so the
    // QString has to carry more than ShownFileName reveals.
    QCOMPARE(QByteArray::fromStdString(FileNameBytes(name)), bytes);
    QCOMPARE(ShownFileName(name), shown);
}

void FileNamesTest::commandLineNameOpensAndSavesUnderItsBytes_data() {
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute") << false;
    QTest::newRow("relative to the working folder") << true;
}

// `kalmir $'\xff\xfe.dat'`: the estimate opens with its node type, the title shows the name,
// and Save and Recent files reach that very file.
void FileNamesTest::commandLineNameOpensAndSavesUnderItsBytes() {
    QFETCH(bool, relative);
    const std::string folder = Folder(relative ? "relative" : "absolute");
    const std::string path = folder + "/" + kName;
    WriteEstimate(path);
    const QString before = QDir::currentPath();
    // Restores the working folder however the function ends, including the early return of a
    // failed QVERIFY or QCOMPARE; later rows would otherwise start in this one's folder.
    const auto back = qScopeGuard([before] { QDir::setCurrent(before); });
    if (relative) QVERIFY(::chdir(folder.c_str()) == 0);

    {
        // The relative row passes the bare name, which resolves to the same path only because of
        // the chdir above. With NodeType::None the node type checked below has to come from the
        // file. The enclosing block ends this program before the next one starts.
        auto s = gt::StartWithFile(AbsoluteFileName(relative ? kName : path), NodeType::None);
        QVERIFY(s);
        NoStrayBoxes(*s);
        Program& p = *s->program;
        QCOMPARE(p.estimate().config, NodeType::NetworkNode);
        QCOMPARE(p.estimate().fieldlst[48].Value, 40);
        QCOMPARE(p.windows().mainWindow()->windowHandle()->title(),
                 QStringLiteral("KALMIR for ZELKO - \uFFFD\uFFFD.dat"));
        QCOMPARE(Bytes(p.files().saveTarget()), path);

        p.commands().OpenTask(TASK_MAJOR)->dialog()->Spin(48)->setCurrentValue(41);
        p.commands().ProcessMenuItem(IDM_SAVE);  // Save
        NoStrayBoxes(*s);
        QCOMPARE(DefinedPUsIn(path), 41);
        // Had Save written to a name with replaced bytes, a second entry would appear here.
        QCOMPARE(Entries(folder), std::vector<std::string>{kName});
        QCOMPARE(RecentFiles::Files().size(), 1);
        QCOMPARE(Bytes(RecentFiles::Files().front()), path);
    }

    // The next run finds it among the recent files.
    WriteEstimate(path, 42);
    // Starting as an end node while the file holds a network node is what brings up the notice
    // answered below.
    auto s = gt::Start(NodeType::EndNode, true);
    QVERIFY(s);
    Program& p = *s->program;
    QMenu* recent = p.windows().mainWindow()->menus().submenu(10017);
    QVERIFY(recent && !recent->actions().isEmpty());
    QCOMPARE(recent->actions().front()->text(), QStringLiteral("&1 \uFFFD\uFFFD.dat"));
    // Queued before the trigger, because the box opens and is answered while the action runs.
    s->boxes.Expect(MBID_OK);  // the node type notice
    recent->actions().front()->trigger();
    QCOMPARE(s->boxes.shown.size(), 1);
    QCOMPARE(s->boxes.shown[0].title, QStringLiteral("Change Configuration"));
    QCOMPARE(p.estimate().fieldlst[48].Value, 42);
    QCOMPARE(Bytes(p.files().saveTarget()), path);
}

// The file dialog lists the file as "\uFFFD\uFFFD.dat"; choosing that entry opens the file
// whose name has the bytes, and a name typed for Save as that no file has yet is created as
// typed.
void FileNamesTest::fileDialogGivesTheBytesOfTheChosenEntry() {
    const std::string folder = Folder("dialog");
    const std::string path = folder + "/" + kName;
    WriteEstimate(path);
    const QString shownFolder = FileNameFromBytes(folder);
    auto s = gt::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    // Only queues the handler; the dialog appears with the next menu command, so the handler
    // copies the folder and name it needs.
    auto choose = [&](const QString& name) {
        s->modals.Expect(QStringLiteral("file_dialog"), [shownFolder, name](QDialog* d) {
            auto* dialog = static_cast<QFileDialog*>(d);
            // Closes a dialog that is still open when the handler returns, for instance after a
            // failed QVERIFY; otherwise the command would keep waiting for it.
            const auto close = qScopeGuard([dialog] {
                if (dialog->isVisible()) dialog->reject();
            });
            dialog->setDirectory(shownFolder);
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(name);
            auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) b->click();
        });
    };

    // The decoded name has already lost its two bytes, just like the entry the dialog lists, so
    // the program must find the real file from the shown text.
    choose(QFile::decodeName(QByteArray::fromStdString(kName)));
    p.commands().ProcessMenuItem(IDM_OPEN_USER_DATA);  // Open user data
    QVERIFY(s->modals.allSeen());
    NoStrayBoxes(*s);
    QCOMPARE(p.estimate().fieldlst[48].Value, 40);
    QCOMPARE(Bytes(p.files().saveTarget()), path);

    choose(QStringLiteral("new \u00e9.dat"));
    p.commands().ProcessMenuItem(IDM_SAVE_AS);  // Save as
    QVERIFY(s->modals.allSeen());
    NoStrayBoxes(*s);
    // The typed U+00E9 is stored as the bytes C3 A9, and the value is still 40 because nothing was
    // edited since opening.
    QCOMPARE(DefinedPUsIn(folder + "/new \xc3\xa9.dat"), 40);
}

QTEST_MAIN(FileNamesTest)
#include "file_names_test.moc"
