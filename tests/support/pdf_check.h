#pragma once
// Reading a PDF report back with the poppler tools, to compare it with the report text.

#include <set>
#include <string>
#include <vector>

namespace kalmir::test {

// A page as its printed lines: the words of each line with one blank between them, empty
// lines left out.
using PrintedPage = std::vector<std::string>;

// The pages of a report text, split at form feeds (the text after the last one is a page
// when it prints anything). A carriage return counts as a blank: the reports never print
// over a character that is already there.
std::vector<PrintedPage> ReportTextPages(const std::string& text);

// The pages of the PDF as `pdftotext -layout` reads them.
std::vector<PrintedPage> PdfTextPages(const std::string& pdftotext, const std::string& pdf);

// pdfinfo's value of `key` ("Pages", "Title", "Page size"); empty when it has none.
std::string PdfInfo(const std::string& pdfinfo, const std::string& pdf, const std::string& key);

// The fonts embedded in the PDF as pdffonts names them, without their subset tags
// ("ABCDEF+DejaVuSans" is "DejaVuSans").
std::set<std::string> PdfFonts(const std::string& pdffonts, const std::string& pdf);

}  // namespace kalmir::test
