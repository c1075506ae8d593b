// File > Export PDF...: the dialog, the replace question, the written PDF and a failure; the
// dialog closes only once the PDF is written.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "app/menus.h"
#include "config_texts.h"
#include "files/export_pdf_dialog.h"
#include "gui_fixture.h"
#include "pdf_check.h"
#include "reports.h"
#include "user_data_file.h"

using namespace kalmir;
using namespace kalmir::gui;

namespace {

// What the test fills into the dialog before it presses Export.
struct Answer {
    // Brace lists in the tests fill these members by position: breakdown, summary, description,
    // file. So {true, false, {}, path} ticks the breakdown alone and leaves the description empty.
    // Swapping two members of the same type would still compile and quietly change what the tests
    // enter.
    bool breakdown = false, summary = false;
    QString description, file;
};

// Sets all four controls, so nothing from an earlier call or from the dialog's own defaults is
// left over. The object names must match the dialog's, because findChild returns null for a name
// it does not find.
void Fill(QDialog* d, const Answer& a) {
    d->findChild<QCheckBox*>(QStringLiteral("check_breakdown"))->setChecked(a.breakdown);
    d->findChild<QCheckBox*>(QStringLiteral("check_summary"))->setChecked(a.summary);
    d->findChild<QLineEdit*>(QStringLiteral("edit_description"))->setText(a.description);
    d->findChild<QLineEdit*>(QStringLiteral("edit_file"))->setText(a.file);
}

// Export pressed from the keyboard: the focus on the button first.
void PressExport(QDialog* d) {
    auto* button = d->findChild<QPushButton*>(QStringLiteral("button_export"));
    // With the focus moved to the button, StaysAsFilled can later tell that the dialog itself put
    // it back on a field. Setting text alone does not move the focus, so without this step the
    // check could pass by chance.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
}

// The dialog still open, everything as `a` filled it in, and the focus on the file name.
bool StaysAsFilled(QDialog* d, const Answer& a) {
    // focusWidget() on the dialog gives the child that holds the focus within that window, so the
    // check does not depend on the window being the active one.
    auto* file = d->findChild<QLineEdit*>(QStringLiteral("edit_file"));
    return d->isVisible() &&
           d->findChild<QCheckBox*>(QStringLiteral("check_breakdown"))->isChecked() == a.breakdown &&
           d->findChild<QCheckBox*>(QStringLiteral("check_summary"))->isChecked() == a.summary &&
           d->findChild<QLineEdit*>(QStringLiteral("edit_description"))->text() == a.description &&
           file->text() == a.file && d->focusWidget() == file;
}

// A file that cannot be opened reads as empty, so a later test for the "%PDF-" header fails on it
// like on any other wrong content.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The tests share one temporary folder but start a program of their own. File names therefore must
// not clash between tests or rows: a file left by another row would bring up the replace question
// and upset the count of message boxes.
class ExportPdfTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        gui::test::PinFont();
        // The report text is built twice, once by the export and once by the test for comparison.
        // A fixed time keeps the two from differing when the clock moves on between them.
        qputenv("SOURCE_DATE_EPOCH", "818082420");
        // Programs started from here on inherit the C locale, so output that the tests compare
        // word for word is not translated.
        qputenv("LC_ALL", "C");
        // A failed check in initTestCase makes Qt Test skip the test functions, so none of them
        // goes on without a folder to write to.
        QVERIFY(dir_.isValid());
    }

    void itemFollowsPrintInTheFileMenu();
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name once for
    // each row it added. The two names must stay in step, or the test runs without its rows.
    void exportWritesTheReportTextAsPdf_data();
    void exportWritesTheReportTextAsPdf();
    void exportWaitsForAKindAndAFile();
    void browseFillsTheFileName();
    void anExistingFileIsReplacedOnlyWhenTheUserAgrees_data();
    void anExistingFileIsReplacedOnlyWhenTheUserAgrees();
    void aFailureNamesTheFileAndKeepsTheDialog();
    void aControlCharacterInTheDescriptionIsRefused_data();
    void aControlCharacterInTheDescriptionIsRefused();

private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Deletes the folder and what the tests wrote in it when the test object is destroyed.
    QTemporaryDir dir_;
};

