/*
 * Loads a sealed help library into memory, checks its seal and registers the bytes as a Qt
 * resource under a root of its own. Pages, titles, index and style sheet are then read through
 * that root, and page addresses carry it too, so they can be mapped back to names. The panel table
 * read at opening decides which pages exist and in what order they are searched. The registered
 * bytes must stay in place, unchanged, until the destructor unregisters them.
 */
#include "help/help_library.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QStandardPaths>
#include <QTextDocument>
#include <algorithm>
#include <atomic>

#include "controls/qt_text.h"
#include "file_io.h"
#include "files/file_name.h"
#include "format.h"
#include "help_texts.h"
#include "library_seal.h"

namespace kalmir::gui {
namespace {

QString g_libraryPath;  // set by tests

// Each opened library gets a root of its own, so that two never see each other's pages.
QString NewRoot() {
    // Counts up and is never reused: "/kalmir-help-1", "/kalmir-help-2" and so on. Atomic, so that
    // two threads cannot draw the same number.
    static std::atomic<int> count{0};
    return QStringLiteral("/kalmir-help-%1").arg(++count);
}

// The library file's bytes, or an empty array with the reason in `why`. Read once, only
// from a regular file, without waiting.
QByteArray ReadLibrary(const QString& path, QString* why) {
    const std::string name = FileNameBytes(path);
    FileResult opened;
    const int fd = OpenFileForReading(name, opened, nullptr);
    // The messages name the file; the reason is what follows the name.
    const auto reason = [&name](const std::string& message) {
        // Cuts "name: " off the front; a message of another form is passed on whole.
        return ToQString(message.rfind(name + ": ", 0) == 0 ? message.substr(name.size() + 2) : message);
    };
    if (fd < 0) {
        *why = reason(opened.message);
        return {};
    }
    QByteArray data;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *why = ToQString(help_text::kUnreadable);
    } else if (st.st_size > kMaxHelpLibraryBytes) {
        *why = ToQString(Format(help_text::kTooLarge, static_cast<long long>(kMaxHelpLibraryBytes)));
    } else {
        // One byte more than may be there tells a file that grew meanwhile.
        data.resize(static_cast<qsizetype>(st.st_size) + 1);
        // A file of 100 bytes gets a buffer of 101. If it grew, the extra byte stays in the data
        // and goes to the seal check; the size limit below can only be passed when the file was
        // already exactly at it.
        const ssize_t n = ReadFully(fd, data.data(), static_cast<std::size_t>(data.size()));
        if (n < 0) {
            *why = ToQString(help_text::kUnreadable);
            // Open() knows a failure by the empty array, so no partial data may be left.
            data.clear();
        } else if (n > kMaxHelpLibraryBytes) {
            *why = ToQString(Format(help_text::kTooLarge, static_cast<long long>(kMaxHelpLibraryBytes)));
            data.clear();
        } else {
            data.resize(static_cast<qsizetype>(n));
        }
    }
    ::close(fd);
    return data;
}

// Why the library's seal does not hold, or an empty text when it does.
QString SealProblem(const help::SealCheck& check, qsizetype fileSize) {
    using Problem = help::SealCheck::Problem;
    switch (check.problem) {
        case Problem::None: return {};
        case Problem::NoSeal: return ToQString(help_text::kNoSeal);
        case Problem::WrongSize:
            return ToQString(Format(help_text::kWrongSize, static_cast<long long>(fileSize),
                                    static_cast<long long>(check.sealedSize)));
        case Problem::WrongChecksum: return ToQString(help_text::kWrongChecksum);
    }
    // Reached only by a value outside the enumeration; it counts as a failed seal, not as a good
    // one.
    return ToQString(help_text::kWrongChecksum);
}

}  // namespace

