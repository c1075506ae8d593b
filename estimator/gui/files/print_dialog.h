#pragma once
// The Report Type dialog (dialog 20000, PrintDlgProc), run modally from File > Print...: which
// report (storage breakdown, summary or both), where to (a file, the printer or both), the
// file name and an optional description. OK checks the choices in a fixed order, has the
// report file written and hands it to the printing thread; Escape does nothing, Cancel
// closes. A report file that cannot be written is reported and the dialog stays open.

#include <QDialog>
#include <cstdint>
#include <optional>
#include <string>

#include "controls/dialog_builder.h"
#include "print_thread.h"

namespace kalmir::gui {

class Program;

class PrintDlgProc : public QDialog {
    Q_OBJECT
public:
    // Control identifiers.
    enum : int {
        ID_BREAKDOWN = 20025,
        ID_SUMMARY = 20035,
        ID_FILE = 20045,
        ID_PRINTER = 20055,
        ID_FILE_NAME = 20065,
        ID_FILE_NAME_LABEL = 20075,
        ID_DESCRIPTION = 20125,
        ID_DESCRIPTION_LABEL = 20135,
        ID_OK = 20095,
        ID_CANCEL = 20115,
        ID_HELP = 20105,
    };
    static constexpr int kDialogId = 20000;
    static constexpr int kCancelResult = 1;
    // The limits of the two entry fields.
    static constexpr int kFileNameMax = 32;
    static constexpr int kDescriptionMax = 60;

    // `printer` is what the printing thread settled; the dialog warns when it cannot offer
    // the printer. The dialog is owned by `owner` (the main window).
    PrintDlgProc(Program& program, const print::PrinterStatus& printer, QWidget* owner);

    const DialogControls& controls() const { return controls_; }
    bool printerInstalled() const { return prtinstall_; }

    void reject() override {}  // Escape leaves the dialog open

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void InitDlg(const print::PrinterStatus& printer);
    void OnControl(int id);
    void OnCommand(int id);
    bool Checked(int id) const;
    void Focus(int id);

    Program& program_;
    DialogControls controls_;
    bool prtinstall_ = true;
};

// Before a report goes over a user data file or a host data capture at `path` (`shown` as the
// user gave it): asks whether to replace it, No the default, in a box owned by `owner`.
// Whether the user agreed; nothing when `path` holds neither, and nothing was asked.
std::optional<bool> ReplaceDataFileAnswer(QWidget* owner, const std::string& path, const QString& shown);

}  // namespace kalmir::gui
