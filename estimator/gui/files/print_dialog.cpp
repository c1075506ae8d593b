/*
 * Builds a modal dialog from its template, turns the state of its controls into report and
 * destination codes, and runs the report. The constructor connects the signals and then calls
 * InitDlg for the starting state. OK, Cancel and the window's close button all end in OnCommand,
 * which reads the controls afresh. There OK passes a chain of checks, writes the report and hands
 * it to the printer if asked; a step that fails returns with the dialog open, and done() comes
 * last.
 */
#include "files/print_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/main_window.h"
#include "app/program.h"
#include "controls/message_box.h"
#include "controls/qt_text.h"
#include "format.h"
#include "host_data.h"
#include "print_texts.h"
#include "report_texts.h"
#include "reports.h"
#include "temp_folder.h"
#include "user_data_file.h"

namespace kalmir::gui {
namespace {

namespace pt = print_text;

constexpr std::uint32_t kWarningStyle = MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE;          // 0x4020
constexpr std::uint32_t kCheckStyle = MB_OK | MB_ICONEXCLAMATION | MB_HELP | MB_MOVEABLE;  // 0x6020
constexpr std::uint32_t kReplaceStyle = MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION | MB_HELP | MB_MOVEABLE;

// Help panels of the dialog's check messages.
constexpr int kNoDestinationHelp = 5002;
constexpr int kNoReportKindHelp = 5003;
constexpr int kNoFileNameHelp = 5004;

// `title` only views its text, so it must point at something that outlives the warning, as the
// constants of print_text do; `text` is owned because it may be freshly formatted.
struct Warning {
    std::string text;
    std::string_view title;
};

// What the dialog says when it cannot offer the printer.
Warning PrinterWarning(const print::PrinterStatus& s) {
    using State = print::PrinterStatus::State;
    switch (s.state) {
        case State::Ready: break;
        case State::NoPrinter:
            if (s.printers > 0) return {Format(pt::kNoDefaultPrinter, s.printers), pt::kNoPrinterTitle};
            return {std::string(pt::kNoPrinter), pt::kNoPrinterTitle};
        case State::NoService: return {Format(pt::kNoPrintService, s.reason), pt::kNoPrintServiceTitle};
        case State::Starting:
        case State::NoThread: return {Format(pt::kNoPrintThread, s.reason), pt::kNoPrintThreadTitle};
    }
    return {};
}

}  // namespace

PrintDlgProc::PrintDlgProc(Program& program, const print::PrinterStatus& printer, QWidget* owner)
    : QDialog(owner), program_(program) {
    setObjectName(QStringLiteral("dialog_%1").arg(kDialogId));
    setModal(true);
    // Without a template `controls_` stays as constructed; the lookups that follow test for null
    // and skip a control that is not there.
    if (const DialogTemplate* t = FindDialogTemplate(kDialogId)) {
        setWindowTitle(ToQString(t->title));
        controls_ = BuildDialog(*t, this, program.metrics());
    }
    setFixedSize(controls_.size());

    // A focused push button takes Enter; elsewhere Enter is OK.
    for (int id : {ID_OK, ID_CANCEL, ID_HELP})
        if (auto* b = controls_.as<QPushButton>(id)) b->setAutoDefault(true);
    if (auto* ok = controls_.as<QPushButton>(ID_OK)) ok->setDefault(true);

    const std::pair<int, int> labelled[] = {{ID_FILE_NAME_LABEL, ID_FILE_NAME},
                                            {ID_DESCRIPTION_LABEL, ID_DESCRIPTION}};
    // The buddy gives the label's mnemonic a field to focus, and the label's text becomes the name
    // a screen reader speaks for that field.
    for (auto [labelId, fieldId] : labelled) {
        auto* label = controls_.as<QLabel>(labelId);
        auto* field = controls_.as<QLineEdit>(fieldId);
        if (!label || !field) continue;
        label->setBuddy(field);
        field->setAccessibleName(label->text());
    }

    for (int id : {ID_BREAKDOWN, ID_SUMMARY, ID_FILE, ID_PRINTER})
        if (auto* box = controls_.as<QCheckBox>(id))
            connect(box, &QCheckBox::toggled, this, [this, id] { OnControl(id); });
    for (int id : {ID_OK, ID_CANCEL})
        if (auto* b = controls_.as<QPushButton>(id))
            connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
    if (auto* help = controls_.as<QPushButton>(ID_HELP)) {
        connect(help, &QPushButton::clicked, this, [this] {
            program_.help().SetActiveWindow(kDialogId, ID_HELP);
            program_.help().Panel(kDialogId);
        });
    }

    InitDlg(printer);
}

void PrintDlgProc::InitDlg(const print::PrinterStatus& printer) {
    prtinstall_ = printer.state == print::PrinterStatus::State::Ready;
    if (!prtinstall_) {
        const Warning w = PrinterWarning(printer);
        // InitDlg runs inside the constructor, before the dialog is shown, so the warning is given
        // the main window and not this dialog.
        DisplayMsgBox(nullptr, program_.windows().mainWindow(), ToQString(w.text), ToQString(w.title), 0,
                      kWarningStyle);
        if (QWidget* box = controls_.control(ID_PRINTER)) box->setEnabled(false);
    }
    // "Printer" is checked even when it is disabled; without a printer it counts as not
    // checked.
    if (auto* box = controls_.as<QCheckBox>(ID_PRINTER)) box->setChecked(true);
    if (auto* box = controls_.as<QCheckBox>(ID_FILE)) box->setChecked(false);
    if (auto* box = controls_.as<QCheckBox>(ID_SUMMARY)) box->setChecked(true);
    if (auto* box = controls_.as<QCheckBox>(ID_BREAKDOWN)) box->setChecked(false);
    // setChecked(false) on a box that is already clear emits no toggled signal, so OnControl
    // cannot be relied on to disable the name field at the start.
    for (int id : {ID_FILE_NAME, ID_FILE_NAME_LABEL})
        if (QWidget* w = controls_.control(id)) w->setEnabled(false);
    Focus(ID_BREAKDOWN);

    const std::pair<int, int> limits[] = {{ID_DESCRIPTION, kDescriptionMax}, {ID_FILE_NAME, kFileNameMax}};
    for (auto [id, max] : limits) {
        if (auto* field = controls_.as<QLineEdit>(id)) {
            // The limit counts characters, not bytes: 32 letters "é" fit in the file name field
            // and take 64 bytes in UTF-8.
            field->setMaxLength(max);
            field->setAccessibleDescription(ToQString(Format(pt::kAtMostCharacters, max)));
        }
    }
}

void PrintDlgProc::OnControl(int id) {
    if (id != ID_FILE) return;
    const bool on = Checked(ID_FILE);
    for (int c : {ID_FILE_NAME, ID_FILE_NAME_LABEL})
        if (QWidget* w = controls_.control(c)) w->setEnabled(on);
}

void PrintDlgProc::OnCommand(int id) {
    const bool toFile = Checked(ID_FILE);
    const bool toPrinter = prtinstall_ && Checked(ID_PRINTER);
    // With no printer and File unchecked both flags are false and this is PRINT_NONE, even though
    // the disabled Printer box still looks checked.
    const std::uint16_t printtype = toFile && toPrinter ? PRINT_FILE_AND_PRINTER
                                    : toFile            ? PRINT_FILE
                                    : toPrinter         ? PRINT_PRINTER
                                                        : PRINT_NONE;
    const bool breakdown = Checked(ID_BREAKDOWN);
    const bool summary = Checked(ID_SUMMARY);
    const std::uint16_t filetype = breakdown && summary ? REPORT_BOTH
                                   : breakdown          ? REPORT_BREAKDOWN
                                   : summary            ? REPORT_SUMMARY
                                                        : 0;
    auto* nameField = controls_.as<QLineEdit>(ID_FILE_NAME);
    auto* titleField = controls_.as<QLineEdit>(ID_DESCRIPTION);
    // The name is read even when File is unchecked and the field disabled, so text typed earlier
    // may still be in it; `toFile` or `printtype` has to be consulted before it is used.
    const std::string filename =
        nameField ? QFile::encodeName(nameField->text()).toStdString() : std::string();
    const std::string title = titleField ? titleField->text().toStdString() : std::string();

    if (id == ID_CANCEL) {
        // reject() is overridden to do nothing, so done() has to close the dialog. kCancelResult
        // is 1, the value of QDialog::Accepted, so a caller must recognise OK by ID_OK and not by
        // Accepted.
        done(kCancelResult);
        return;
    }
    if (id != ID_OK) return;

    // Each `return check(...)` below shows its message, moves the focus to the control to correct
    // and leaves OnCommand with the dialog still open.
    auto check = [this](std::string_view text, std::string_view title, int help, int focus) {
        DisplayMsgBox(nullptr, this, ToQString(text), ToQString(title), help, kCheckStyle);
        Focus(focus);
    };
    if (filetype == 0) return check(pt::kNoReportKind, pt::kNoReportKindTitle, kNoReportKindHelp, ID_SUMMARY);
    if (toFile && filename.empty())
        return check(pt::kNoFileName, pt::kNoFileNameTitle, kNoFileNameHelp, ID_FILE_NAME);
    // A disabled Printer box cannot take the focus, so without a printer it goes to File.
    if (printtype == PRINT_NONE)
        return check(pt::kNoDestination, pt::kNoDestinationTitle, kNoDestinationHelp,
                     prtinstall_ ? ID_PRINTER : ID_FILE);
    if (const auto refusal = DescriptionRefusal(title, report_text::kDescriptionControl))
        return check(*refusal, report_text::kDescriptionControlTitle, report_text::kIdDescriptionControl,
                     ID_DESCRIPTION);

    // An old report is there to be replaced; a saved estimate or a host data capture typed by
    // mistake is not.
    if (toFile && !ReplaceDataFileAnswer(this, filename, nameField->text()).value_or(true)) {
        Focus(ID_FILE_NAME);
        return;
    }

    const ReportTime time = ReportTimeNow().value_or(LocalReportTime());
    // CreateFile runs for the printer alone as well, because printing works from `written.path`.
    const ReportFileResult written =
        CreateFile(program_.estimate(), filetype, printtype, filename, title, time);
    if (!written) {
        DisplayMsgBox(nullptr, this, ToQString(Format(pt::kReportNotWritten, written.message)),
                      ToQString(pt::kReportNotWrittenTitle), 0, kWarningStyle);
        if (toFile) Focus(ID_FILE_NAME);
        return;
    }
    if (toPrinter) {
        // The job keeps the name the report has for the user: the temporary name of its kind
        // when it goes to the printer only, else the name typed.
        const std::string jobName = printtype == PRINT_PRINTER ? TemporaryReportName(filetype) : filename;
        // The report has been written by now, so a failure here leaves the dialog open with the
        // file already made; pressing OK again repeats the checks and the writing.
        if (!program_.printer().PMGPrintFile(written.path, jobName)) {
            DisplayMsgBox(nullptr, this,
                          ToQString(Format(pt::kWithReason, pt::kPrinterError, pt::kThreadEnded)),
                          ToQString(pt::kErrorTitle), 0, kWarningStyle);
            return;
        }
    }
    done(ID_OK);
}

std::optional<bool> ReplaceDataFileAnswer(QWidget* owner, const std::string& path, const QString& shown) {
    // This test comes first and picks the text, so a file that passed both would be announced as
    // user data.
    const bool userData = IsUserDataFile(path);
    if (!userData && !IsHostDataFile(path)) return std::nullopt;
    const std::string text =
        Format(userData ? pt::kReplaceUserData : pt::kReplaceHostData, shown.toStdString());
    // Any result other than Yes counts as a refusal, including a box closed without a choice.
    return MessageBox(owner, ToQString(text), ToQString(pt::kReplaceDataFileTitle), pt::kIdReplaceDataFile,
                      kReplaceStyle) == MBID_YES;
}

// A control that is missing or is no check box counts as unchecked, so callers need no null test
// of their own.
bool PrintDlgProc::Checked(int id) const {
    auto* box = controls_.as<QCheckBox>(id);
    return box && box->isChecked();
}

// The focus moves as the keyboard would move it, so that its mark shows where it went.
void PrintDlgProc::Focus(int id) {
    if (QWidget* w = controls_.control(id)) w->setFocus(Qt::TabFocusReason);
}

void PrintDlgProc::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        // Context() takes no arguments, so the dialog and its focused control have to be set
        // before it is called.
        program_.help().SetActiveWindow(kDialogId, controls_.idOf(focusWidget()));
        program_.help().Context();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The dialog is worked from the keyboard: whenever it becomes active, its focus is marked,
// also when it opens and after a message box.
void PrintDlgProc::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) ShowFocusMark(this);
}

// QDialog::closeEvent is left out because it goes through reject(), which does nothing here, and
// the window would stay open; OnCommand closes it through done().
void PrintDlgProc::closeEvent(QCloseEvent* e) {
    // The window's close button is the Cancel button.
    e->accept();
    OnCommand(ID_CANCEL);
}

}  // namespace kalmir::gui