void ExportPdfTest::itemFollowsPrintInTheFileMenu() {
    auto s = gui::test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    QAction* print = s->program->windows().menus(Frame::Main)->item(10015);
    QAction* pdf = s->program->windows().menus(Frame::Main)->item(IDM_EXPORT_PDF);
    QVERIFY(pdf);
    QCOMPARE(pdf->objectName(), QStringLiteral("menu_10016"));
    QCOMPARE(pdf->text(), QStringLiteral("&Export PDF..."));
    QVERIFY(pdf->isEnabled());
    auto* file = s->program->windows().mainWindow()->findChild<QMenu*>(QStringLiteral("menu_10010"));
    QVERIFY(file);
    const QList<QAction*> items = file->actions();
    const qsizetype at = items.indexOf(print);
    // indexOf gives -1 when the item is not in this menu. Without this check, at + 1 would be 0
    // and the first item of the menu would be compared instead.
    QVERIFY(at >= 0);
    // value() returns a null pointer past the end of the list, so the comparison fails cleanly if
    // the Print item is the last one.
    QCOMPARE(items.value(at + 1), pdf);
}

// The rows cover both kinds together and each kind alone. An empty description makes the PDF title
// name the chosen kinds; a given description becomes the title itself.
void ExportPdfTest::exportWritesTheReportTextAsPdf_data() {
    QTest::addColumn<NodeType>("config");
    QTest::addColumn<bool>("breakdown");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("title");
    QTest::newRow("network node, both")
        << NodeType::NetworkNode << true << true << QString() << "Storage Breakdown and Summary Report";
    QTest::newRow("subarea, summary") << NodeType::Subarea << false << true << "Subarea plan"
                                      << "Subarea plan";
    QTest::newRow("end node, breakdown")
        << NodeType::EndNode << true << false << QString() << "Storage Breakdown";
    // A description holds 60 characters, whatever their bytes: 60 of two bytes each stay whole.
    QTest::newRow("description of 60 two-byte characters")
        << NodeType::InterchangeNode << false << true << QString(60, QChar(0xe9)) << QString(60, QChar(0xe9));
}

void ExportPdfTest::exportWritesTheReportTextAsPdf() {
    QFETCH(NodeType, config);
    QFETCH(bool, breakdown);
    QFETCH(bool, summary);
    QFETCH(QString, description);
    QFETCH(QString, title);
    auto s = gui::test::Start(config);
    QVERIFY(s);
    // The row's name in the file name gives each row a fresh file, so no replace question appears
    // and the check for no message boxes holds.
    const QString file = Path(QStringLiteral("export-%1.pdf").arg(QTest::currentDataTag()));
    // The handler has to be queued before the menu item is triggered, since it runs while the
    // dialog is open inside trigger(). It may capture locals by reference because they outlive
    // that call.
    s->modals.Expect(QStringLiteral("export_pdf"), [&](QDialog* d) {
        Fill(d, {breakdown, summary, description, file});
        gui::test::Click(d, QStringLiteral("button_export"));
    });
    s->program->windows().menus(Frame::Main)->item(IDM_EXPORT_PDF)->trigger();
    QVERIFY(s->modals.allSeen());
    QVERIFY(s->modals.unexpected.isEmpty());
    QVERIFY2(s->boxes.shown.isEmpty(), qPrintable(s->boxes.unexpected.join(QLatin1Char('\n'))));

    // The kinds are bits that combine: both boxes ticked give REPORT_BREAKDOWN | REPORT_SUMMARY,
    // and an unticked box adds 0.
    const std::uint16_t kind = (breakdown ? REPORT_BREAKDOWN : 0) | (summary ? REPORT_SUMMARY : 0);
    // Building the expected text works on a copy, so it cannot alter the program's own estimate.
    Estimate copy = s->program->estimate();
    // With no description, the title column holds the default title, which the user did not enter.
    // The report text must then be built from an empty description, not from that title.
    const QString written = description.isEmpty() ? QString() : title;  // the description as it fits
    const auto expected =
        kalmir::test::ReportTextPages(ReportText(copy, kind, written.toStdString(), *ReportTimeNow()));
    QCOMPARE(kalmir::test::PdfInfo(PDFINFO, file.toStdString(), "Pages"), std::to_string(expected.size()));
    QCOMPARE(kalmir::test::PdfInfo(PDFINFO, file.toStdString(), "Title"), title.toStdString());
    // A4 is 210 by 297 mm. At 72 points to 25.4 mm that is 595.28 by 841.89 points, shown rounded
    // as 595 x 842.
    QCOMPARE(kalmir::test::PdfInfo(PDFINFO, file.toStdString(), "Page size"),
             std::string("595 x 842 pts (A4)"));
    QVERIFY(kalmir::test::PdfTextPages(PDFTOTEXT, file.toStdString()) == expected);
}

