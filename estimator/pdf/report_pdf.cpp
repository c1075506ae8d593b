/*
 * Turns report text into PDF bytes and writes them to disk. ReportPages replays the text's control
 * characters on a column cursor to get pages of finished lines. RenderReportPdf picks one font
 * size for the whole report from its longest page and widest line, then draws those pages into a
 * memory buffer. WriteReportPdf hands the finished bytes to the atomic file writer, with empty
 * bytes standing for a failed rendering. Fonts need a Qt GUI application, so a program without one
 * keeps a PdfApplication alive while it renders.
 */
#include "report_pdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "creation_date.h"
#include "format.h"
#include "gui_texts.h"
#include "pdf_texts.h"
#include "reports.h"

namespace kalmir {
namespace {

constexpr double kLargestPoints = 10.0;
constexpr double kSmallestPoints = 6.0;
constexpr double kMarginMillimetres = 15.0;
// Dots per inch, so layout is in units of 1/1200 inch: 10 points is about 167 units.
constexpr int kResolution = 1200;
constexpr int kTabColumns = 8;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The column may lie inside the line, at its end or beyond it, since tabs and carriage returns
// move only the cursor. A gap is padded with blanks first. After "abc" and a carriage return, "X"
// gives "Xbc".
void Overprint(QString& line, qsizetype column, QChar c) {
    if (column < line.size()) {
        if (c != QLatin1Char(' ')) line[column] = c;
        return;
    }
    if (column > line.size()) line.append(QString(column - line.size(), QLatin1Char(' ')));
    line.append(c);
}

void EndLine(ReportPage& page, QString& line) {
    while (!line.isEmpty() && line.back() == QLatin1Char(' ')) line.chop(1);
    page.append(line);
    line.clear();
}

// Appends the page even when nothing is left on it, so a form feed on its own still yields a blank
// sheet.
void EndPage(QList<ReportPage>& pages, ReportPage& page) {
    while (!page.isEmpty() && page.back().isEmpty()) page.removeLast();
    pages.append(page);
    page.clear();
}

// Measuring and drawing both take their font from here, so the measured widths hold for the drawn
// text. The style hint steers Qt to another typewriter face when the named family is missing.
QFont ReportFont(double points) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setKerning(false);
    font.setPointSizeF(points);
    return font;
}

}  // namespace

QList<ReportPage> ReportPages(std::string_view text) {
    QList<ReportPage> pages;
    ReportPage page;
    QString line;
    // Kept apart from line.size(), because a carriage return moves the cursor back without
    // shortening the line.
    qsizetype column = 0;
    for (QChar c : FromUtf8(text)) {
        switch (c.unicode()) {
            case '\f':
                if (!line.isEmpty()) EndLine(page, line);
                EndPage(pages, page);
                column = 0;
                break;
            case '\n':
                EndLine(page, line);
                column = 0;
                break;
            case '\r': column = 0; break;
            // Columns count from 0: a tab at column 3 goes to 8, one at column 8 to 16. The blanks
            // are filled in only when a later character prints.
            case '\t': column = (column / kTabColumns + 1) * kTabColumns; break;
            default:
                if (c.unicode() < 0x20 || c.unicode() == 0x7f) break;
                Overprint(line, column++, c);
                break;
        }
    }
    if (!line.isEmpty()) EndLine(page, line);
    while (!page.isEmpty() && page.back().isEmpty()) page.removeLast();
    // Unlike a page ended by a form feed, an empty remainder is dropped, so a report that ends in
    // a form feed gets no extra sheet.
    if (!page.isEmpty()) pages.append(page);
    return pages;
}

std::string ReportPdfTitle(std::uint16_t filetype, std::string_view description) {
    description = ReportDescription(description);
    if (!description.empty()) return std::string(description);
    if (filetype >= REPORT_BREAKDOWN && filetype <= REPORT_BOTH)
        return std::string(pdf_text::kKindTitles[filetype - 1u]);
    return {};
}

