// The settings file (~/.config/kalmir/kalmir.conf: recent files, window places): read as the
// earlier versions wrote it, read only when it is a regular file of a sane size and without
// waiting, written through the program's one atomic writer, and left as it is, with one line
// on standard error, when it cannot be used.

#include "files/user_settings.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "app/menus.h"
#include "command_fixture.h"
#include "files/recent_files.h"
#include "gui_fixture.h"
#include "menu_ids.h"

using namespace kalmir;
using namespace kalmir::gui;
namespace gt = kalmir::gui::test;

namespace {

// Makes the settings file's name what a case is about.
struct Maker {
    std::function<void(const QString&)> make;
};

}  // namespace

Q_DECLARE_METATYPE(Maker)

namespace {

// Where the settings live: the folder the tests' environment names.
QString SettingsPath() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kalmir/kalmir.conf");
}
QString SettingsFolder() {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kalmir");
}
std::string Bytes(const QString& s) {
    return QFile::encodeName(s).toStdString();
}

// An empty settings folder, whatever a case before left in it.
void FreshFolder() {
    QDir(SettingsFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(SettingsFolder()));
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A socket's name in the file system, left behind once the socket is closed. A socket's
// address holds about a hundred bytes, fewer than a deep build folder's path, so the name is
// bound from within its folder.
void MakeSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QFileInfo info(path);
    const std::string name = Bytes(info.fileName());
    QVERIFY(name.size() < sizeof address.sun_path);
    std::copy(name.begin(), name.end(), address.sun_path);
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(info.absolutePath()));
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    QDir::setCurrent(before);
    QCOMPARE(bound, 0);
    ::close(fd);
}

// What the name is: "file", "link", "fifo", "socket", "folder", "character device".
QString KindOf(const QString& path, bool followLinks) {
    struct stat st {};
    const std::string name = Bytes(path);
    if ((followLinks ? ::stat(name.c_str(), &st) : ::lstat(name.c_str(), &st)) != 0)
        return QStringLiteral("none");
    if (S_ISLNK(st.st_mode)) return QStringLiteral("link");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("fifo");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("socket");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("folder");
    if (S_ISCHR(st.st_mode)) return QStringLiteral("character device");
    return S_ISREG(st.st_mode) ? QStringLiteral("file") : QStringLiteral("other");
}

// Ends the program as the user does: the exit question answered Yes. The window places are
// saved on the way.
void Exit(gt::StartedProgram& s) {
    s.boxes.Expect(MBID_YES);
    QVERIFY(s.program->RequestExit());
}

// The lines of the program's own (not the toolkit's) on standard error.
QStringList OwnLines(const gt::StandardErrorCapture& capture) {
    return capture.lines().filter(QRegularExpression(QStringLiteral("^kalmir: ")));
}

// A run that uses the settings as a user does: it starts, saves an estimate (a recent file),
// opens the File menu (which reads the list again) and ends (which saves the window places).
void UseSettingsInARun(const QString& saved) {
    auto s = gt::Start(NodeType::NetworkNode, true);
    QVERIFY(s);
    Program& p = *s->program;
    gt::ScriptedChooser chooser;
    chooser.Expect(saved);
    if (QFile::exists(saved)) s->boxes.Expect(MBID_OK);  // the overwrite question
    p.commands().ProcessMenuItem(IDM_SAVE_AS);
    QMenu* file = p.windows().mainWindow()->findChild<QMenu*>(QStringLiteral("menu_10010"));
    QVERIFY(file);
    file->popup(p.windows().mainWindow()->mapToGlobal(QPoint(10, 10)));
    file->hide();
    // The run keeps its recent files, saved or not.
    QCOMPARE(RecentFiles::Files(), QStringList{saved});
    Exit(*s);
    QVERIFY2(s->boxes.unexpected.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('|'))));
}

}  // namespace

class UserSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        gt::PinFont();
        QVERIFY(dir_.isValid());
    }

    void filesOfEarlierVersionsReadAndTheyReadOurs_data();
    void filesOfEarlierVersionsReadAndTheyReadOurs();
    void entriesOfOthersAndCommentsAreKept();
    void noRegularFileIsNeitherReadNorReplaced_data();
    void noRegularFileIsNeitherReadNorReplaced();
    void anotherUsersFileBehindALinkStaysTheirs();
    void oversizedFileIsLeftAsItIs();

private:
    QTemporaryDir dir_;
    QString Saved() const { return dir_.filePath(QStringLiteral("saved.dat")); }
};

