// The Report Type dialog in the running program, printing to a real print service: its
// controls as it opens, the order of its checks, what is written and printed for each
// destination, the warnings when no printer can be offered, and its keys.

#include "files/print_dialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main_window.h"
#include "app/program.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "print_server.h"
#include "temp_folder.h"

using namespace kalmir;
using namespace kalmir::gui;
namespace ui = kalmir::gui::test;
namespace svc = kalmir::test;
using D = PrintDlgProc;

namespace {

constexpr int kLimitMs = 30000;  // keeps a fault from hanging the test, nothing more

// Reads in binary, so the bytes compare exactly with what was printed. A file that does not exist
// or cannot be opened gives an empty string, so a caller sees the missing report as text that is
// not found, not as an error here.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

QCheckBox* Box(D* d, int id) {
    return d->controls().as<QCheckBox>(id);
}
QLineEdit* Entry(D* d, int id) {
    return d->controls().as<QLineEdit>(id);
}

// Sets the report kinds, the destinations and the two fields.
void Choose(D* d, bool breakdown, bool summary, bool file, bool printer, const QString& name = {}) {
    Box(d, D::ID_BREAKDOWN)->setChecked(breakdown);
    Box(d, D::ID_SUMMARY)->setChecked(summary);
    Box(d, D::ID_FILE)->setChecked(file);
    Box(d, D::ID_PRINTER)->setChecked(printer);
    // setText works on a disabled field too, so a name can be typed here while "File" is
    // unchecked; the printer-only rows rely on that. Left out, the name clears whatever the field
    // held.
    Entry(d, D::ID_FILE_NAME)->setText(name);
}

// click() runs the button's handler before it returns, so a caller can look at the dialog's state
// on the next line. On a disabled button it does nothing.
void Press(D* d, int id) {
    d->controls().as<QPushButton>(id)->click();
}

// Asks the dialog for its own focus widget, not the application, so the answer does not depend on
// the window being active. It is 0 when none of the listed controls has the focus.
int FocusedId(D* d) {
    for (const auto& [id, w] : d->controls().all())
        if (w == d->focusWidget()) return id;
    return 0;
}

// The print service as a test needs it.
struct Service {
    // How far the service is set up: Ready has the queue q1 as the server's default, NoDefault has
    // q1 but no default, NoPrinters has a running server without queues, and Stopped has a server
    // that ran and was then ended.
    enum Kind { Ready, NoDefault, NoPrinters, Stopped };
    // Constructing the server points this process at it through the environment, so a test must
    // make its Service before ui::Start, or the program would look for its printer elsewhere.
    svc::PrintServer server;
    svc::CaptureListener listener;
    bool ok = false;
    explicit Service(Kind kind) {
        std::string why;
        // Each step runs only when those before it worked, so `ok` ends true only for a service in
        // the state asked for. Tests check it first, since everything after depends on that state.
        ok = server.problem().empty();
        if (ok && (kind == Ready || kind == NoDefault)) ok = server.AddQueue("q1", listener.port(), &why);
        if (ok && kind == Ready) ok = server.SetServerDefault("q1", &why);
        // The environment still names the socket of the ended server, which is what makes the
        // program report a service it cannot reach instead of one without printers.
        if (ok && kind == Stopped) ok = server.Stop();
        if (!ok) qWarning("print service: %s %s", server.problem().c_str(), why.c_str());
        // File names typed in the dialog are relative to the current folder, as a user's are.
        previous = QDir::currentPath();
        // Reports written under a bare name such as weekly.rep land in the server's folder and go
        // away with it.
        if (ok) QDir::setCurrent(QString::fromStdString(server.folder()));
    }
    // The body runs before the members are destroyed, so the process has left the server's folder
    // by the time PrintServer removes it.
    ~Service() { QDir::setCurrent(previous); }
    // Taken before the folder is changed, and also when the set-up failed, so the destructor has a
    // real folder to go back to in either case.
    QString previous;
};

}  // namespace

class PrintDialogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::PinFont(); }
    void init();

    void opensAsTheProgramLeftIt();
    // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the
    // table, then the test runs once for each row, with init() before each run. Renaming one of
    // the pair means renaming both.
    void okChecksInOrderAndWritesNothing_data();
    void okChecksInOrderAndWritesNothing();
    void printedReportArrivesWholeAsOneJob_data();
    void printedReportArrivesWholeAsOneJob();
    void withoutAPrinterTheDialogSaysWhyAndOffersFilesOnly_data();
    void withoutAPrinterTheDialogSaysWhyAndOffersFilesOnly();
    void reportFileThatCannotBeCreatedIsReportedAndTheDialogStaysOpen();
    void dataFileIsReplacedOnlyWhenTheUserSaysYes_data();
    void dataFileIsReplacedOnlyWhenTheUserSaysYes();
    void serviceStoppedAfterStartUpIsReportedByThePrintingThread();
    void exitWithAServiceThatDoesNotAnswerTellsStandardErrorWhatWasNotPrinted();
    void escapeDoesNotCloseCancelAndTheCloseButtonDo();
    void helpGoesThroughTheProgramsHelp();

private:
    // Starts the program for a Network Node and opens File > Print..., running `handle` on
    // the dialog; a dialog still open afterwards is cancelled.
    void RunDialog(ui::StartedProgram& s, const std::function<void(D*)>& handle);
};

// Runs before each test and each data row. Without a usable print service QSKIP returns from here
// and the test is skipped, not failed.
void PrintDialogTest::init() {
    const std::string why = svc::PrintServerUnavailable();
    if (!why.empty())
        QSKIP(qPrintable(QStringLiteral("no print service for this test: ") + QString::fromStdString(why)));
    // A report left by an earlier row would spoil the checks that the temporary folder is empty
    // and that a given temporary file does or does not exist.
    TempFolder::Instance().RemoveAll();
    // The exit test shortens this wait to one second; setting it again here keeps that from
    // reaching the tests that follow.
    ui::SetPrintWait(print::kServiceWait);
}

// The handler is registered first, because the menu command opens the dialog modally and comes
// back only when it is closed; `handle` runs while it is open. A failed check inside `handle`
// returns from that lambda alone, so the code after RunDialog still runs.
void PrintDialogTest::RunDialog(ui::StartedProgram& s, const std::function<void(D*)>& handle) {
    bool seen = false;
    s.modals.Expect(QStringLiteral("dialog_20000"), [&](QDialog* dialog) {
        seen = true;
        auto* d = qobject_cast<D*>(dialog);
        QVERIFY(d);
        handle(d);
        // Also reached when a check in `handle` failed and returned early. Without it the dialog
        // would stay open and the menu command would not return.
        if (d->isVisible()) Press(d, D::ID_CANCEL);
    });
    s.program->commands().ProcessMenuItem(IDM_PRINT);
    // If the command opened no dialog, none of the checks in `handle` would have run and the test
    // would pass without testing anything.
    QVERIFY(seen);
    QVERIFY(s.modals.unexpected.isEmpty());
}

void PrintDialogTest::opensAsTheProgramLeftIt() {
    Service service(Service::Ready);
    QVERIFY(service.ok);
    auto s = ui::Start(NodeType::NetworkNode);
    QVERIFY(s);
    RunDialog(*s, [](D* d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Report Type"));
        QVERIFY(d->printerInstalled());
        QVERIFY(!Box(d, D::ID_BREAKDOWN)->isChecked());
        QVERIFY(Box(d, D::ID_SUMMARY)->isChecked());
        QVERIFY(!Box(d, D::ID_FILE)->isChecked());
        QVERIFY(Box(d, D::ID_PRINTER)->isChecked());
        QVERIFY(Box(d, D::ID_PRINTER)->isEnabled());
        QVERIFY(!Entry(d, D::ID_FILE_NAME)->isEnabled());
        QVERIFY(!d->controls().control(D::ID_FILE_NAME_LABEL)->isEnabled());
        // The focus starts on the first control of the layout, although it is "Summary" that is
        // checked.
        QCOMPARE(FocusedId(d), int(D::ID_BREAKDOWN));
        QCOMPARE(Entry(d, D::ID_FILE_NAME)->text(), QString());
        QCOMPARE(Entry(d, D::ID_DESCRIPTION)->text(), QString());

        // The limits, and the names a screen reader gives the fields.
        Entry(d, D::ID_DESCRIPTION)->setText(QString(70, QLatin1Char('d')));
        // QLineEdit cuts text set by the program to its maximum length, as it does typed text: 70
        // characters become 60 here, and 40 become 32 in the file name below.
        QCOMPARE(Entry(d, D::ID_DESCRIPTION)->text().size(), 60);
        Entry(d, D::ID_FILE_NAME)->setText(QString(40, QLatin1Char('f')));
        QCOMPARE(Entry(d, D::ID_FILE_NAME)->text().size(), 32);
        QCOMPARE(Entry(d, D::ID_FILE_NAME)->accessibleName(), QStringLiteral("File name:"));
        QCOMPARE(Entry(d, D::ID_DESCRIPTION)->accessibleName(),
                 QStringLiteral("Report description (optional):"));
        QCOMPARE(Entry(d, D::ID_DESCRIPTION)->accessibleDescription(),
                 QStringLiteral("At most 60 characters"));

        // "File" enables its name and back.
        Box(d, D::ID_FILE)->setChecked(true);
        QVERIFY(Entry(d, D::ID_FILE_NAME)->isEnabled());
        QVERIFY(d->controls().control(D::ID_FILE_NAME_LABEL)->isEnabled());

        // Tab goes through every control but the texts, in the order of the layout.
        const int order[] = {D::ID_SUMMARY, D::ID_FILE,   D::ID_FILE_NAME, D::ID_PRINTER,  D::ID_DESCRIPTION,
                             D::ID_OK,      D::ID_CANCEL, D::ID_HELP,      D::ID_BREAKDOWN};
        // The walk starts at "Breakdown" and the list ends with it, so it also proves that the
        // chain closes into a ring. "File" has to be checked at this point: a disabled name field
        // would be passed over, and the third comparison would find "Printer" instead.
        QWidget* w = d->controls().control(D::ID_BREAKDOWN);
        for (int id : order) {
            // Moves on at least once before skipping, so the walk cannot stay on the control it
            // has just compared. The loop below then passes the labels, which take no focus, and
            // whatever is disabled.
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || !w->isEnabled()) w = w->nextInFocusChain();
            QCOMPARE(w, d->controls().control(id));
        }
        Box(d, D::ID_FILE)->setChecked(false);
        QVERIFY(!Entry(d, D::ID_FILE_NAME)->isEnabled());
    });
    QVERIFY(s->boxes.shown.isEmpty());
}

