#include "files/file_commands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/command_boxes.h"
#include "app/main_window.h"
#include "app/menus.h"
#include "app/program.h"
#include "command_texts.h"
#include "config_texts.h"
#include "desktop_texts.h"
#include "estimate_json.h"
#include "field_ids.h"
#include "file_start.h"
#include "file_texts.h"
#include "files/file_name.h"
#include "files/recent_files.h"
#include "format.h"
#include "host_data.h"
#include "menu_ids.h"
#include "user_data_file.h"
#include "validation.h"

namespace kalmir::gui {
namespace {

namespace ct = command_text;
namespace dt = desktop_text;
namespace ft = file_text;

constexpr std::uint32_t kRangeBoxStyle = MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL | MB_MOVEABLE;
constexpr int kProgressSteps = 1000;
constexpr qint64 kProgressRefreshMs = 20;

// A notice and the reason behind it, on a line of its own.
std::string WithReason(std::string_view text, std::string_view reason) {
    std::string s(text);
    if (!reason.empty()) {
        s += '\n';
        s += reason;
    }
    return s;
}

// The path as the system calls take it, and as the messages name it: the bytes the system
// gave, which the messages show as they show every file name.
std::string SystemPath(const QString& path) {
    return FileNameBytes(path);
}
std::string ShownPath(const QString& path) {
    return FileNameBytes(path);
}

bool NamedAsJson(const QString& path) {
    return path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}

// Whether the file at `path` is a JSON estimate by its contents.
bool HoldsJsonEstimate(const std::string& path) {
    const std::optional<std::string> head = ReadFileHead(path, 64);
    return head && BeginsAsEstimateJson(*head);
}

bool Exists(const QString& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(SystemPath(path), ec));
}

// The progress of reading a capture: nothing shows while the read is quick; after the delay
// a dialog shows how far it got and offers Cancel, which stops the read.
class CaptureProgress {
public:
    CaptureProgress(QWidget* owner, const QString& path, int delayMs)
        : owner_(owner), path_(path), delayMs_(delayMs) {
        clock_.start();
    }

    bool operator()(std::uint64_t done, std::uint64_t total) {
        if (!dialog_ && clock_.elapsed() >= delayMs_) Show();
        if (!dialog_) return true;
        if (refresh_.elapsed() >= kProgressRefreshMs || done == 0) {
            const double part = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0.0;
            dialog_->setValue(static_cast<int>(std::min(1.0, part) * (kProgressSteps - 1)));
            refresh_.restart();
        }
        QCoreApplication::processEvents();
        return !dialog_->wasCanceled();
    }

private:
    void Show() {
        const QString reading = ToQString(Format(ct::kReadingCapture, ShownPath(path_)));
        dialog_ = std::make_unique<QProgressDialog>(reading, ToQString(ct::kReadingCaptureCancel), 0,
                                                    kProgressSteps, owner_);
        dialog_->setObjectName(QStringLiteral("progress_host_data"));
        // A screen reader names the bar by what it measures.
        auto* bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("progress_bar"));
        bar->setAccessibleName(reading);
        dialog_->setBar(bar);
        dialog_->setRange(0, kProgressSteps);
        dialog_->setWindowTitle(ToQString(ct::kOpenHostDataTitle));
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->show();
        refresh_.start();
    }

    QWidget* owner_;
    QString path_;
    int delayMs_;
    QElapsedTimer clock_, refresh_;
    std::unique_ptr<QProgressDialog> dialog_;
};

// The wait pointer while a command works; the arrow again however the command ends.
class WaitPointer {
public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { Release(); }
    void Release() {
        if (held_) QApplication::restoreOverrideCursor();
        held_ = false;
    }

private:
    bool held_ = true;
};

}  // namespace

FileCommands::FileCommands(Program& program) : program_(program), folder_(QDir::currentPath()) {}

QWidget* FileCommands::Owner() const {
    // Before the main window shows (a file named at start-up) the boxes stand on their own,
    // in the middle of the screen.
    QWidget* main = program_.windows().mainWindow();
    return main && main->isVisible() ? main : nullptr;
}

void FileCommands::EnableSave(bool enabled) {
    program_.windows().EnableMenuItem(Frame::Main, IDM_SAVE, enabled);
}

void FileCommands::Take(const QString& path, CurrentFile::Taken how, bool userData) {
    szFullFile_ = path;
    EnableSave(true);
    program_.FileTaken(path, how, userData);
}

