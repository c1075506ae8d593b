/*
 * Runs the program's file dialog, reports the button and path the user chose, and gives such
 * dialogs their context help. WinFileDlg hands a request to the installed chooser, which is the
 * built-in Qt dialog until SetFileChooser puts another in its place. Help is wired separately by
 * ConnectFileDialogHelp, so a QFileDialog made elsewhere can have it too. At each help request
 * FileDialogControlId turns the focused widget into the number passed to the help router.
 */
#include "files/file_chooser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>

#include "files/file_name.h"
#include "help/help_request.h"

namespace kalmir::gui {
namespace {

// OpenDlgProc: the help of every file dialog. F1 and the Help button show the panel of the
// control that has the focus, with the file dialog as the active help window.
class OpenDlgProc : public QObject {
public:
    // The dialog is the QObject parent, so this object and its shortcut are deleted with it;
    // `help` is not owned and may be null.
    OpenDlgProc(QFileDialog* dialog, HelpRouter* help) : QObject(dialog), dialog_(dialog), help_(help) {
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
        f1->setContext(Qt::WindowShortcut);
        connect(f1, &QShortcut::activated, this, &OpenDlgProc::Help);
    }

    void Help() {
        if (!help_) return;
        // The window and control are set first, because Context takes no arguments and relies on
        // them.
        help_->SetActiveWindow(kFileDialogHelpWindow,
                               FileDialogControlId(dialog_, QApplication::focusWidget()));
        help_->Context();
    }

private:
    QFileDialog* dialog_;
    HelpRouter* help_;
};

class DialogChooser : public FileChooser {
public:
    FileDialogResult Choose(const FileDialogRequest& r) override {
        QFileDialog dialog(r.owner, r.title, DialogFolder(r.folder));
        dialog.setObjectName(QStringLiteral("file_dialog"));
        // Qt's own widgets are needed: the help finds the button box and the controls by their
        // object names, which a native dialog does not offer.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The commands ask their own questions before a file is replaced.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(r.style == FileDialogRequest::Style::SaveAs ? QFileDialog::AcceptSave
                                                                         : QFileDialog::AcceptOpen);
        // A name that does not exist yet may be typed: Open user data then offers to create it.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::Accept, r.okText);
        dialog.setWindowModality(Qt::ApplicationModal);

        ConnectFileDialogHelp(&dialog, r.help);

        FileDialogResult result;
        // On cancel the result keeps its defaults, DID_CANCEL and an empty path.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            result.lReturn = FileDialogResult::DID_OK;
            result.path = FileNameFromDialog(dialog.selectedFiles().front());
        }
        return result;
    }
};

DialogChooser g_dialogChooser;
FileChooser* g_chooser = &g_dialogChooser;

}  // namespace

void SetFileChooser(FileChooser* chooser) {
    // g_chooser is never null, so WinFileDlg calls it unchecked; an installed chooser must outlive
    // its use.
    g_chooser = chooser ? chooser : &g_dialogChooser;
}

FileDialogResult WinFileDlg(const FileDialogRequest& request) {
    return g_chooser->Choose(request);
}

void ConnectFileDialogHelp(QFileDialog* dialog, HelpRouter* help) {
    auto* proc = new OpenDlgProc(dialog, help);
    // Without a box of this name there is no Help button, but F1 still works.
    if (auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        QPushButton* button = box->addButton(QDialogButtonBox::Help);
        button->setObjectName(QStringLiteral("button_267"));
        // Like F1 it tells about the control that has the focus, so a click leaves it there.
        button->setFocusPolicy(Qt::TabFocus);
        QObject::connect(box, &QDialogButtonBox::helpRequested, proc, &OpenDlgProc::Help);
    }
}

int FileDialogControlId(const QWidget* dialog, const QWidget* focus) {
    struct Named {
        const char* name;
        int id;
    };
    static const Named kNamed[] = {
        {"fileNameEdit", FDC_FILENAME},
        {"listView", FDC_FILES},
        {"treeView", FDC_FILES},
        {"sidebar", FDC_DIRECTORIES},
        {"backButton", FDC_DIRECTORIES},
        {"forwardButton", FDC_DIRECTORIES},
        {"toParentButton", FDC_DIRECTORIES},
        {"newFolderButton", FDC_DIRECTORIES},
        {"listModeButton", FDC_FILES},
        {"detailModeButton", FDC_FILES},
        {"lookInCombo", FDC_DRIVE},
        {"fileTypeCombo", FDC_FILETYPE},
    };
    // Climbs from the focus towards the dialog, since the focus may sit on an unnamed inner
    // widget: a child of "listView" has no entry itself, its parent gives 266. A null focus gives
    // FDC_NONE.
    for (const QWidget* w = focus; w && w != dialog; w = w->parentWidget()) {
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
            if (auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget())) {
                // Box buttons are told apart by role, not name; one with another role ends the
                // search with FDC_NONE.
                switch (box->buttonRole(const_cast<QAbstractButton*>(button))) {
                    case QDialogButtonBox::AcceptRole: return FDC_OK;
                    case QDialogButtonBox::RejectRole: return FDC_CANCEL;
                    case QDialogButtonBox::HelpRole: return FDC_HELP;
                    default: return FDC_NONE;
                }
            }
        }
        const QString name = w->objectName();
        for (const Named& n : kNamed)
            if (name == QLatin1String(n.name)) return n.id;
    }
    return FDC_NONE;
}

}  // namespace kalmir::gui