void PrintDialogTest::okChecksInOrderAndWritesNothing_data() {
    QTest::addColumn<bool>("breakdown");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("printer");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("help");
    QTest::addColumn<int>("focus");
    // The form feed would fail the description check. The rows that use it expect a different
    // message, which shows that the description is looked at after the checks those rows are
    // about.
    const QString formFeed = QStringLiteral("Plan\f2");
    // Each row also fails the checks after its own, which must not be made.
    QTest::newRow("no report kind") << false << false << true << false << formFeed
                                    << "Please indicate which type of report you would like to print."
                                    << "Report Type" << 5003 << int(D::ID_SUMMARY);
    QTest::newRow("file without a name")
        << true << false << true << false << formFeed << "Please specify a file name for the report."
        << "File Name" << 5004 << int(D::ID_FILE_NAME);
    QTest::newRow("no destination") << true << true << false << false << formFeed
                                    << "Please indicate where you would like the report to be printed."
                                    << "Report Format" << 5002 << int(D::ID_PRINTER);
    // A form feed would add a page, a line end (pasted text brings them) would break the lines.
    QTest::newRow("control character in the description")
        << true << false << false << true << QStringLiteral("one\ntwo")
        << "The report description holds a control character, U+000A, at character 4.  A report "
           "description takes printable characters only: please remove it."
        << "Report Description" << 5030 << int(D::ID_DESCRIPTION);
}

void PrintDialogTest::okChecksInOrderAndWritesNothing() {
    // QFETCH finds a column by the name of the variable and needs the same type, so a change to a
    // column in the _data slot has to be repeated here.
    QFETCH(bool, breakdown);
    QFETCH(bool, summary);
    QFETCH(bool, file);
    QFETCH(bool, printer);
    QFETCH(QString, description);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, help);
    QFETCH(int, focus);
    Service service(Service::Ready);
    QVERIFY(service.ok);
    auto s = ui::Start(NodeType::NetworkNode);
    QVERIFY(s);
    s->boxes.Expect(MBID_OK);
    RunDialog(*s, [&](D* d) {
        // No name is passed, so the file name field is empty; this is what the row "file without a
        // name" fails on.
        Choose(d, breakdown, summary, file, printer);
        Entry(d, D::ID_DESCRIPTION)->setText(description);
        Press(d, D::ID_OK);
        QVERIFY(d->isVisible());
        QCOMPARE(FocusedId(d), focus);
        // The refused description stays in the field as it was, for the user to correct.
        QCOMPARE(Entry(d, D::ID_DESCRIPTION)->text(), description);
    });
    // One box and no more: a check made after the one that failed would have shown a second.
    QCOMPARE(s->boxes.shown.size(), 1);
    const MessageRequest& box = s->boxes.shown[0];
    // In the description "one\ntwo" the line feed is the fourth character counting from one, which
    // gives "at character 4" in the expected text.
    QCOMPARE(box.text, text);
    QCOMPARE(box.title, title);
    QCOMPARE(box.id, help);
    QCOMPARE(box.style, std::uint32_t(0x6020 | MB_SYSTEMMODAL));
    QVERIFY(box.alarm);
    std::string problem;
    const auto folder = TempFolder::Instance().Path(&problem);
    QVERIFY(folder);
    // This holds because init() emptied the folder, and because RunDialog cancelled the dialog
    // that was still open. Even the temporary report must not be created before all checks have
    // passed.
    QVERIFY(std::filesystem::is_empty(*folder));
    QVERIFY(service.server.Jobs().empty());
}

