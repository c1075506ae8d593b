#pragma once
// Reports as PDF files: the same text that goes to the printer, laid out as the printer
// would put it on paper, in a monospaced font, one page per form feed. Written with cairo's
// PDF surface, the fonts found through fontconfig (report_fonts.h): no toolkit and no
// window system, so the command line and the desktop program share it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file_result.h"
#include "paper_size.h"

namespace kalmir {

// One page of a report as it stands on paper: its lines, top to bottom, each holding the
// character left in every column. A carriage return goes back to the start of the line and
// what follows prints over it (a blank leaves what is there); a line feed starts the next
// line at its left margin (the report description follows one without a carriage return);
// a form feed ends the page; a tab moves to the next multiple of eight columns; other
// control characters print nothing. Blanks at the end of a line and empty lines at the end
// of a page are dropped. The text is read as UTF-8; a byte that begins no UTF-8 character
// stands for U+FFFD.
using ReportPage = std::vector<std::u32string>;

// Every page ended by a form feed, and the text after the last form feed when it prints
// anything.
std::vector<ReportPage> ReportPages(std::string_view text);

// The title in the PDF's metadata: the report description, or the report kind's title when
// there is none.
std::string ReportPdfTitle(std::uint16_t filetype, std::string_view description);

// The PDF document of a report text.
struct ReportPdf {
    std::string bytes;     // empty when no PDF could be made
    std::string problem;   // then why, when it is known
    int pages = 0;         // pages written (a page longer than the paper holds continues)
    double pointSize = 0;  // the font size used
};

// Lays the pages out on `paper`, at 10 points or smaller so that the longest page and the
// widest line fit (not below 6 points; a page still too long continues on the next sheet).
// Dated by SOURCE_DATE_EPOCH when it is set, else by the moment it is written.
ReportPdf RenderReportPdf(std::string_view text, std::string_view title, PaperSize paper);

// Renders the report and writes it to `path` through the atomic writer: the old file is
// replaced only by a complete PDF.
FileResult WriteReportPdf(const std::string& path, std::string_view text, std::string_view title,
                          PaperSize paper);

}  // namespace kalmir
