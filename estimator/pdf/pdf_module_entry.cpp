// The entry point of the PDF writer's modules (kalmir-cli-pdf.so, kalmir-pdf.so), loaded by
// WritePdfReportByModule.

#include "paper_size.h"
#include "pdf_module.h"
#include "report_pdf.h"

extern "C" __attribute__((visibility("default"))) void kalmir_write_pdf_report(
    const kalmir::PdfReportRequest& request, kalmir::FileResult& result) {
    result = kalmir::WriteReportPdf(*request.path, *request.text,
                                    kalmir::ReportPdfTitle(request.kind, *request.description),
                                    kalmir::LocalePaperSize());
}