void PrintDialogTest::printedReportArrivesWholeAsOneJob_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<bool>("breakdown");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<bool>("file");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("job");
    // Printer only: the temporary file of the kind, whatever name was typed.
    QTest::newRow("printer only, breakdown")
        << NodeType::NetworkNode << true << false << false << "Printer only"
        << "$$brk99.dat";
    // The empty description here asks for the opposite of the first row: the report must have no
    // "Report Description:" line.
    QTest::newRow("printer only, summary") << NodeType::MigrationDataHost << false << true << false << ""
                                           << "$$sum99.dat";
    // 40 characters of two bytes each: a description of 40 characters, kept whole.
    QTest::newRow("printer only, both")
        << NodeType::Subarea << true << true << false << QString(40, QChar(0xe9)) << "$$both99.dat";
    // File and printer: the file under the name typed, which is the job's name too.
    QTest::newRow("file and printer, both") << NodeType::InterchangeNode << true << true << true << ""
                                            << "weekly.rep";
}

void PrintDialogTest::printedReportArrivesWholeAsOneJob() {
    QFETCH(NodeType, config);
    QFETCH(bool, breakdown);
    QFETCH(bool, summary);
    QFETCH(bool, file);
    QFETCH(QString, description);
    QFETCH(QString, job);
    Service service(Service::Ready);
    QVERIFY(service.ok);
    auto s = ui::Start(config);
    QVERIFY(s);
    // The spy has to exist before OK is pressed, or a quick signal would be missed. Its arguments
    // are the job's name, the job's number and whether it was printed.
    QSignalSpy done(s->program.get(), &Program::printDone);
    const QString typed = QStringLiteral("weekly.rep");
    RunDialog(*s, [&](D* d) {
        // The name is typed in every row, also where "File" is unchecked, to show that it is then
        // ignored.
        Choose(d, breakdown, summary, file, true, typed);
        Entry(d, D::ID_DESCRIPTION)->setText(description);
        Press(d, D::ID_OK);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(D::ID_OK));
    });
    // wait() looks for a further signal from now on. If the one signal has already come it would
    // run into the limit and fail, so the count is asked first.
    QVERIFY(done.count() == 1 || done.wait(kLimitMs));
    QCOMPARE(done[0][0].toString(), job);
    QVERIFY(done[0][2].toBool());

    std::string problem;
    const auto temporary = TempFolder::Instance().FilePath(job.toStdString(), &problem);
    QVERIFY2(temporary, problem.c_str());
    QCOMPARE(QFile::exists(typed), file);
    // Exactly one of the two places holds the report. With "File" checked, nothing of that name is
    // in the temporary folder; with the printer alone, nothing is written under the typed name.
    QCOMPARE(QFile::exists(QString::fromStdString(*temporary)), !file);
    const std::string written = ReadAll(file ? typed.toStdString() : *temporary);
    // Checks both directions: the line is there when a description was given and missing when it
    // was empty. toStdString gives UTF-8, so the 40 accented characters are 80 bytes; a limit of
    // 60 counted in bytes would cut them and fail here.
    QCOMPARE(written.find("Report Description: " + description.toStdString()) != std::string::npos,
             !description.isEmpty());
    const std::size_t brk = written.find("Storage Breakdown"), sum = written.find("Summary Report");
    QCOMPARE(brk != std::string::npos, breakdown);
    QCOMPARE(sum != std::string::npos, summary);
    // In a report of both kinds the breakdown comes first. With one kind missing its position is
    // npos, so the order is compared only when both were asked for.
    if (breakdown && summary) QVERIFY(brk < sum);

    const std::vector<std::string> arrived = service.listener.WaitFor(1, std::chrono::milliseconds(kLimitMs));
    QCOMPARE(arrived.size(), std::size_t(1));
    // What the printer received equals the file byte for byte, control characters included.
    QVERIFY(arrived[0] == written);
    const auto jobs = service.server.WaitForCompletedJobs(1, std::chrono::milliseconds(kLimitMs));
    QCOMPARE(jobs.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(jobs[0].title), job);
    // The number told by the signal is the one the service gave the job.
    QCOMPARE(done[0][1].toInt(), jobs[0].id);
    QVERIFY(s->boxes.shown.isEmpty());
}

