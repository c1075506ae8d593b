#pragma once
// The file commands of the main window: Open user data, Save, Save as and Open host data,
// with every question and notice of their flows. Save writes to the file last taken: the
// one opened, saved with Save as, or named in the create question; a file that was refused,
// declined or not written never becomes Save's target.

#include <QString>
#include <cstdint>

#include "file_chooser.h"

namespace kalmir::gui {

class Program;

class FileCommands {
public:
    explicit FileCommands(Program& program);

    // The menu commands (10012, 10013, 10014, 10011).
    void OpenUserData();
    void Save();
    void SaveAs();
    void OpenHostData();

    // The flows after the file dialog, for a file already chosen. True when the file was
    // taken over.
    bool OpenUserDataFile(const QString& path);
    bool OpenHostDataFile(const QString& path);

    // The file Save writes to (empty until one was taken).
    const QString& saveTarget() const { return szFullFile_; }

    // How long a capture may take to read before its progress shows, in milliseconds.
    void SetProgressDelay(int ms) { progressDelayMs_ = ms; }

private:
    // The file dialog of the open commands and of Save as; false unless the user chose a
    // file with OK (a dialog that cannot be shown is reported).
    bool ChooseFile(FileDialogRequest::Style style, std::string_view title, QString* path);
    bool Write(const QString& path, std::string_view errorText, std::string_view errorEnd);
    void Take(const QString& path);
    void EnableSave(bool enabled);

    Program& program_;
    QString szFullFile_;
    QString folder_;  // where the next file dialog starts
    int progressDelayMs_ = 500;
};

}  // namespace kalmir::gui
