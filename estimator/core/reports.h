#pragma once
// The report files: the storage breakdown (FormatBrk), the summary (FormatSum) and the file
// that holds one or both (CreateFile), byte for byte as they go to the printer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "estimate.h"
#include "user_data_file.h"

namespace kalmir {

// Report kinds (`filetype`) and destinations (`printtype`).
enum : std::uint16_t { REPORT_BREAKDOWN = 1, REPORT_SUMMARY = 2, REPORT_BOTH = 3 };
enum : std::uint16_t { PRINT_FILE = 1, PRINT_PRINTER = 2, PRINT_FILE_AND_PRINTER = 3, PRINT_NONE = 4 };

// The longest report description, in characters (UTF-8).
constexpr std::size_t kReportTitleMax = 60;

// The description as a report holds it: its first kReportTitleMax characters, cut only
// between characters.
std::string_view ReportDescription(std::string_view title);

// A report description takes printable characters only: a control character would reach the
// report as it stands, where a form feed starts a page of its own and a line end breaks the
// report's CR/LF lines. For a description that holds one, the message that refuses it:
// `format` filled with the first such character ("U+000C", %s) and where it stands (in
// characters from 1, %d). nullopt for a description that can be used. The command line and
// the desktop program's dialogs refuse by this one rule, each in its own words.
std::optional<std::string> DescriptionRefusal(std::string_view title, std::string_view format);

// The date and time of the report's date line.
struct ReportTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The local time now.
ReportTime LocalReportTime();
// The time of SOURCE_DATE_EPOCH (seconds since 1970, in UTC) when it is set, else the
// local time; nullopt with the reason when it is set but not a number of seconds.
std::optional<ReportTime> ReportTimeNow(std::string* problem = nullptr);
// The same seconds as a report time (UTC).
ReportTime ReportTimeFromEpoch(long long seconds);
// The seconds of SOURCE_DATE_EPOCH when it is set to a number of seconds a report can show
// (0 to 253402300799); nullopt when it is not set, or, with the reason in `problem`, when it
// is not such a number.
std::optional<long long> SourceDateEpoch(std::string* problem = nullptr);

// "Date: MM-DD-YYYY   Time: HH:MM" line that opens every report file.
std::string DateLine(const ReportTime& t);

// The storage breakdown report, from the totals as the overall calculation last left them.
std::string FormatBrk(const Estimate& e);

// The summary report. Recomputes each task right before its section (major node, network,
// dynamic, session, APPN), so the task totals and field storage are fresh afterwards; the
// overall totals are not recomputed.
std::string FormatSum(Estimate& e);

// The whole file of report kind 1, 2 or 3: the date line, the description (at most 60
// characters are used, see ReportDescription) and the report(s). Empty for any other kind.
std::string ReportText(Estimate& e, std::uint16_t filetype, std::string_view title, const ReportTime& time);

struct ReportFileResult {
    bool ok = true;
    std::string path;     // the file written (empty when the kind writes nothing)
    std::string message;  // names the file and the reason when !ok
    explicit operator bool() const { return ok; }
};

// CreateFile: writes ReportText to `filename`, or, when `printtype` is 2 (printer only) or
// the name is empty, to the temporary name of the report kind in the program's private
// folder (TempFolder), with WriteFileAtomically (atomic_file.h): an old report is replaced
// only by a complete new one. A file that cannot be created or written is an error with
// the reason.
ReportFileResult CreateFile(Estimate& e, std::uint16_t filetype, std::uint16_t printtype,
                            const std::string& filename, std::string_view title, const ReportTime& time);

}  // namespace kalmir
