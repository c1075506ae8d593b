#pragma once
// The file commands of the main window: Open user data, Save, Save as and Open host data,
// with every question and notice of their flows. Save writes to the file last taken: the
// one opened, saved with Save as, or named in the create question; a file that was refused,
// declined or not written never becomes Save's target.

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

#include "files/current_file.h"
#include "files/file_chooser.h"
#include "host_data.h"
#include "user_data_file.h"

namespace kalmir::gui {

class Program;

class FileCommands {
public:
    explicit FileCommands(Program& program);

    // The menu commands (10012, 10013, 10014, 10011). Save and Save as: true when the
    // estimate was written.
    void OpenUserData();
    bool Save();
    bool SaveAs();
    void OpenHostData();

    // The flows after the file dialog, for a file already chosen. True when the file was
    // taken over. A user data file that would replace unsaved changes asks first whether to
    // save them (Save, Discard, Cancel).
    bool OpenUserDataFile(const QString& path);
    bool OpenHostDataFile(const QString& path);

    // File > Recent files: the entry's file, opened as Open user data opens it; a file that
    // is gone is said so and taken off the list.
    void OpenRecentFile(const QString& path);

    // A file named on the command line, read and checked before the start-up asks for the
    // node type: a host data capture when it begins as one, otherwise a user data file.
    struct StartFile {
        QString path;
        std::variant<UserData, HostParse> contents;
        // The node type the file brings, if it names one.
        std::optional<NodeType> nodeType() const;
    };
    // The file's checks, with the messages of the open flows; empty when it cannot be used
    // (a name that does not exist is offered for creating, as Open user data offers it).
    std::optional<StartFile> ReadStartFile(const QString& path);
    // Takes the file over once the start-up has the node type and the main window.
    bool TakeStartFile(const StartFile& file);

    // The file Save writes to (empty until one was taken).
    const QString& saveTarget() const { return szFullFile_; }

    // How long a capture may take to read before its progress shows, in milliseconds.
    void SetProgressDelay(int ms) { progressDelayMs_ = ms; }

private:
    // The file dialog of the open commands and of Save as; false unless the user chose a
    // file with OK (a dialog that cannot be shown is reported).
    // With `json`, the dialog offers both forms of an estimate and *json says which is chosen.
    bool ChooseFile(FileDialogRequest::Style style, std::string_view title, QString* path,
                    bool* json = nullptr);
    // Each open flow in two steps: the checks and their messages, then the taking over.
    std::optional<UserData> ReadUserData(const QString& path);
    bool TakeUserData(const QString& path, const UserData& data);
    // Before `path` replaces the values: false when they are unsaved and the user cancels,
    // or the save the user asked for did not happen.
    bool UnsavedChangesSettled(const QString& path, bool* saved);
    std::optional<HostParse> ReadCapture(const QString& path);
    bool TakeCapture(const QString& path, const HostParse& parse);

    // Writes the estimate to `path`, as JSON text when `json`, else as a user data file.
    bool Write(const QString& path, bool json, std::string_view errorText, std::string_view errorEnd);
    // `path` becomes Save's target; `userData` when it now holds a user data file.
    void Take(const QString& path, CurrentFile::Taken how, bool userData);
    void EnableSave(bool enabled);
    // The owner of the commands' boxes and dialogs.
    QWidget* Owner() const;

    Program& program_;
    QString szFullFile_;
    QString folder_;  // where the next file dialog starts
    int progressDelayMs_ = 500;
};

}  // namespace kalmir::gui