void PrintDialogTest::withoutAPrinterTheDialogSaysWhyAndOffersFilesOnly_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("mentions");
    const QString noPrinter =
        QStringLiteral("No printer installed.  You will only be able to print to a file.");
    // An empty `mentions` means that the warning must be exactly the start text; the other rows
    // give a part that has to appear somewhere after it.
    QTest::newRow("no printers") << int(Service::NoPrinters) << "No Printer Installed" << noPrinter
                                 << QString();
    QTest::newRow("printers without a default")
        << int(Service::NoDefault) << "No Printer Installed" << noPrinter << "lpoptions -d";
    QTest::newRow("no print service") << int(Service::Stopped) << "No Print Service"
                                      << "The print service is not running or cannot be reached ("
                                      << "cups.sock named by CUPS_SERVER";
}

void PrintDialogTest::withoutAPrinterTheDialogSaysWhyAndOffersFilesOnly() {
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, start);
    QFETCH(QString, mentions);
    Service service(static_cast<Service::Kind>(kind));
    QVERIFY(service.ok);
    auto s = ui::Start(NodeType::EndNode);
    QVERIFY(s);
    const QString name = QStringLiteral("only.rep");
    // Answers are queued in the order the boxes come: first the warning, then the refusal of the
    // first OK.
    s->boxes.Expect(MBID_OK);  // the warning
    s->boxes.Expect(MBID_OK);  // where to print
    RunDialog(*s, [&](D* d) {
        QVERIFY(!d->printerInstalled());
        QVERIFY(!Box(d, D::ID_PRINTER)->isEnabled());
        // "Printer" keeps its check mark while disabled, so the dialog must not judge by the mark
        // alone.
        QVERIFY(Box(d, D::ID_PRINTER)->isChecked());
        // "Printer" counts as not checked: with "File" unchecked there is nowhere to print.
        Press(d, D::ID_OK);
        QVERIFY(d->isVisible());
        // With a printer the same message puts the focus on "Printer"; here that box is disabled,
        // so it goes to "File", the one destination the user can still choose.
        QCOMPARE(FocusedId(d), int(D::ID_FILE));
        // Sets "Printer" as well, which works by program on a disabled box. The report must still
        // go to the file alone, and OK must not fail because of it.
        Choose(d, false, true, true, true, name);
        Press(d, D::ID_OK);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(D::ID_OK));
    });
    QCOMPARE(s->boxes.shown.size(), 2);
    const MessageRequest& warning = s->boxes.shown[0];
    QCOMPARE(warning.title, title);
    QVERIFY2(warning.text.startsWith(start), qPrintable(warning.text));
    if (mentions.isEmpty()) {
        QCOMPARE(warning.text, start);
    } else {
        QVERIFY2(warning.text.contains(mentions), qPrintable(warning.text));
    }
    QCOMPARE(warning.id, 0);
    QCOMPARE(warning.style, std::uint32_t(0x4020 | MB_SYSTEMMODAL));
    // The warning belongs to the main window, not to the dialog.
    QCOMPARE(warning.owner, static_cast<QWidget*>(s->program->windows().mainWindow()));
    QCOMPARE(s->boxes.shown[1].title, QStringLiteral("Report Format"));
    QVERIFY(ReadAll(name.toStdString()).find("Summary Report") != std::string::npos);
    // A stopped server cannot be asked for its jobs, so this is checked for the two kinds that
    // still run.
    if (kind != Service::Stopped) {
        QVERIFY(service.server.Jobs().empty());
    }
}