bool FileCommands::ChooseFile(FileDialogRequest::Style style, std::string_view title, QString* path,
                              bool* json) {
    FileDialogRequest request;
    // Save as offers both forms of an estimate, the user data file first.
    if (json) request.filters = {ToQString(dt::kUserDataFilter), ToQString(dt::kJsonEstimateFilter)};
    request.style = style;
    request.title = ToQString(title);
    request.okText = ToQString(ct::kFileDialogOk);
    request.folder = folder_;
    request.owner = Owner();
    request.help = &program_.help();
    const FileDialogResult result = WinFileDlg(request);
    if (!result.shown) {
        const std::string text = Format(ct::kFileDialogFailed, result.lSRC);
        if (style == FileDialogRequest::Style::SaveAs)
            MessageBox(Owner(), ToQString(text), ToQString(ct::kFileDialogFailedTitle),
                       ct::kIdFileDialogFailed, MB_OK | MB_ICONEXCLAMATION);
        else
            CommandBox(Owner(), text, ct::kFileDialogFailedTitle, ct::kIdFileDialogFailed, MB_OK | MB_HELP);
        return false;
    }
    if (result.lReturn != FileDialogResult::DID_OK || result.path.isEmpty()) return false;
    folder_ = QFileInfo(result.path).absolutePath();
    *path = result.path;
    if (json) {
        // The JSON form, chosen by its type or by a name that ends in .json; the type chosen
        // gives a name without an extension its own.
        *json = result.filter == 1 || NamedAsJson(result.path);
        if (result.filter == 1 && QFileInfo(result.path).suffix().isEmpty())
            *path += ToQString(dt::kJsonEstimateEnding);
    }
    return true;
}

void FileCommands::OpenUserData() {
    program_.commands().HideDlgWindows();
    QString path;
    if (ChooseFile(FileDialogRequest::Style::Open, ct::kOpenFileTitle, &path)) OpenUserDataFile(path);
}

bool FileCommands::OpenUserDataFile(const QString& path) {
    std::optional<UserData> data = ReadUserData(path);
    if (!data) return false;
    bool saved = false;
    if (!UnsavedChangesSettled(path, &saved)) return false;
    // What was saved may be the very file to open: it is read again as it is now.
    if (saved) data = ReadUserData(path);
    return data && TakeUserData(path, *data);
}

bool FileCommands::UnsavedChangesSettled(const QString& path, bool* saved) {
    const CurrentFile* current = program_.currentFile();
    if (!current || !current->unsaved(program_.estimate())) return true;
    switch (CommandBox(Owner(), Format(ct::kUnsavedChanges, ShownPath(path)), ct::kUnsavedChangesTitle,
                       ct::kIdUnsavedChanges, MB_SAVEDISCARDCANCEL | MB_HELP)) {
        case MBID_SAVE: {
            // Save as Save does it, with its own questions; without a file to save to (or
            // with Save unavailable) as Save as does it.
            const bool canSave =
                !szFullFile_.isEmpty() && program_.windows().menus(Frame::Main)->IsEnabled(IDM_SAVE);
            *saved = canSave ? Save() : SaveAs();
            return *saved;
        }
        case MBID_DISCARD: return true;
        default: return false;  // Cancel, Escape, or the box's close button
    }
}

std::optional<UserData> FileCommands::ReadUserData(const QString& path) {
    QWidget* owner = Owner();
    const std::string file = SystemPath(path);
    const std::string shown = ShownPath(path);

    std::string problem;
    const std::optional<bool> signature = FirstLineBeginsWith(file, "DATA", &problem);
    // The same estimate as JSON text is known by its opening brace.
    const bool json = signature && !*signature && HoldsJsonEstimate(file);
    if (!signature) {
        if (!Exists(path)) {
            // Nothing is created now: Save creates the file.
            if (CommandBox(owner, Format(ct::kCreateQuestion, shown), ct::kCreateTitle, ct::kIdNone,
                           MB_OKCANCEL) == MBID_OK)
                Take(path, CurrentFile::Taken::Named, false);
            else
                EnableSave(false);
            return std::nullopt;
        }
        CommandBox(owner, problem, ct::kOpenFileTitle, ct::kIdCannotRead, MB_OK | MB_HELP);
        return std::nullopt;
    }
    // The whole file is checked before anything changes, so a refused file leaves the
    // configuration and every value as they were.
    UserData data;
    FileResult read;
    if (*signature) read = ReadUserDataFile(file, data);
    if (json) read = ReadEstimateJsonFile(file, data);
    if ((!*signature && !json) || !read) {
        const std::string text = *signature || json ? read.message : Format(ct::kNotDataFile, shown);
        if (CommandBox(owner, text, ct::kNotDataFileTitle, ct::kIdNone, MB_OKCANCEL) == MBID_OK)
            EnableSave(false);
        return std::nullopt;
    }
    return data;
}

