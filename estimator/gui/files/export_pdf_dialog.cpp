/*
 * Asks for the report kinds, a description and a target file, then builds the report text and has
 * it written as a PDF. Accepting the dialog checks the entries and runs the export while the
 * dialog is still open; it closes as accepted only after a successful write. A refused
 * description, a declined replacement or a failed write therefore leaves the entries in place for
 * another try. The button's state, the checks and the export all read the entries through the same
 * accessors, so they agree on what counts as empty.
 */
#include "files/export_pdf_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "app/program.h"
#include "controls/dialog_builder.h"
#include "controls/message_box.h"
#include "controls/qt_text.h"
#include "export_texts.h"
#include "files/file_chooser.h"
#include "files/print_dialog.h"
#include "format.h"
#include "help/help_system.h"
#include "pdf_module.h"
#include "report_texts.h"
#include "reports.h"

namespace kalmir::gui {
namespace {

namespace et = export_text;

}  // namespace

ExportPdfDialog::ExportPdfDialog(Program& program, QWidget* owner) : QDialog(owner), program_(program) {
    setObjectName(QStringLiteral("export_pdf"));
    setWindowTitle(ToQString(et::kDialogTitle));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString(et::kSelectKind), this));
    breakdown_ = new QCheckBox(MnemonicText(et::kBreakdown), this);
    breakdown_->setObjectName(QStringLiteral("check_breakdown"));
    summary_ = new QCheckBox(MnemonicText(et::kSummary), this);
    summary_->setObjectName(QStringLiteral("check_summary"));
    // One kind is checked from the start, so only the file name is missing before Export becomes
    // available.
    summary_->setChecked(true);
    layout->addWidget(breakdown_);
    layout->addWidget(summary_);

    auto* form = new QFormLayout;
    description_ = new QLineEdit(this);
    description_->setObjectName(QStringLiteral("edit_description"));
    description_->setMaxLength(static_cast<int>(kReportTitleMax));
    form->addRow(BuddyLabel(et::kDescription, description_, this), description_);
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("edit_file"));
    file_->setMinimumWidth(40 * fontMetrics().averageCharWidth());
    auto* browse = new QPushButton(MnemonicText(et::kBrowse), this);
    browse->setObjectName(QStringLiteral("button_browse"));
    auto* fileRow = new QHBoxLayout;
    // The stretch factor gives the entry the spare width, while the button keeps its own.
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    form->addRow(BuddyLabel(et::kFileName, file_, this), fileRow);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    export_ = buttons->addButton(MnemonicText(et::kExport), QDialogButtonBox::AcceptRole);
    export_->setObjectName(QStringLiteral("button_export"));
    export_->setDefault(true);
    QPushButton* cancel = buttons->addButton(MnemonicText(et::kCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("button_cancel"));
    layout->addWidget(buttons);

    // QDialog::accept is virtual, so this connection reaches the override below and with it the
    // checks and the export.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &ExportPdfDialog::Browse);
    for (QCheckBox* c : {breakdown_, summary_})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateExportButton(); });
    connect(file_, &QLineEdit::textChanged, this, [this] { UpdateExportButton(); });
    // The boxes were set before their signals were connected, so the first state has to be worked
    // out here. With the file name still empty, Export starts disabled.
    UpdateExportButton();
    file_->setFocus();
}

// Each box contributes its own constant and both together give the two combined with OR; 0 means
// that nothing is checked, which accept turns down.
std::uint16_t ExportPdfDialog::filetype() const {
    return static_cast<std::uint16_t>((breakdown_->isChecked() ? REPORT_BREAKDOWN : 0) |
                                      (summary_->isChecked() ? REPORT_SUMMARY : 0));
}

QString ExportPdfDialog::description() const {
    // The field holds at most as many characters as the report does.
    return description_->text();
}

// Blanks around the name are dropped, so a name of blanks alone counts as empty and leaves Export
// disabled.
QString ExportPdfDialog::fileName() const {
    return file_->text().trimmed();
}

void ExportPdfDialog::UpdateExportButton() {
    export_->setEnabled(filetype() != 0 && !fileName().isEmpty());
}