void PrintDialogTest::reportFileThatCannotBeCreatedIsReportedAndTheDialogStaysOpen() {
    Service service(Service::Ready);
    QVERIFY(service.ok);
    auto s = ui::Start(NodeType::Subarea);
    QVERIFY(s);
    QSignalSpy done(s->program.get(), &Program::printDone);
    // The folder in this name does not exist, so creating the file fails with the system's "No
    // such file or directory", which the message has to pass on.
    const QString name = QStringLiteral("no such folder/x.rep");
    s->boxes.Expect(MBID_OK);
    RunDialog(*s, [&](D* d) {
        Choose(d, true, false, true, true, name);
        Press(d, D::ID_OK);
        QVERIFY(d->isVisible());
        QCOMPARE(FocusedId(d), int(D::ID_FILE_NAME));
        // Corrected to the printer only, the report goes out.
        Box(d, D::ID_FILE)->setChecked(false);
        // The bad name is still in the field, but with "File" unchecked it no longer counts and
        // the breakdown goes to its temporary file, hence the job name $$brk99.dat below.
        Press(d, D::ID_OK);
        QVERIFY(!d->isVisible());
    });
    QCOMPARE(s->boxes.shown.size(), 1);
    const QString text = s->boxes.shown[0].text;
    QVERIFY2(text.startsWith(QStringLiteral("The report was not written.")), qPrintable(text));
    QVERIFY2(text.contains(name) && text.contains(QStringLiteral("No such file or directory")),
             qPrintable(text));
    QCOMPARE(s->boxes.shown[0].title, QStringLiteral("Report File"));
    // Requests are printed in posting order, so one from the failed attempt would have come
    // first: there was none.
    QVERIFY(done.count() == 1 || done.wait(kLimitMs));
    const auto jobs = service.server.WaitForCompletedJobs(1, std::chrono::milliseconds(kLimitMs));
    QCOMPARE(jobs.size(), std::size_t(1));
    QCOMPARE(jobs[0].title, std::string("$$brk99.dat"));
    // Counted again after the job has completed, so a second request would have had time to show
    // up.
    QCOMPARE(done.count(), 1);
}

void PrintDialogTest::dataFileIsReplacedOnlyWhenTheUserSaysYes_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<bool>("printer");
    QTest::addColumn<int>("answer");  // 0: no question is expected
    QTest::addColumn<QString>("question");
    // The lengths are given because the data holds zero bytes, at which a plain C string would
    // end: 5 bytes and 64 zeros make 69.
    const QByteArray userData = QByteArray("DATA\x02", 5) + QByteArray(64, '\0');
    const QByteArray capture = "ISTS01I  ZELKO STATUS\nIST097I  DISPLAY ACCEPTED\n";
    const QString isUserData = QStringLiteral(
        "estimate.dat is a user data file (a saved estimate).  Writing the report to it replaces the "
        "estimate.\n\nReplace the file with the report?");
    const QString isCapture = QStringLiteral(
        "estimate.dat is a host data file (a capture of the host's messages).  Writing the report to it "
        "replaces the host data.\n\nReplace the file with the report?");
    QTest::newRow("user data file, No") << userData << false << int(MBID_NO) << isUserData;
    QTest::newRow("host data capture with the printer, No") << capture << true << int(MBID_NO) << isCapture;
    QTest::newRow("user data file, Yes") << userData << false << int(MBID_YES) << isUserData;
    // An earlier report is replaced without a question: the answer 0 means that no box is
    // expected, and the empty question is not compared.
    QTest::newRow("an old report") << QByteArray("\r old report\n\f") << false << 0 << QString();
}