ReportPdf RenderReportPdf(std::string_view text, std::string_view title, PaperSize paper) {
    ReportPdf result;
    const QList<ReportPage> pages = ReportPages(text);

    QBuffer buffer(&result.bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kResolution);
    writer.setTitle(FromUtf8(title));
    writer.setCreator(FromUtf8(gui_text::kAppName));
    writer.setPageLayout(QPageLayout(
        QPageSize(paper == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) {
        result.bytes.clear();
        return result;
    }
    const QRectF area = painter.viewport();  // the printable area, in device pixels

    // Starting at 1 keeps the divisions below defined for a report without pages or with only
    // empty lines.
    qsizetype longestPage = 1, widestLine = 1;
    for (const ReportPage& p : pages) {
        longestPage = std::max(longestPage, p.size());
        for (const QString& l : p) widestLine = std::max(widestLine, l.size());
    }
    // Font metrics scale with the size: measure once at the largest size.
    const QFontMetricsF reference(ReportFont(kLargestPoints), &writer);
    double points = std::min(
        {kLargestPoints, kLargestPoints * area.height() / (double(longestPage) * reference.lineSpacing()),
         kLargestPoints * area.width() /
             (double(widestLine) * reference.horizontalAdvance(QLatin1Char('M')))});
    // Rounds down to a tenth of a point, since rounding up could push the last line off the sheet.
    // If 60 lines fit at 10 points and the longest page has 66, 9.09 becomes 9.0.
    points = std::max(kSmallestPoints, std::floor(points * 10.0) / 10.0);
    const QFont font = ReportFont(points);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &writer);
    const double lineHeight = metrics.lineSpacing();
    const int linesPerSheet = std::max(1, int(area.height() / lineHeight));

    bool firstSheet = true;
    // The painter opens the first sheet itself, so newPage is called only from the second one on;
    // otherwise the document would start with a blank sheet.
    auto newSheet = [&] {
        if (!firstSheet) writer.newPage();
        firstSheet = false;
        ++result.pages;
    };
    for (const ReportPage& p : pages) {
        newSheet();
        int row = 0;
        for (const QString& l : p) {
            // Tested before drawing, so a page that exactly fills the sheet doesn't open another
            // one.
            if (row == linesPerSheet) {
                newSheet();
                row = 0;
            }
            // drawText takes the baseline, hence the added ascent, which keeps the first row
            // inside the printable area.
            if (!l.isEmpty()) painter.drawText(QPointF(0, row * lineHeight + metrics.ascent()), l);
            ++row;
        }
    }
    if (pages.isEmpty()) ++result.pages;  // the writer always ends one sheet
    // Ending the painter completes the document in the buffer; the date can be replaced only after
    // that, as it needs the finished cross-reference table.
    painter.end();
    result.pointSize = points;
    // A report made for SOURCE_DATE_EPOCH is dated by it, as its date line is.
    if (const std::optional<long long> epoch = SourceDateEpoch()) SetCreationDate(result.bytes, *epoch);
    return result;
}

FileResult WriteReportPdf(const std::string& path, std::string_view text, std::string_view title,
                          PaperSize paper) {
    const ReportPdf pdf = RenderReportPdf(text, title, paper);
    if (pdf.bytes.isEmpty()) return {false, Format(pdf_text::kCannotRender, path)};
    return WriteFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(pdf.bytes.constData()),
                                               std::size_t(pdf.bytes.size())));
}

namespace {

const char* gProgramName = "";

// Qt's own notices reach the user as the program's warnings; the one about a missing
// runtime folder concerns programs with windows only and is left out.
void ForwardQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    std::fprintf(stderr, "%s: warning: %s\n", gProgramName, message.toLocal8Bit().constData());
}

}  // namespace

PdfApplication::PdfApplication(const char* programName) {
    // app_ stays null here, which tells the destructor that there is nothing to undo.
    if (QCoreApplication::instance()) return;
    gProgramName = programName;
    // Installed before the application is made, so that messages from its start-up are forwarded
    // too.
    previousHandler_ = qInstallMessageHandler(ForwardQtMessage);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
}

PdfApplication::~PdfApplication() {
    if (!app_) return;
    // The application goes first, so messages from its shutdown still pass through the forwarding
    // handler.
    app_.reset();
    qInstallMessageHandler(previousHandler_);
}

}  // namespace kalmir
