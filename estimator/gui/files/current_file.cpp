#include "files/current_file.h"

#include <QFileInfo>

#include "controls/qt_text.h"
#include "desktop_texts.h"
#include "files/file_name.h"
#include "format.h"
#include "gui_texts.h"

namespace kalmir::gui {
namespace {

// Where the toolkit puts its marker; a "[*]" of a file's own name is doubled so that it
// shows as written.
const QString kMarker = QStringLiteral("[*]");

}  // namespace

QString MainWindowTitle(const QString& path) {
    if (path.isEmpty()) return ToQString(gui_text::kAppName);
    QString name = ShownFileName(QFileInfo(path).fileName());
    name.replace(kMarker, kMarker + kMarker);
    return ToQString(Format(desktop_text::kTitleWithFile, gui_text::kAppName, name.toStdString())) + kMarker;
}

CurrentFile::CurrentFile(QWidget* window) : window_(window) {}

CurrentFile::Values CurrentFile::Of(const Estimate& e) {
    Values v;
    v.config = e.config;
    for (std::size_t n = 0; n < v.value.size(); ++n) v.value[n] = e.fieldlst[n].Value;
    return v;
}

bool CurrentFile::modified(const Estimate& e) const {
    return !saved_ || *saved_ != Of(e);
}

bool CurrentFile::unsaved(const Estimate& e) const {
    return saved_ ? *saved_ != Of(e) : e.AnyValueDiffersFromDefault();
}

void CurrentFile::Take(const QString& path, Taken how, const Estimate& e) {
    path_ = path;
    if (how == Taken::Named)
        saved_.reset();
    else
        saved_ = Of(e);
    if (window_) window_->setWindowTitle(MainWindowTitle(path_));
    Refresh(e);
}

void CurrentFile::Refresh(const Estimate& e) {
    // Without a file the title has no place for the marker.
    if (window_) window_->setWindowModified(!path_.isEmpty() && modified(e));
}

}  // namespace kalmir::gui