void PrintDialogTest::dataFileIsReplacedOnlyWhenTheUserSaysYes() {
    QFETCH(QByteArray, old);
    QFETCH(bool, printer);
    QFETCH(int, answer);
    QFETCH(QString, question);
    Service service(Service::Ready);
    QVERIFY(service.ok);
    const QString name = QStringLiteral("estimate.dat");
    {
        // Written after the Service has changed the current folder, so the dialog finds it under
        // the same relative name. The block closes the file, and so flushes it, before the program
        // starts.
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    auto s = ui::Start(NodeType::NetworkNode);
    QVERIFY(s);
    QSignalSpy done(s->program.get(), &Program::printDone);
    if (answer != 0) s->boxes.Expect(answer);
    const QString other = QStringLiteral("other.rep");
    RunDialog(*s, [&](D* d) {
        Choose(d, true, false, true, printer, name);
        Press(d, D::ID_OK);
        // "No" alone keeps the dialog open. After "Yes", or with no question at all, the report is
        // written and the dialog closes.
        QCOMPARE(d->isVisible(), answer == MBID_NO);
        if (answer == MBID_NO) {
            QCOMPARE(FocusedId(d), int(D::ID_FILE_NAME));
            // Another name goes out; requests print in posting order, so one from the first
            // attempt would come first.
            Entry(d, D::ID_FILE_NAME)->setText(other);
            Press(d, D::ID_OK);
            QVERIFY(!d->isVisible());
        }
    });
    QCOMPARE(s->boxes.shown.size(), answer != 0 ? 1 : 0);
    // True also for the answer 0, where the old report is replaced without asking.
    const bool replaced = answer != MBID_NO;
    if (answer != 0) {
        const MessageRequest& box = s->boxes.shown[0];
        QCOMPARE(box.text, question);
        QCOMPARE(box.title, QStringLiteral("Replace Data File"));
        QCOMPARE(box.id, 5014);
        // The second button, No, is the default, so pressing Enter without reading keeps the
        // user's data.
        QCOMPARE(box.style,
                 std::uint32_t(MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION | MB_HELP | MB_MOVEABLE));
    }
    const std::string now = ReadAll(name.toStdString());
    if (replaced) {
        QVERIFY(now.find("Storage Breakdown") != std::string::npos);
    } else {
        // After "No" the old file must be unchanged to the last byte, not merely free of report
        // text; the report is in the other file.
        QVERIFY(now == old.toStdString());
        QVERIFY(ReadAll(other.toStdString()).find("Storage Breakdown") != std::string::npos);
    }
    // The one row that prints answers "No", so the job carries the second name. A row that prints
    // after "Yes" would need a different name expected here.
    if (printer) {
        QVERIFY(done.count() == 1 || done.wait(kLimitMs));
        QCOMPARE(done[0][0].toString(), other);
        const auto jobs = service.server.WaitForCompletedJobs(1, std::chrono::milliseconds(kLimitMs));
        QCOMPARE(jobs.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(jobs[0].title), other);
    }
}

void PrintDialogTest::serviceStoppedAfterStartUpIsReportedByThePrintingThread() {
    Service service(Service::Ready);
    QVERIFY(service.ok);
    auto s = ui::Start(NodeType::NetworkNode);
    QVERIFY(s);
    QSignalSpy done(s->program.get(), &Program::printDone);
    s->boxes.Expect(MBID_OK);
    RunDialog(*s, [&](D* d) {
        QVERIFY(d->printerInstalled());
        // Stopped only after the dialog has opened with its printer found, so the dialog has no
        // reason to refuse. OK posts the request and closes it, and the failure comes later, from
        // the printing thread.
        QVERIFY(service.server.Stop());
        Press(d, D::ID_OK);
        QVERIFY(!d->isVisible());
    });
    QVERIFY(done.count() == 1 || done.wait(kLimitMs));
    QVERIFY(!done[0][2].toBool());
    // Read after printDone has come, so the error box must have been shown by then.
    QCOMPARE(s->boxes.shown.size(), 1);
    const MessageRequest& box = s->boxes.shown[0];
    QVERIFY2(box.text.startsWith(QStringLiteral("Printer Error!\n\n")), qPrintable(box.text));
    QCOMPARE(box.title, QStringLiteral("Error:"));
    // The refusals of the dialog's own checks add MB_SYSTEMMODAL to this value; the printing error
    // does not.
    QCOMPARE(box.style, std::uint32_t(0x6020));
    QVERIFY(box.alarm);
}

// What the program writes on standard error while it lives.
class StandardErrorCapture {
public:
    // Redirects the file descriptor itself, so output is caught whether it goes through stdio or
    // straight to the descriptor. The flush first sends text that is already buffered to the old
    // target, not into the file. If the file cannot be opened, standard error stays as it was.
    explicit StandardErrorCapture(const std::string& path) : path_(path) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::dup2(fd, STDERR_FILENO);
            ::close(fd);
        }
    }
    ~StandardErrorCapture() { Stop(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    // Can be called more than once: after the first call saved_ is -1, so the destructor's call
    // restores nothing and just reads the file again.
    QString Stop() {
        if (saved_ >= 0) {
            // Text still in the buffer belongs to the capture, so it is flushed before the old
            // descriptor is put back.
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        return QString::fromStdString(ReadAll(path_));
    }

private:
    std::string path_;
    int saved_ = -1;
};

// At the exit, with a print service that stopped answering and three requests waiting, the
// program waits for the service once; its windows are gone by then, so standard error says
// what became of each request.
void PrintDialogTest::exitWithAServiceThatDoesNotAnswerTellsStandardErrorWhatWasNotPrinted() {
    Service service(Service::Ready);
    QVERIFY(service.ok);
    // Set before the program starts, so that the whole run uses the short wait, and the exit is
    // held up for about one second.
    ui::SetPrintWait(std::chrono::seconds(1));
    auto s = ui::Start(NodeType::NetworkNode);
    QVERIFY(s);
    Program& p = *s->program;
    // The printer must have been found before the service is paused; otherwise the lookup itself
    // would go unanswered and the requests would have no printer to be posted to.
    QCOMPARE(p.SettledPrinter().state, print::PrinterStatus::State::Ready);
    const std::string report = service.server.folder() + "/report";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the first request is posted.
    std::ofstream(report, std::ios::binary) << "\rstill\n\f";
    // Paused before the first request, so that none of the three can be printed.
    service.server.Pause(true);
    for (const char* job : {"first", "second", "third"}) QVERIFY(p.printer().PMGPrintFile(report, job));
    // Made after `service`, and therefore destroyed before it, while the folder that holds the
    // captured file still exists.
    StandardErrorCapture err(service.server.folder() + "/stderr");
    s->boxes.Expect(MBID_YES);
    p.windows().mainWindow()->close();
    const QString text = err.Stop();
    // The server goes on before the results are compared, so a failed comparison does not leave it
    // paused.
    service.server.Pause(false);
    QCOMPARE(s->exits, 1);
    // The first request is the one the service was asked about and left unanswered, so its message
    // gives only the reason. The other two were refused without asking again, and each is named.
    const QString lines[] = {
        QStringLiteral("kalmir: Printer Error!\n\nq1: the print service did not answer in time\n"),
        QStringLiteral("kalmir: Printer Error!\n\nq1: second was not printed: the print service did not "
                       "answer in time\n"),
        QStringLiteral("kalmir: Printer Error!\n\nq1: third was not printed: the print service did not "
                       "answer in time\n"),
    };
    // Each search begins where the last line was found, so the messages must come in posting
    // order. Other output between them is allowed.
    qsizetype at = 0;
    for (const QString& line : lines) {
        at = text.indexOf(line, at);
        QVERIFY2(at >= 0,
                 qPrintable(QStringLiteral("missing, in order: ") + line + QStringLiteral("\nin: ") + text));
    }
}

void PrintDialogTest::escapeDoesNotCloseCancelAndTheCloseButtonDo() {
    Service service(Service::Ready);
    QVERIFY(service.ok);
    auto s = ui::Start(NodeType::NetworkNode);
    QVERIFY(s);
    RunDialog(*s, [](D* d) {
        // A QDialog normally closes on Escape; this one must stay open.
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(d->isVisible());
        Press(d, D::ID_CANCEL);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), D::kCancelResult);
    });
    // Opens the dialog a second time, since the first was closed by "Cancel". The window's close
    // button has to end with the same result.
    RunDialog(*s, [](D* d) {
        d->close();
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), D::kCancelResult);
    });
    QVERIFY(s->boxes.shown.isEmpty());
}

