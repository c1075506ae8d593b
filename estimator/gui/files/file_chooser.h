#pragma once
// The file dialog of the program (Open user data, Save as, Open host data). These file
// dialogs go through one replaceable chooser, like the message boxes: the program shows a
// real dialog; a test installs a chooser that answers as scripted. The result carries what
// the commands read back: the button that ended the dialog, a failure code when it could not
// be shown, and the chosen path.

#include <QString>
#include <QWidget>

class QFileDialog;

namespace kalmir::gui {

class HelpRouter;

struct FileDialogRequest {
    enum class Style { Open, SaveAs };
    Style style = Style::Open;
    QString title;
    QString okText;
    QString folder;  // where the dialog starts; the file name always starts empty
    QWidget* owner = nullptr;
    HelpRouter* help = nullptr;  // the help instance that F1 and the Help button ask
};

struct FileDialogResult {
    enum Button { DID_OK = 1, DID_CANCEL = 2 };
    bool shown = true;  // false when the dialog could not be shown; lSRC then says why
    int lReturn = DID_CANCEL;
    long lSRC = 0;
    QString path;  // the chosen file (szFullFile)
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual FileDialogResult Choose(const FileDialogRequest& request) = 0;
};

// Installs `chooser` (not owned); nullptr restores the dialog the program shows.
void SetFileChooser(FileChooser* chooser);

// WinFileDlg: shows the file dialog through the installed chooser.
FileDialogResult WinFileDlg(const FileDialogRequest& request);

// The help table's identifiers of the file dialog's controls.
enum FileDialogControl : int {
    FDC_NONE = 0,
    FDC_OK = 1,
    FDC_CANCEL = 2,
    FDC_FILENAME = 258,
    FDC_DRIVE = 260,
    FDC_FILETYPE = 262,
    FDC_DIRECTORIES = 264,
    FDC_FILES = 266,
    FDC_HELP = 267,
};
// The help window identifier of the file dialog.
inline constexpr int kFileDialogHelpWindow = 256;

// The control identifier of `focus`, a widget inside a file dialog of the program.
int FileDialogControlId(const QWidget* dialog, const QWidget* focus);

// Gives a file dialog of the program its help, as every file dialog has it: a Help button,
// and F1 and Help show the panel of the control that has the focus, with the file dialog as
// the active help window. Without a help instance they do nothing.
void ConnectFileDialogHelp(QFileDialog* dialog, HelpRouter* help);

}  // namespace kalmir::gui
