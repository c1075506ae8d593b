#pragma once
// File > Export PDF...: the report kinds, an optional description and the PDF file to write,
// then the same report text that Print... writes, laid out as a PDF.

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kalmir::gui {

class Program;

// File > ~Export PDF..., after ~Print...: a number that no menu, dialog or help table uses.
constexpr int IDM_EXPORT_PDF = 10016;

// Export writes the PDF from the dialog: an existing file is replaced only after the user
// agrees, and only by a complete PDF. The dialog closes when the file is written; when the
// user keeps the old file or the file cannot be written (the message says which file and
// why) it stays as the user left it, with the focus on the file name.
class ExportPdfDialog : public QDialog {
    Q_OBJECT
public:
    ExportPdfDialog(Program& program, QWidget* owner);

    // 1 breakdown, 2 summary, 3 both, 0 none checked.
    std::uint16_t filetype() const;
    QString description() const;
    QString fileName() const;

    // The file chooser behind Browse...: a save dialog in the folder of the name typed so far.
    void Browse();

    // Export: closes the dialog only once the PDF is written.
    void accept() override;

private:
    void UpdateExportButton();
    bool Export();

    Program& program_;

    QCheckBox* breakdown_ = nullptr;
    QCheckBox* summary_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLineEdit* file_ = nullptr;
    QPushButton* export_ = nullptr;
};

// Runs the dialog, owned by the main window.
void ExportPdf(Program& program);

}  // namespace kalmir::gui
