#pragma once
// The help library KALMIR.hlp: a resource file of its own, registered while the program runs.
// It holds one page per panel, the help index page, the panel table (name and title of every
// panel), the index table (term and panel) and the style sheet of the pages.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace kalmir::gui {

class HelpLibrary {
public:
    // Reads the library file `path` into memory of its own (so that the file may change or go
    // meanwhile), checks its seal (its size and checksum as the help build wrote them) and
    // registers it. Nullptr, with the reason in `why`, when the file cannot be read, is not a
    // help library or is damaged.
    static std::unique_ptr<HelpLibrary> Open(const QString& path, QString* why);
    ~HelpLibrary();
    HelpLibrary(const HelpLibrary&) = delete;
    HelpLibrary& operator=(const HelpLibrary&) = delete;

    const QString& path() const { return path_; }

    // Panels by name: the panel identifier ("640"), "using" (help on using help) or "index".
    static QString PanelName(int id) { return QString::number(id); }
    bool Has(const QString& name) const { return titles_.contains(name); }
    QStringList names() const { return order_; }
    QString Title(const QString& name) const { return titles_.value(name); }
    QUrl Url(const QString& name) const;
    // The panel a page of this library shows, or an empty name.
    QString NameOf(const QUrl& url) const;
    QString Html(const QString& name) const;
    QString StyleSheet() const;

    struct IndexEntry {
        QString term;
        QString name;
    };
    const QList<IndexEntry>& index() const { return index_; }

    // The panels whose text holds every word of `words` (case is ignored), most mentions first.
    struct Hit {
        QString name;
        QString title;
        int mentions = 0;
    };
    QList<Hit> Search(const QString& words) const;

private:
    HelpLibrary() = default;
    QString Read(const QString& file) const;

    QString path_;
    QByteArray data_;  // the library as read, which the resources are registered from
    QString root_;     // where the library's files appear among the resources
    QStringList order_;
    QMap<QString, QString> titles_;
    QList<IndexEntry> index_;
    mutable QMap<QString, QString> plainText_;  // filled by the first search
};

// More than the library will ever be (it is a few hundred kilobytes), and little enough to
// read at once.
inline constexpr qint64 kMaxHelpLibraryBytes = 64 * 1024 * 1024;

// Where the program looks for the library `fileName`, in order: next to the program, in the
// data folder of an installation beside it, in the data folder it was installed to, and in
// the user's and the system's data folders.
QStringList HelpLibraryFolders();
// The first existing `fileName` of those folders, or an empty string.
QString FindHelpLibrary(const QString& fileName);
// Makes the program use exactly `path` as its help library (for tests); an empty path
// restores the search.
void SetHelpLibraryPath(const QString& path);

}  // namespace kalmir::gui