void UserSettingsTest::filesOfEarlierVersionsReadAndTheyReadOurs_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("recent files") << "recentFiles"
                                  << QVariant(
                                         QStringList{"/home/ann/a.dat", "/home/ann/b, c.dat", "/x/;y=z.dat"});
    QTest::newRow("one recent file") << "recentFiles" << QVariant(QStringList{"/home/ann/only.dat"});
    QTest::newRow("no recent files") << "recentFiles" << QVariant(QStringList{});
    QTest::newRow("characters to escape")
        << "recentFiles"
        << QVariant(QStringList{" lead", "trail ", "quote\"back\\slash", "tab\there", "line\nend", "@at",
                                "@@two",
                                "ctrl\x01"
                                "1",
                                "del\x7f", "caf\u00e9 \u4e2d\u6587 \U0001F600", "semi;colon"});
    QTest::newRow("a window's place") << "windows/Mainwin/position" << QVariant(QPoint(-12, 2147483647));
    QTest::newRow("a window's size") << "windows/Major/size" << QVariant(QSize(760, 341));
    QTest::newRow("a rectangle") << "windows/Other/frame" << QVariant(QRect(1, -2, 300, 400));
    QTest::newRow("a key with a space") << "windows/My window/position" << QVariant(QPoint(5, 6));
    QTest::newRow("a deeper key") << "a/b/c/d" << QVariant(QStringLiteral("deep"));
}

// The file earlier versions wrote through the toolkit's settings class reads as they wrote
// it, and what this program writes reads the same way in that class: users' recent files and
// window places survive the change either way.
void UserSettingsTest::filesOfEarlierVersionsReadAndTheyReadOurs() {
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    FreshFolder();
    {
        QSettings earlier(SettingsPath(), QSettings::IniFormat);
        earlier.setValue(key, value);
        earlier.setValue(QStringLiteral("windows/Network/position"), QPoint(3, 4));
    }
    // A list of one is written as that one string; the program reads lists as lists.
    const auto same = [&value](const QVariant& read) {
        return value.typeId() == QMetaType::QStringList ? read.toStringList() == value.toStringList()
                                                        : read == value;
    };
    QVERIFY(same(UserSettings()->value(key)));
    QCOMPARE(UserSettings()->value(QStringLiteral("windows/Network/position")).toPoint(), QPoint(3, 4));

    FreshFolder();
    UserSettings()->setValue(key, value);
    QSettings earlier(SettingsPath(), QSettings::IniFormat);
    QVERIFY(same(earlier.value(key)));
    QCOMPARE(earlier.allKeys(), QStringList{key});
}

// A later version's entries, and what a user wrote by hand, stay when this program saves.
void UserSettingsTest::entriesOfOthersAndCommentsAreKept() {
    FreshFolder();
    WriteAll(SettingsPath(),
             "; written by hand\n"
             "[General]\n"
             "recentFiles=/home/ann/a.dat\n"
             "later=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x12QFont)\n"
             "\n"
             "[Later%20Part]\n"
             "colour = \"#ff0000\" ; red\n"
             "list=1, 2,3\n");
    UserSettings()->setValue(QStringLiteral("windows/Mainwin/position"), QPoint(7, 8));
    QSettings earlier(SettingsPath(), QSettings::IniFormat);
    QCOMPARE(earlier.value(QStringLiteral("recentFiles")).toString(), QStringLiteral("/home/ann/a.dat"));
    QCOMPARE(earlier.value(QStringLiteral("Later Part/colour")).toString(), QStringLiteral("#ff0000"));
    QCOMPARE(earlier.value(QStringLiteral("Later Part/list")).toStringList(), (QStringList{"1", "2", "3"}));
    QCOMPARE(earlier.value(QStringLiteral("windows/Mainwin/position")).toPoint(), QPoint(7, 8));
    QVERIFY(ReadAll(SettingsPath()).contains("later=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x12QFont)\n"));
}

void UserSettingsTest::noRegularFileIsNeitherReadNorReplaced_data() {
    using Make = std::function<void(const QString&)>;
    QTest::addColumn<Maker>("make");
    QTest::addColumn<QString>("kind");    // what the name is, before and after
    QTest::addColumn<QString>("target");  // what it leads to
    QTest::addColumn<QString>("reason");  // in the line on standard error
    QTest::addColumn<bool>("needsRoot");
    const auto linkTo = [](const QString& name, Make make) {
        return Make([name, make](const QString& path) {
            const QString target = QFileInfo(path).absolutePath() + QLatin1Char('/') + name;
            make(target);
            QVERIFY(QFile::link(target, path));
        });
    };
    const Make fifo = [](const QString& path) { QCOMPARE(::mkfifo(Bytes(path).c_str(), 0600), 0); };
    const Make socket = [](const QString& path) { MakeSocket(path); };
    const Make folder = [](const QString& path) { QVERIFY(QDir().mkdir(path)); };
    const Make device = [](const QString& path) {
        // The same device as /dev/null, under a name of the test's own.
        QCOMPARE(::mknod(Bytes(path).c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    };
    QTest::newRow("a FIFO") << Maker{fifo} << "fifo"
                            << "fifo"
                            << "it is a FIFO (named pipe), not a regular file" << false;
    QTest::newRow("a link to a FIFO") << Maker{linkTo(QStringLiteral("fifo"), fifo)} << "link"
                                      << "fifo"
                                      << "it is a FIFO (named pipe), not a regular file" << false;
    QTest::newRow("a socket") << Maker{socket} << "socket"
                              << "socket"
                              << "it is a socket, not a regular file" << false;
    QTest::newRow("a link to a socket") << Maker{linkTo(QStringLiteral("socket"), socket)} << "link"
                                        << "socket"
                                        << "it is a socket, not a regular file" << false;
    QTest::newRow("a folder") << Maker{folder} << "folder"
                              << "folder"
                              << "read error: Is a directory" << false;
    QTest::newRow("a character device") << Maker{device} << "character device"
                                        << "character device"
                                        << "it is a character device, not a regular file" << true;
    QTest::newRow("a link to a character device") << Maker{linkTo(QStringLiteral("null"), device)} << "link"
                                                  << "character device"
                                                  << "it is a character device, not a regular file" << true;
}

// Nothing waits for a FIFO, nothing turns a device, a FIFO or a socket into a regular file:
// the run says once why it goes on without its settings, and keeps them in memory meanwhile.
void UserSettingsTest::noRegularFileIsNeitherReadNorReplaced() {
    QFETCH(Maker, make);
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QFETCH(bool, needsRoot);
    if (needsRoot && ::geteuid() != 0) QSKIP("only root can make a device node");
    FreshFolder();
    const QString path = SettingsPath();
    make.make(path);
    QCOMPARE(KindOf(path, false), kind);
    QStringList lines;
    {
        gt::StandardErrorCapture capture;
        UseSettingsInARun(Saved());
        lines = OwnLines(capture);
    }
    QCOMPARE(KindOf(path, false), kind);
    QCOMPARE(KindOf(path, true), target);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("kalmir: %1: ").arg(path)), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(reason), qPrintable(lines[0]));
    QVERIFY2(lines[0].endsWith(
                 QStringLiteral("the program runs on with its default settings and saves none in this run")),
             qPrintable(lines[0]));
}

