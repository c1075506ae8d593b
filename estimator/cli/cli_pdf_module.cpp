// kalmir-cli-pdf.so: the PDF writer for `kalmir-cli report --pdf`, loaded by cli_pdf.cpp.

#include "cli_pdf.h"
#include "paper_size.h"
#include "report_pdf.h"

extern "C" __attribute__((visibility("default"))) void kalmir_cli_write_pdf_report(
    const kalmir::cli::PdfReportRequest& request, kalmir::FileResult& result) {
    result = kalmir::WriteReportPdf(*request.path, *request.text,
                                    kalmir::ReportPdfTitle(request.kind, *request.description),
                                    kalmir::LocalePaperSize());
}
