#pragma once
// The PDF writer as a module of its own, loaded when the first PDF is written: a program
// that links only this loader starts without cairo, fontconfig, HarfBuzz and FriBidi.
// kalmir-cli loads kalmir-cli-pdf.so, the desktop program kalmir-pdf.so; both are built
// from pdf_module_entry.cpp.

#include <cstdint>
#include <string>
#include <string_view>

#include "file_result.h"

namespace kalmir {

// What the module's entry point takes: the report text and what its title and paper come from.
struct PdfReportRequest {
    const std::string* path;
    const std::string* text;
    std::uint16_t kind;  // REPORT_BREAKDOWN, REPORT_SUMMARY or REPORT_BOTH
    const std::string* description;
};

// The module's entry point, by this name.
using WritePdfReportFunction = void (*)(const PdfReportRequest& request, FileResult& result);
inline constexpr const char* kWritePdfReportSymbol = "kalmir_write_pdf_report";

// Writes the report to `path` as a PDF (titled and on the paper as WriteReportPdf's callers
// choose them) through the module `moduleName`, found beside the running executable or in
// `installedFolder`; only these two places are tried, never the library search path. A
// module that cannot be loaded is a failure that says why. The module stays loaded.
FileResult WritePdfReportByModule(std::string_view moduleName, std::string_view installedFolder,
                                  const std::string& path, const std::string& text, std::uint16_t kind,
                                  const std::string& description);

}  // namespace kalmir