void ExportPdfTest::exportWaitsForAKindAndAFile() {
    auto s = gui::test::Start(NodeType::InterchangeNode);
    QVERIFY(s);
    QList<bool> enabled;
    s->modals.Expect(QStringLiteral("export_pdf"), [&](QDialog* d) {
        auto* button = d->findChild<QPushButton*>(QStringLiteral("button_export"));
        enabled.append(button->isEnabled());  // summary checked, no file yet
        Fill(d, {false, false, {}, Path(QStringLiteral("never.pdf"))});
        enabled.append(button->isEnabled());  // a file, no kind
        Fill(d, {true, false, {}, QStringLiteral("   ")});
        enabled.append(button->isEnabled());  // a kind, only blanks for the file
        // Both conditions hold for the first time here, a ticked kind and a file name that is not
        // blank, so the fourth sample is the one that must be true.
        Fill(d, {true, false, {}, Path(QStringLiteral("never.pdf"))});
        enabled.append(button->isEnabled());
        gui::test::Click(d, QStringLiteral("button_cancel"));
    });
    s->program->windows().menus(Frame::Main)->item(IDM_EXPORT_PDF)->trigger();
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    QCOMPARE(enabled, (QList<bool>{false, false, false, true}));
    // No other test uses this name, so its absence shows that enabling the button and then
    // cancelling writes nothing.
    QVERIFY(!QFile::exists(Path(QStringLiteral("never.pdf"))));
    QVERIFY(s->boxes.shown.isEmpty());
}