bool FileCommands::TakeUserData(const QString& path, const UserData& data) {
    Estimate& e = program_.estimate();
    if (data.config != e.config) {
        const NodeType old = e.config;
        program_.commands().HideDlgWindows();
        e.config = data.config;
        const std::size_t i = CodeOf(data.config) - 1u;
        if (!program_.commands().UpdateCnfg(old, FindConfigText(data.config)->menuItem,
                                            ct::kUserDataConfigName[i], ft::kUserDataConfigNotice[i]))
            return false;
    }
    e.fieldlst = data.fieldlst;
    // The title's marker compares with the values the file holds, also when an open
    // window's rules then move one of them (a file written outside those rules).
    Take(path, CurrentFile::Taken::Read, true);
    program_.editing().PutAllValues([](int) { return true; });
    e.RecalculateAll();
    return true;
}

bool FileCommands::Write(const QString& path, bool json, std::string_view errorText,
                         std::string_view errorEnd) {
    Estimate& e = program_.estimate();
    const FileResult written =
        json ? WriteEstimateJsonFile(SystemPath(path), e) : WriteUserDataFile(SystemPath(path), e);
    if (!written) {
        // The old file is left as it was, and so is the Undo point.
        QuietCommandBox(Owner(), WithReason(Joined(errorText, errorEnd), written.message),
                        ct::kRecordingErrorTitle, ct::kIdNone, MB_OKCANCEL | MB_HELP);
        return false;
    }
    // The saved values become the Undo point.
    MarkSaved(e);
    return true;
}

void FileCommands::OpenRecentFile(const QString& path) {
    if (!Exists(path)) {
        CommandBox(Owner(), Format(dt::kRecentFileGone, ShownPath(path)), dt::kRecentFileGoneTitle,
                   dt::kIdRecentFileGone, MB_OK | MB_HELP);
        program_.recentFiles()->Remove(path);
        return;
    }
    program_.commands().HideDlgWindows();
    OpenUserDataFile(path);
}

bool FileCommands::Save() {
    if (szFullFile_.isEmpty()) return false;
    const QString path = szFullFile_;
    if (IsHostDataFile(SystemPath(path)) &&
        CommandBox(Owner(), Joined(ct::kSaveToHostData, ct::kSaveToHostDataEnd), ct::kSaveToHostDataTitle,
                   ct::kIdSaveToHostData, MB_OKCANCEL | MB_HELP) != MBID_OK)
        return false;
    // Save keeps the form the file has: JSON text stays JSON text.
    const bool json = HoldsJsonEstimate(SystemPath(path)) || (!Exists(path) && NamedAsJson(path));
    if (!Write(path, json, ct::kSaveError, ct::kSaveErrorEnd)) return false;
    program_.FileTaken(path, CurrentFile::Taken::Written, true);
    return true;
}

bool FileCommands::SaveAs() {
    QString path;
    bool json = false;
    if (!ChooseFile(FileDialogRequest::Style::SaveAs, ct::kSaveAsTitle, &path, &json)) return false;
    if (Exists(path)) {
        const bool host = IsHostDataFile(SystemPath(path));
        const int answer =
            host ? CommandBox(Owner(), Joined(ct::kSaveAsToHostData, ct::kSaveAsToHostDataEnd),
                              ct::kSaveToHostDataTitle, ct::kIdSaveToHostData, MB_OKCANCEL | MB_HELP)
                 : CommandBox(Owner(), Format(ct::kOverwrite, ShownPath(path)), ct::kOverwriteTitle,
                              ct::kIdOverwrite, MB_OKCANCEL | MB_HELP);
        if (answer != MBID_OK) return false;
    }
    if (!Write(path, json, ct::kSaveAsError, ct::kSaveAsErrorEnd)) return false;
    Take(path, CurrentFile::Taken::Written, true);
    return true;
}

void FileCommands::OpenHostData() {
    if (CommandBox(Owner(), Joined(ct::kUseHostData, ct::kUseHostDataEnd), ct::kUseHostDataTitle, ct::kIdNone,
                   MB_OKCANCEL) != MBID_OK)
        return;
    program_.commands().HideDlgWindows();
    QString path;
    if (ChooseFile(FileDialogRequest::Style::Open, ct::kOpenHostDataTitle, &path)) OpenHostDataFile(path);
}