// Root's program writing through a link to another user's private file keeps the file that
// user's, and private.
void UserSettingsTest::anotherUsersFileBehindALinkStaysTheirs() {
    if (::geteuid() != 0) QSKIP("only root can give a file to another user");
    FreshFolder();
    const QString theirs = dir_.filePath(QStringLiteral("theirs.conf"));
    QFile::remove(theirs);
    WriteAll(theirs, "[General]\nrecentFiles=/home/them/theirs.dat\n");
    const uid_t nobody = 65534;
    QCOMPARE(::chown(Bytes(theirs).c_str(), nobody, nobody), 0);
    QCOMPARE(::chmod(Bytes(theirs).c_str(), 0600), 0);
    QVERIFY(QFile::link(theirs, SettingsPath()));
    QFile::remove(Saved());
    {
        gt::StandardErrorCapture capture;
        auto s = gt::Start(NodeType::NetworkNode, true);
        QVERIFY(s);
        QCOMPARE(RecentFiles::Files(), QStringList{QStringLiteral("/home/them/theirs.dat")});
        gt::ScriptedChooser chooser;
        chooser.Expect(Saved());
        s->program->commands().ProcessMenuItem(IDM_SAVE_AS);
        Exit(*s);
        QVERIFY2(OwnLines(capture).isEmpty(), qPrintable(OwnLines(capture).join(QLatin1Char('|'))));
    }
    QCOMPARE(KindOf(SettingsPath(), false), QStringLiteral("link"));
    struct stat st {};
    QCOMPARE(::stat(Bytes(theirs).c_str(), &st), 0);
    QCOMPARE(st.st_uid, nobody);
    QCOMPARE(st.st_gid, gid_t(nobody));
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QSettings written(theirs, QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("recentFiles")).toStringList(),
             (QStringList{Saved(), QStringLiteral("/home/them/theirs.dat")}));
    QVERIFY(written.contains(QStringLiteral("windows/Mainwin/position")));
}

// A settings file far larger than the program ever writes is not read (which would cost the
// start and the exit time and memory), and not overwritten: the user finds it as it was.
void UserSettingsTest::oversizedFileIsLeftAsItIs() {
    FreshFolder();
    QByteArray big = "[General]\nrecentFiles=/home/ann/big.dat\n\n[filler]\n";
    for (int i = 0; big.size() <= qsizetype(2 * kMaxSettingsFileBytes); ++i)
        big += QStringLiteral("key%1=%2\n").arg(i).arg(QString(100, QLatin1Char('x'))).toLatin1();
    WriteAll(SettingsPath(), big);
    QStringList lines;
    {
        gt::StandardErrorCapture capture;
        {
            auto s = gt::Start(NodeType::NetworkNode, true);
            QVERIFY(s);
            QVERIFY(RecentFiles::Files().isEmpty());  // the defaults
        }
        UseSettingsInARun(Saved());
        lines = OwnLines(capture);
    }
    QVERIFY(ReadAll(SettingsPath()) == big);
    QCOMPARE(lines.size(), 2);  // once in each of the two runs
    for (const QString& line : lines) {
        QVERIFY2(line.startsWith(
                     QStringLiteral("kalmir: %1: is %2 bytes long").arg(SettingsPath()).arg(big.size())),
                 qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("it is left as it is")), qPrintable(line));
    }
}

QTEST_MAIN(UserSettingsTest)
#include "user_settings_test.moc"