void ExportPdfTest::browseFillsTheFileName() {
    auto s = gui::test::Start(NodeType::MigrationDataHost);
    QVERIFY(s);
    QString chosen;
    s->modals.Expect(QStringLiteral("export_pdf"), [&](QDialog* d) {
        // The click opens the file chooser on top of this dialog and returns once the chooser has
        // closed. The handler queued second below runs in between, so the file field can be read
        // on the next line.
        gui::test::Click(d, QStringLiteral("button_browse"));
        chosen = d->findChild<QLineEdit*>(QStringLiteral("edit_file"))->text();
        gui::test::Click(d, QStringLiteral("button_cancel"));
    });
    s->modals.Expect(QStringLiteral("export_pdf_chooser"), [&](QDialog* d) {
        auto* chooser = qobject_cast<QFileDialog*>(d);
        // Inside the lambda, QVERIFY and QCOMPARE return from the lambda alone. The test function
        // carries on after trigger() with the failure already recorded.
        QVERIFY(chooser);
        QCOMPARE(chooser->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Export PDF"));
        chooser->setDirectory(dir_.path());
        chooser->selectFile(QStringLiteral("chosen"));
        // QFileDialog::accept is protected, while QDialog::accept is public and virtual. Calling
        // through the base pointer compiles and still reaches the file dialog's version.
        d->accept();  // the file dialog's own accept, through its base
    });
    s->program->windows().menus(Frame::Main)->item(IDM_EXPORT_PDF)->trigger();
    QVERIFY(s->modals.allSeen());
    QCOMPARE(chosen, Path(QStringLiteral("chosen.pdf")));  // the suffix is added
}

namespace {

// What stands where the PDF is to go.
enum OldFile { kOldReport, kUserDataFile, kCapture };

}  // namespace

// Two questions are covered. An ordinary file gets 5021 with OK and Cancel; the two kinds of data
// file share 5014 with Yes and No and differ in the wording alone. That is why the keeping and the
// replacing answer are columns.
void ExportPdfTest::anExistingFileIsReplacedOnlyWhenTheUserAgrees_data() {
    QTest::addColumn<int>("old");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("keep");  // the answers that keep the file and that replace it
    QTest::addColumn<int>("replace");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("question");  // after the file's name
    QTest::addColumn<std::uint32_t>("buttons");
    QTest::newRow("an older report") << int(kOldReport) << "old.pdf" << int(MBID_CANCEL) << int(MBID_OK)
                                     << "Replace File" << 5021
                                     << " already exists.  Do you want to replace it?"
                                     << std::uint32_t(MB_OKCANCEL | MB_HELP);
    // A saved estimate or a host data capture is asked about as Report Type asks, No the default.
    QTest::newRow("a user data file")
        << int(kUserDataFile) << "estimate.dat" << int(MBID_NO) << int(MBID_YES) << "Replace Data File"
        << 5014
        << " is a user data file (a saved estimate).  Writing the report to it replaces the estimate.\n\n"
           "Replace the file with the report?"
        << std::uint32_t(MB_YESNO | MB_DEFBUTTON2 | MB_HELP);
    QTest::newRow("a host data capture")
        << int(kCapture) << "capture.txt" << int(MBID_NO) << int(MBID_YES) << "Replace Data File" << 5014
        << " is a host data file (a capture of the host's messages).  Writing the report to it replaces the "
           "host data.\n\nReplace the file with the report?"
        << std::uint32_t(MB_YESNO | MB_DEFBUTTON2 | MB_HELP);
}

// The first answer keeps the file and the dialog as filled in, the second replaces the file.
void ExportPdfTest::anExistingFileIsReplacedOnlyWhenTheUserAgrees() {
    QFETCH(int, old);
    QFETCH(QString, name);
    QFETCH(int, keep);
    QFETCH(int, replace);
    QFETCH(QString, title);
    QFETCH(int, id);
    QFETCH(QString, question);
    QFETCH(std::uint32_t, buttons);
    auto s = gui::test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    const QString file = Path(name);
    if (old == kUserDataFile) {
        QVERIFY(WriteUserDataFile(file.toStdString(), s->program->estimate()));
    } else {
        // The block around f matters: its destructor closes the file and flushes the buffered
        // text, so the ReadAll after the block sees the complete content.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The capture text must be something the program takes for host data; otherwise this row
        // would get the question for an ordinary file.
        f.write(old == kCapture ? "ISTS01I\nIST097I DISPLAY\nIST350I DISPLAY TYPE\nIST1345I\nIST1227I 48 7\n"
                                : "an older report");
    }
    const QByteArray before = ReadAll(file);
    const Answer answer{true, false, QStringLiteral("Kept plan"), file};
    bool keptOpen = false;
    bool keptFile = false;
    // -1 is neither QDialog::Rejected (0) nor QDialog::Accepted (1). Together with the two false
    // flags it makes the test fail if the handler never gets to set them.
    int result = -1;
    s->modals.Expect(QStringLiteral("export_pdf"), [&](QDialog* d) {
        Fill(d, answer);
        // The answer is queued before the key press because the question opens and is answered
        // within that press.
        s->boxes.Expect(keep);
        PressExport(d);
        keptOpen = StaysAsFilled(d, answer);
        keptFile = ReadAll(file) == before;
        s->boxes.Expect(replace);
        gui::test::Click(d, QStringLiteral("button_export"));
        // result() means something once the dialog has closed, so a dialog still open is reported
        // as -1.
        result = d->isVisible() ? -1 : d->result();
        if (d->isVisible()) d->reject();  // the test goes on to say what went wrong
    });
    s->program->windows().menus(Frame::Main)->item(IDM_EXPORT_PDF)->trigger();
    QVERIFY(s->modals.allSeen());
    QVERIFY(keptOpen);
    QVERIFY(keptFile);
    QCOMPARE(result, int(QDialog::Accepted));
    // Two boxes for two presses: keeping the file the first time is not remembered, and the second
    // export asks again.
    QCOMPARE(s->boxes.shown.size(), 2);
    for (const MessageRequest& box : s->boxes.shown) {
        QCOMPARE(box.title, title);
        QCOMPARE(box.id, id);
        QCOMPARE(box.text, file + question);
        // The mask picks out the button set, the default button and the Help flag. Other style
        // bits, such as an icon, may change without failing the test.
        QCOMPARE(box.style & (MB_BUTTONS | MB_DEFBUTTONS | MB_HELP), buttons);
    }
    QVERIFY(ReadAll(file).startsWith("%PDF-"));
    QCOMPARE(kalmir::test::PdfInfo(PDFINFO, file.toStdString(), "Title"), std::string("Kept plan"));
}

void ExportPdfTest::aFailureNamesTheFileAndKeepsTheDialog() {
    auto s = gui::test::Start(NodeType::EndNode);
    QVERIFY(s);
    // The parent folders do not exist, so creating the file fails with the system reason that the
    // message text ends in.
    const QString bad = Path(QStringLiteral("no/such/folder/report.pdf"));
    const QString good = Path(QStringLiteral("report.pdf"));
    const Answer answer{true, true, QStringLiteral("Second try"), bad};
    bool keptOpen = false;
    int result = -1;
    s->modals.Expect(QStringLiteral("export_pdf"), [&](QDialog* d) {
        Fill(d, answer);
        s->boxes.Expect(MBID_OK);
        PressExport(d);
        keptOpen = StaysAsFilled(d, answer);
        // The user mends the name and exports again.
        d->findChild<QLineEdit*>(QStringLiteral("edit_file"))->setText(good);
        gui::test::Click(d, QStringLiteral("button_export"));
        result = d->isVisible() ? -1 : d->result();
    });
    s->program->windows().menus(Frame::Main)->item(IDM_EXPORT_PDF)->trigger();
    QVERIFY(s->modals.allSeen());
    // The second export must add no box. That relies on report.pdf not being there beforehand,
    // since an existing file would raise the replace question.
    QCOMPARE(s->boxes.shown.size(), 1);
    QCOMPARE(s->boxes.shown.constFirst().title, QStringLiteral("Export PDF Error"));
    QCOMPARE(s->boxes.shown.constFirst().id, 5022);
    QCOMPARE(s->boxes.shown.constFirst().text,
             bad + QStringLiteral(": cannot be created: No such file or directory"));
    QVERIFY(!QFile::exists(bad));
    QVERIFY(keptOpen);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(kalmir::test::PdfInfo(PDFINFO, good.toStdString(), "Title"), std::string("Second try"));
}

// Positions in the message count from 1: "Plan" fills characters 1 to 4, so the form feed after it
// is at 5, and the line end after "one" is at 4.
void ExportPdfTest::aControlCharacterInTheDescriptionIsRefused_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    const QString tail =
        QStringLiteral(".  A report description takes printable characters only: please remove it.");
    // A form feed would add a page, a line end would break the lines (as pasted text brings
    // them); NEL is a control character too.
    QTest::newRow("form feed") << QStringLiteral("Plan\f2")
                               << "The report description holds a control character, U+000C, at character 5" +
                                      tail;
    QTest::newRow("pasted line end")
        << QStringLiteral("one\ntwo")
        << "The report description holds a control character, U+000A, at character 4" + tail;
    // The accent takes two bytes in UTF-8, so a count of bytes would say 3 where the message must
    // say 2. U+0085 also lies above the ASCII range, so a test for codes below U+0020 would miss
    // it.
    QTest::newRow("NEL after an accent")
        << QString(QChar(0xe9)) + QChar(0x85)
        << "The report description holds a control character, U+0085, at character 2" + tail;
}