bool FileCommands::OpenHostDataFile(const QString& path) {
    const std::optional<HostParse> parse = ReadCapture(path);
    return parse && TakeCapture(path, *parse);
}

std::optional<HostParse> FileCommands::ReadCapture(const QString& path) {
    QWidget* owner = Owner();
    const std::string file = SystemPath(path);
    const std::string shown = ShownPath(path);

    // The capture is opened once and only ever read.
    WaitPointer wait;
    HostParse parse;
    bool userData = false;
    CaptureProgress progress(owner, path, progressDelayMs_);
    const FileResult read = ReadHostData(file, parse, std::ref(progress), &userData);
    wait.Release();
    if (!read) {
        if (parse.code == KMP_CANCELLED) return std::nullopt;
        if (userData)
            CommandBox(owner, Format(ct::kNotHostDataFile, shown), ct::kHostFileNotValidTitle, ct::kIdNone,
                       MB_OKCANCEL);
        else if (parse.code == KMP_CANNOT_OPEN)
            CommandBox(owner, WithReason(ct::kEmptyHostFile, read.message), ct::kEmptyHostFileTitle,
                       ct::kIdNone, MB_OKCANCEL);
        else
            CommandBox(owner, WithReason(ct::kInvalidHostFile, read.message), ct::kHostFileNotValidTitle,
                       ct::kIdNone, MB_OKCANCEL);
        return std::nullopt;
    }
    return parse;
}

bool FileCommands::TakeCapture(const QString& path, const HostParse& parse) {
    QWidget* owner = Owner();
    const std::string shown = ShownPath(path);

    // The node type the capture names: the switch resets every field first.
    Estimate& e = program_.estimate();
    if (const std::optional<NodeType> type = HostNodeType(parse.cmdlst); type && *type != e.config) {
        const NodeType old = e.config;
        e.config = *type;
        const std::size_t i = CodeOf(*type) - 1u;
        const ConfigText* text = FindConfigText(*type);
        if (!program_.commands().UpdateCnfg(
                old, text->menuItem, text->nodeType,
                Joined(ft::kHostDataConfigNotice[i], ft::kHostDataConfigNoticeEnd)))
            return false;
    }

    HostTransferReport report;
    report.valueReplaced = [&e](const RangeCorrection& c) {
        MessageBox(nullptr, ToQString(RangeMessage(e, c)), ToQString(RangeMessageTitle()), 0, kRangeBoxStyle,
                   true);
    };
    TransferHostData(e, parse.cmdlst, report);
    // Fields 71 and 81 take their new upper limits with the value.
    program_.editing().PutAllValues([](int n) { return n == kLUsWithAPPLs || n == kDynamicallyDefinedLUs; });
    e.RecalculateAtStartUp();
    Take(path, CurrentFile::Taken::Read, false);

    const std::vector<std::string> ignored = IgnoredLineMessages(shown, parse);
    if (!ignored.empty()) {
        std::string text = ignored.front();
        for (std::size_t i = 1; i < ignored.size(); ++i) text = WithReason(text, ignored[i]);
        MessageBox(owner, ToQString(text), ToQString(ct::kIgnoredLinesTitle), ct::kIdIgnoredLines,
                   MB_OK | MB_ICONASTERISK | MB_HELP | MB_MOVEABLE);
    }
    return true;
}

std::optional<NodeType> FileCommands::StartFile::nodeType() const {
    if (const auto* data = std::get_if<UserData>(&contents)) return data->config;
    return HostNodeType(std::get<HostParse>(contents).cmdlst);
}

std::optional<FileCommands::StartFile> FileCommands::ReadStartFile(const QString& path) {
    // A capture is known by its first message; everything else is taken for the program's
    // own file, whose checks say what is wrong with it.
    if (IsHostDataFile(SystemPath(path))) {
        std::optional<HostParse> parse = ReadCapture(path);
        if (!parse) return std::nullopt;
        return StartFile{path, std::move(*parse)};
    }
    std::optional<UserData> data = ReadUserData(path);
    if (!data) return std::nullopt;
    return StartFile{path, std::move(*data)};
}

bool FileCommands::TakeStartFile(const StartFile& file) {
    if (const auto* data = std::get_if<UserData>(&file.contents)) return TakeUserData(file.path, *data);
    return TakeCapture(file.path, std::get<HostParse>(file.contents));
}

}  // namespace kalmir::gui