void PrintDialogTest::helpGoesThroughTheProgramsHelp() {
    Service service(Service::Ready);
    QVERIFY(service.ok);
    auto s = ui::Start(NodeType::NetworkNode);
    QVERIFY(s);
    HelpRouter& help = s->program->help();
    RunDialog(*s, [&](D* d) {
        for (int id : {int(D::ID_BREAKDOWN), int(D::ID_DESCRIPTION)}) {
            d->controls().control(id)->setFocus();
            // Forgets the previous request, so a key press that asks for nothing cannot pass on
            // the answer of the control before.
            help.ClearLast();
            QTest::keyClick(d->controls().control(id), Qt::Key_F1);
            QVERIFY(help.last());
            // F1 asks for the help of the control that has the focus, given by the dialog's number
            // and the control's.
            QCOMPARE(*help.last(), (HelpRequest{HelpRequest::Kind::Context, D::kDialogId, id}));
        }
        Press(d, D::ID_HELP);
        // The last F1 request may still be stored here, but it is of the kind Context and would
        // not compare equal, so this proves that the button made a request of its own.
        QCOMPARE(*help.last(), (HelpRequest{HelpRequest::Kind::Panel, D::kDialogId, D::kDialogId}));
        QVERIFY(d->isVisible());
    });
}

// Creates the application object and runs the slots. The moc file is included below because a
// Q_OBJECT class defined in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(PrintDialogTest)
#include "print_dialog_test.moc"