void ExportPdfTest::aControlCharacterInTheDescriptionIsRefused() {
    QFETCH(QString, description);
    QFETCH(QString, text);
    auto s = gui::test::Start(NodeType::NetworkNode);
    QVERIFY(s);
    const QString file = Path(QStringLiteral("described-%1.pdf").arg(QTest::currentDataTag()));
    bool refused = false;
    int result = -1;
    s->modals.Expect(QStringLiteral("export_pdf"), [&](QDialog* d) {
        Fill(d, {true, false, description, file});
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("edit_description"));
        // Makes sure the field did not strip or replace the character on the way in; if it had,
        // the export below would have nothing to refuse.
        QCOMPARE(edit->text(), description);  // the field takes it as it came
        s->boxes.Expect(MBID_OK);
        PressExport(d);
        // StaysAsFilled does not fit here because it wants the focus on the file name, while this
        // refusal must put it on the description. The file must not exist either, so the refusal
        // has to come before anything is written.
        refused =
            d->isVisible() && edit->text() == description && d->focusWidget() == edit && !QFile::exists(file);
        // Correcting the text in the same dialog and exporting again shows that a refusal leaves
        // the dialog usable.
        edit->setText(QStringLiteral("Plan 2"));
        gui::test::Click(d, QStringLiteral("button_export"));
        result = d->isVisible() ? -1 : d->result();
    });
    s->program->windows().menus(Frame::Main)->item(IDM_EXPORT_PDF)->trigger();
    QVERIFY(s->modals.allSeen());
    QVERIFY(refused);
    QCOMPARE(s->boxes.shown.size(), 1);
    const MessageRequest& box = s->boxes.shown.constFirst();
    QCOMPARE(box.title, QStringLiteral("Report Description"));
    QCOMPARE(box.id, 5030);
    QCOMPARE(box.text, text);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(kalmir::test::PdfInfo(PDFINFO, file.toStdString(), "Title"), std::string("Plan 2"));
}

// Supplies main() with the application object that widgets need. As the Q_OBJECT class is defined
// in a .cpp file, its moc output has to be included after it.
QTEST_MAIN(ExportPdfTest)
#include "export_pdf_test.moc"
