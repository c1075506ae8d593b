#pragma once
// The creation date of a PDF report. A report made for SOURCE_DATE_EPOCH carries that time,
// in UTC, so that two PDFs of the same report are the same bytes wherever and whenever they
// are made; any other report is dated with the local time of the moment it is written.

#include <optional>
#include <string>

namespace kalmir {

// `seconds` since 1970 as the PDF metadata takes a date: ISO 8601 in UTC
// ("1995-12-04T13:07:00Z"); nullopt before 1970 or past the year 9999.
std::optional<std::string> PdfMetadataDate(long long seconds);

}  // namespace kalmir