// `why` must point to an empty string: it is written only on failure, and its being empty is
// tested below. Any failure returns null, and the half-built library is cleaned up by its
// destructor.
std::unique_ptr<HelpLibrary> HelpLibrary::Open(const QString& path, QString* why) {
    std::unique_ptr<HelpLibrary> lib(new HelpLibrary);
    lib->path_ = path;
    lib->data_ = ReadLibrary(path, why);
    if (lib->data_.isEmpty()) {
        // An empty file is read without error and so brings no reason of its own.
        if (why->isEmpty()) *why = ToQString(help_text::kNoSeal);
        return nullptr;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(lib->data_.constData());
    const help::SealCheck seal =
        help::CheckSeal(std::span(bytes, static_cast<std::size_t>(lib->data_.size())));
    if (const QString problem = SealProblem(seal, lib->data_.size()); !problem.isEmpty()) {
        *why = problem;
        return nullptr;
    }
    // Drops what follows the library proper. This has to come before registering, because Qt keeps
    // the pointer and does not copy the bytes.
    lib->data_.truncate(static_cast<qsizetype>(seal.librarySize));
    lib->root_ = NewRoot();
    if (!QResource::registerResource(reinterpret_cast<const uchar*>(lib->data_.constData()), lib->root_)) {
        *why = ToQString(help_text::kNoResourceFile);
        // An empty root tells the destructor that there is nothing to unregister.
        lib->root_.clear();
        return nullptr;
    }
    const QString panels = lib->Read(QStringLiteral("panels.tsv"));
    for (const QString& line : panels.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString name = line.section(QLatin1Char('\t'), 0, 0);
        // The first line for a name wins; later ones are passed over, so order_ holds each name
        // once.
        if (name.isEmpty() || lib->titles_.contains(name)) continue;
        lib->order_.append(name);
        // Everything after the first tab is the title, further tabs included.
        lib->titles_.insert(name, line.section(QLatin1Char('\t'), 1));
    }
    if (lib->order_.isEmpty()) {
        *why = ToQString(help_text::kNoPanelTable);
        return nullptr;
    }
    const QString index = lib->Read(QStringLiteral("index.tsv"));
    for (const QString& line : index.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString name = line.section(QLatin1Char('\t'), 1);
        // Needs the panel table loaded above: index entries that lead to an unknown page are left
        // out.
        if (lib->Has(name)) lib->index_.append({line.section(QLatin1Char('\t'), 0, 0), name});
    }
    return lib;
}

HelpLibrary::~HelpLibrary() {
    // Qt finds the registration by the same pointer and root. data_ is still alive here, as
    // members are destroyed after this body.
    if (!root_.isEmpty())
        QResource::unregisterResource(reinterpret_cast<const uchar*>(data_.constData()), root_);
}

QString HelpLibrary::Read(const QString& file) const {
    QFile f(QLatin1Char(':') + root_ + QLatin1Char('/') + file);
    // A missing file reads as an empty text, the same as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// The counterpart of NameOf(): "start" becomes "qrc:/kalmir-help-1/start.html". The name is not
// checked here.
QUrl HelpLibrary::Url(const QString& name) const {
    QUrl url;
    url.setScheme(QStringLiteral("qrc"));
    url.setPath(root_ + QLatin1Char('/') + name + QStringLiteral(".html"));
    return url;
}

QString HelpLibrary::NameOf(const QUrl& url) const {
    if (url.scheme() != QLatin1String("qrc")) return {};
    const QString path = url.path();
    // The closing slash keeps "/kalmir-help-1" from matching pages under "/kalmir-help-10".
    const QString prefix = root_ + QLatin1Char('/');
    if (!path.startsWith(prefix) || !path.endsWith(QLatin1String(".html"))) return {};
    // 5 is the length of ".html". For "/kalmir-help-1/start.html", 25 characters less a prefix of
    // 15 and these 5 leave "start".
    const QString name = path.mid(prefix.size(), path.size() - prefix.size() - 5);
    return Has(name) ? name : QString();
}

QString HelpLibrary::Html(const QString& name) const {
    return Has(name) ? Read(name + QStringLiteral(".html")) : QString();
}

QString HelpLibrary::StyleSheet() const {
    return Read(QStringLiteral("style.css"));
}

// A page is a hit when every word occurs in it, in any order and also inside longer words: "plan"
// is found in "planning". Case folding on both sides makes case irrelevant.
QList<HelpLibrary::Hit> HelpLibrary::Search(const QString& words) const {
    const QStringList wanted = words.simplified().toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<Hit> hits;
    if (wanted.isEmpty()) return hits;
    // Turning pages into plain text is costly, so it is done at the first search and kept; the
    // pages do not change after Open().
    if (plainText_.isEmpty()) {
        for (const QString& name : order_) {
            QTextDocument doc;
            doc.setHtml(Html(name));
            plainText_.insert(name, doc.toPlainText().toCaseFolded());
        }
    }
    for (const QString& name : order_) {
        if (name == QLatin1String("index")) continue;  // the index names every subject
        const QString& text = plainText_[name];
        int mentions = 0;
        bool all = true;
        for (const QString& w : wanted) {
            const int n = static_cast<int>(text.count(w));
            if (n == 0) {
                all = false;
                break;
            }
            // With two words found 3 and 2 times a page scores 5; one with 10 and 0 is no hit at
            // all.
            mentions += n;
        }
        if (all) hits.append({name, Title(name), mentions});
    }
    // Stable, so pages with equal mentions keep the order of the panel table.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Hit& a, const Hit& b) { return a.mentions > b.mentions; });
    return hits;
}

// The order is the order of preference: FindHelpLibrary() takes the first folder that has the
// file.
QStringList HelpLibraryFolders() {
    QStringList folders;
    const QString program = QCoreApplication::applicationDirPath();
    folders << program;
    folders << QDir::cleanPath(program + QStringLiteral("/../share/kalmir"));
#ifdef KALMIR_HELP_INSTALL_DIR
    folders << QStringLiteral(KALMIR_HELP_INSTALL_DIR);
#endif
    for (const QString& d : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << d + QStringLiteral("/kalmir");
    // Keeps the first of equal folders, so the preference is unchanged.
    folders.removeDuplicates();
    return folders;
}

QString FindHelpLibrary(const QString& fileName) {
    // A path that was set replaces the search altogether: if nothing is there, the folders are not
    // tried.
    if (!g_libraryPath.isEmpty()) return QFileInfo::exists(g_libraryPath) ? g_libraryPath : QString();
    for (const QString& folder : HelpLibraryFolders()) {
        const QString path = folder + QLatin1Char('/') + fileName;
        // A folder of that name is passed over and the search goes on.
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

// An empty path brings the search of the folders back.
void SetHelpLibraryPath(const QString& path) {
    g_libraryPath = path;
}

}  // namespace kalmir::gui
