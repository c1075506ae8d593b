#pragma once
// Reports as PDF files: the same text that goes to the printer, laid out as the printer
// would put it on paper, in a monospaced font, one page per form feed. Needs Qt's GUI
// module (fonts and the PDF writer) but no window system: without a running application
// one is made on the offscreen platform.

#include <QList>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "paper_size.h"
#include "user_data_file.h"

class QGuiApplication;

namespace kalmir {

// One page of a report as it stands on paper: its lines, top to bottom, each holding the
// character left in every column. A carriage return goes back to the start of the line and
// what follows prints over it (a blank leaves what is there); a line feed starts the next
// line at its left margin (the report description follows one without a carriage return);
// a form feed ends the page; a tab moves to the next multiple of eight columns; other
// control characters print nothing. Blanks at the end of a line and empty lines at the end
// of a page are dropped.
using ReportPage = QStringList;

// Every page ended by a form feed, and the text after the last form feed when it prints
// anything.
QList<ReportPage> ReportPages(std::string_view text);

// The title in the PDF's metadata: the report description, or the report kind's title when
// there is none.
std::string ReportPdfTitle(std::uint16_t filetype, std::string_view description);

// The PDF document of a report text.
struct ReportPdf {
    QByteArray bytes;
    int pages = 0;         // pages written (a page longer than the paper holds continues)
    double pointSize = 0;  // the font size used
};

// Lays the pages out on `paper`, at 10 points or smaller so that the longest page and the
// widest line fit (not below 6 points; a page still too long continues on the next sheet).
// Dated by SOURCE_DATE_EPOCH when it is set, else by the moment it is written. Empty bytes
// when the PDF writer could not start.
ReportPdf RenderReportPdf(std::string_view text, std::string_view title, PaperSize paper);

// Renders the report and writes it to `path` through the atomic writer: the old file is
// replaced only by a complete PDF.
FileResult WriteReportPdf(const std::string& path, std::string_view text, std::string_view title,
                          PaperSize paper);

// A GUI application for a program that has none (the command line): made on the offscreen
// platform unless QT_QPA_PLATFORM names another, so no display is needed; Qt's warnings go
// to standard error as the program's own. Does nothing when an application exists already.
class PdfApplication {
public:
    explicit PdfApplication(const char* programName);
    ~PdfApplication();
    PdfApplication(const PdfApplication&) = delete;
    PdfApplication& operator=(const PdfApplication&) = delete;

private:
    std::unique_ptr<QGuiApplication> app_;
    QtMessageHandler previousHandler_ = nullptr;
};

}  // namespace kalmir
