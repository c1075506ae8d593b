#pragma once
// File > Export PDF...: the report kinds, an optional description and the PDF file to write,
// then the same report text that Print... writes, laid out as a PDF.

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kalmir::gui {

class HelpRouter;
class Program;

// File > ~Export PDF..., after ~Print...: a number that no menu, dialog or help table uses.
constexpr int IDM_EXPORT_PDF = 10016;

class ExportPdfDialog : public QDialog {
    Q_OBJECT
public:
    // `help`, when given, answers F1 and Help in the file chooser behind Browse...
    explicit ExportPdfDialog(QWidget* owner, HelpRouter* help = nullptr);

    // 1 breakdown, 2 summary, 3 both, 0 none checked.
    std::uint16_t filetype() const;
    QString description() const;
    QString fileName() const;

    // The file chooser behind Browse...: a save dialog in the folder of the name typed so far.
    void Browse();

private:
    void UpdateExportButton();

    QCheckBox* breakdown_ = nullptr;
    QCheckBox* summary_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLineEdit* file_ = nullptr;
    QPushButton* export_ = nullptr;
    HelpRouter* help_ = nullptr;
};

// Runs the dialog owned by the main window and writes the PDF: an existing file is replaced
// only after the user agrees, and only by a complete PDF; a failure says which file and why.
void ExportPdf(Program& program);

}  // namespace kalmir::gui
