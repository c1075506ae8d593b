/*
 * Brings report text and PDFs into one page-and-line form, so that they can be compared whatever
 * their column spacing. PdfTextPages passes the output of its tool to ReportTextPages, so both
 * sides are split and normalised by the same rules. PdfInfo and PdfFonts each run a tool of their
 * own and pick values out of the lines it prints.
 */
#include "pdf_check.h"

#include <sstream>

#include "run_process.h"

namespace kalmir::test {
namespace {

PrintedPage PrintedLines(const std::string& page) {
    PrintedPage lines;
    std::istringstream in(page);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word, joined;
        while (words >> word) joined += (joined.empty() ? "" : " ") + word;
        if (!joined.empty()) lines.push_back(joined);
    }
    return lines;
}

}  // namespace

std::vector<PrintedPage> ReportTextPages(const std::string& text) {
    std::vector<PrintedPage> pages;
    std::size_t start = 0;
    for (;;) {
        const std::size_t ff = text.find('\f', start);
        std::string page = text.substr(start, ff == std::string::npos ? std::string::npos : ff - start);
        for (char& c : page)
            if (c == '\r') c = ' ';
        PrintedPage lines = PrintedLines(page);
        // A blank page before a form feed still counts, which keeps later pages at their
        // positions: "a\f\fb" gives three pages, the second empty, while "a\f" gives one.
        if (ff != std::string::npos || !lines.empty()) pages.push_back(std::move(lines));
        if (ff == std::string::npos) break;
        start = ff + 1;
    }
    return pages;
}

std::vector<PrintedPage> PdfTextPages(const std::string& pdftotext, const std::string& pdf) {
    const ProcessResult r = RunProcess(pdftotext, {"-layout", pdf, "-"});
    if (r.status != 0) return {};
    return ReportTextPages(r.out);
}

std::string PdfInfo(const std::string& pdfinfo, const std::string& pdf, const std::string& key) {
    const ProcessResult r = RunProcess(pdfinfo, {pdf});
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        // The colon makes the key match whole: "Page" does not match "Pages:".
        if (line.rfind(key + ":", 0) != 0) continue;
        const std::size_t value = line.find_first_not_of(' ', key.size() + 1);
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return {};
}

std::set<std::string> PdfFonts(const std::string& pdffonts, const std::string& pdf) {
    std::istringstream lines(RunProcess(pdffonts, {pdf}).out);
    std::set<std::string> fonts;
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2) continue;  // the heading and its rule
        const std::string name = line.substr(0, line.find(' '));
        // Without a '+', find returns npos and npos + 1 wraps to 0, so an untagged name is kept
        // whole.
        fonts.insert(name.substr(name.find('+') + 1));
    }
    return fonts;
}

}  // namespace kalmir::test
