/*
 * Passes a report on to the module loader, adding the module's file name and its directory set at
 * build time.
 */
#include "cli_pdf.h"

#include "pdf_module.h"

namespace kalmir::cli {

FileResult WritePdfReport(const std::string& path, const std::string& text, std::uint16_t kind,
                          const std::string& description) {
    return WritePdfReportByModule("kalmir-cli-pdf.so", KALMIR_CLI_PDF_MODULE_DIR, path, text, kind,
                                  description);
}

}  // namespace kalmir::cli