void ExportPdfDialog::Browse() {
    QFileDialog chooser(this, ToQString(et::kChooserTitle));
    chooser.setObjectName(QStringLiteral("export_pdf_chooser"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setOption(QFileDialog::DontConfirmOverwrite);  // asked once, when the file is written
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setNameFilter(ToQString(et::kChooserFilter));
    // The suffix is added to a name chosen here without one. A name typed straight into the entry
    // reaches Export as typed, apart from the trimming.
    chooser.setDefaultSuffix(ToQString(et::kDefaultSuffix));
    // A name that includes a folder also opens the chooser in that folder; with an empty entry the
    // chooser keeps its own starting place.
    if (!fileName().isEmpty()) chooser.selectFile(fileName());
    ConnectFileDialogHelp(&chooser, &program_.help());
    // Cancelling leaves the name typed so far untouched.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    // The change of text also updates the Export button through the textChanged connection.
    file_->setText(chooser.selectedFiles().constFirst());
}

void ExportPdfDialog::accept() {
    // The disabled button does not stop a direct call of this slot, so the same conditions are
    // tested again.
    if (filetype() == 0 || fileName().isEmpty()) return;
    // The description is checked before the export, so a refused one leads to no question about
    // replacing a file and no writing.
    if (const auto refusal =
            DescriptionRefusal(description().toStdString(), report_text::kDescriptionControl)) {
        MessageBox(this, ToQString(*refusal), ToQString(report_text::kDescriptionControlTitle),
                   report_text::kIdDescriptionControl, MB_OK | MB_ICONEXCLAMATION | MB_HELP | MB_MOVEABLE);
        description_->setFocus(Qt::TabFocusReason);
        return;
    }
    if (Export()) {
        // The base version is named explicitly, because a plain accept() would come back to this
        // override.
        QDialog::accept();
        return;
    }
    // The focus moves as the keyboard would move it, so that its mark shows where it went.
    file_->setFocus(Qt::TabFocusReason);
}

// True only when the writer reports success. A declined replacement and a failed write both return
// false, but only the failure shows a message here, since the user already knows about the
// refusal.
bool ExportPdfDialog::Export() {
    const std::string path = fileName().toStdString();
    if (QFileInfo::exists(fileName())) {
        // A saved estimate or a host data capture is asked about as Report Type asks, with No
        // the default; any other file with the plain question.
        if (const std::optional<bool> agreed = ReplaceDataFileAnswer(this, path, fileName())) {
            // The answer has three states: an empty one means the plain question is still to be
            // asked, false ends the export, and true goes on without asking a second time.
            if (!*agreed) return false;
        } else if (MessageBox(this, ToQString(Format(et::kReplaceQuestion, path)),
                              ToQString(et::kReplaceTitle), et::kIdReplaceFile,
                              MB_OKCANCEL | MB_ICONQUESTION | MB_HELP | MB_MOVEABLE) != MBID_OK) {
            return false;
        }
    }

    const std::string text = description().toStdString();
    // Override cursors stack, so this one needs exactly one restore. It is taken off before the
    // failure message, which would otherwise show under a wait cursor; an early return added in
    // between would leave it on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The current local time stands in when ReportTimeNow gives none.
    const std::string report =
        ReportText(program_.estimate(), filetype(), text, ReportTimeNow().value_or(LocalReportTime()));
    // The kinds and the description go to the writer as well as into the report text, and both
    // calls must get the same values.
    const FileResult r =
        WritePdfReportByModule("kalmir-pdf.so", KALMIR_PDF_MODULE_DIR, path, report, filetype(), text);
    QApplication::restoreOverrideCursor();
    if (!r)
        MessageBox(this, ToQString(r.message), ToQString(et::kFailureTitle), et::kIdExportFailed,
                   MB_OK | MB_ICONEXCLAMATION | MB_HELP | MB_MOVEABLE);
    return bool(r);
}

void ExportPdf(Program& program) {
    ExportPdfDialog dialog(program, program.windows().mainWindow());
    // Help is optional, so it is tested first; the association is made before exec, which returns
    // only when the dialog has closed.
    if (HelpSystem* help = program.helpSystem()) help->Associate(&dialog, IDM_EXPORT_PDF);
    // The result is not needed, because the export has already run inside accept.
    dialog.exec();
}

}  // namespace kalmir::gui
