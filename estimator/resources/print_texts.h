#pragma once
// Texts of the Report Type dialog and of the printing thread: the checks of the dialog, the
// warnings when no printer can be offered, and the errors of a print request.

#include <string_view>

#include "desktop_texts.h"

namespace kalmir::print_text {

// The dialog's checks on OK, in the order they are made.
inline constexpr std::string_view kNoReportKind =
    "Please indicate which type of report you would like to print.";
inline constexpr std::string_view kNoReportKindTitle = "Report Type";
inline constexpr std::string_view kNoFileName = "Please specify a file name for the report.";
inline constexpr std::string_view kNoFileNameTitle = "File Name";
inline constexpr std::string_view kNoDestination =
    "Please indicate where you would like the report to be printed.";
inline constexpr std::string_view kNoDestinationTitle = "Report Format";

// A report file that could not be written: the reason names the file.
inline constexpr std::string_view kReportNotWritten = "The report was not written.\n\n%s";
inline constexpr std::string_view kReportNotWrittenTitle = "Report File";

// A report file name that names a data file: the report would replace the estimate or the
// host data in it (the name is filled in). No is the default answer.
inline constexpr int kIdReplaceDataFile = 5014;
inline constexpr std::string_view kReplaceUserData =
    "%s is a user data file (a saved estimate).  Writing the report to it replaces the estimate.\n\n"
    "Replace the file with the report?";
inline constexpr std::string_view kReplaceHostData =
    "%s is a host data file (a capture of the host's messages).  Writing the report to it replaces "
    "the host data.\n\nReplace the file with the report?";
inline constexpr std::string_view kReplaceDataFileTitle = "Replace Data File";

// When the dialog opens and the printer cannot be offered. The print service has no
// default destination and no destinations at all:
inline constexpr std::string_view kNoPrinter =
    "No printer installed.  You will only be able to print to a file.";
inline constexpr std::string_view kNoPrinterTitle = "No Printer Installed";
// ... destinations, but none of them is the default (the count is filled in):
inline constexpr std::string_view kNoDefaultPrinter =
    "No printer installed.  You will only be able to print to a file.\n\n"
    "The print service has %d printer(s), but none is the default printer.  Choose one with "
    "\"lpoptions -d NAME\" (\"lpstat -p\" lists them) and start the program again.";
// ... the print service itself cannot be reached (its reason is filled in):
inline constexpr std::string_view kNoPrintService =
    "The print service is not running or cannot be reached (%s).  You will only be able to print "
    "to a file.";
inline constexpr std::string_view kNoPrintServiceTitle = "No Print Service";
// ... the printing thread could not be started (the reason is filled in):
inline constexpr std::string_view kNoPrintThread =
    "Printing could not be started (%s).  You will only be able to print to a file.";
inline constexpr std::string_view kNoPrintThreadTitle = "Printing Not Available";

// Errors of a print request, shown by the printing thread's error box.
inline constexpr std::string_view kErrorTitle = "Error:";
inline constexpr std::string_view kUnableToOpen = "Unable to Open %s";
inline constexpr std::string_view kPrinterError = "Printer Error!";
// One of the two above followed by the reason the print service or the system gave.
inline constexpr std::string_view kWithReason = "%s\n\n%s";
// The reason when a request is posted after the printing thread has ended.
inline constexpr std::string_view kThreadEnded = "the printing thread has ended";
// The reason for a request that the printing thread was left with when it found no printer.
inline constexpr std::string_view kNoPrinterForRequest = "no printer to print %s on";
// How a job on a printer is named in a reason: printer, then what happened.
inline constexpr std::string_view kOnPrinter = "%s: %s";
// The reason when a piece is refused or the job cannot be finished and the service says
// nothing more.
inline constexpr std::string_view kServiceGaveNoReason = "the print service gave no reason";
inline constexpr std::string_view kServiceTimedOut = "the print service did not answer in time";
// The same once the job exists: the service may print what it received when it goes on.
inline constexpr std::string_view kServiceTimedOutWithJob =
    "the print service did not answer in time; once it answers again it may still print what it "
    "received of this job (lpstat -o shows it, cancel removes it)";
// The reason for a request refused at the exit because the service did not answer the one
// before (the job name is filled in).
inline constexpr std::string_view kNotPrintedAfterTimeOut =
    "%s was not printed: the print service did not answer in time";
// Why no connection to the print service could be made: the socket or server, then how it
// was chosen (kNamedByCupsServer, or nothing for the client configuration's default).
inline constexpr std::string_view kSocketMissing = "the socket %s%s does not exist";
inline constexpr std::string_view kNotASocket = "%s%s is not a socket";
inline constexpr std::string_view kNoListener = "no print service is listening on the socket %s%s";
inline constexpr std::string_view kSocketUnreachable = "the socket %s%s cannot be reached: %s";
inline constexpr std::string_view kServerUnreachable = "the print service at %s:%d%s cannot be reached: %s";
inline constexpr std::string_view kNoConnection =
    "no connection could be made to the print service at %s:%d%s";
inline constexpr std::string_view kNamedByCupsServer = " named by CUPS_SERVER";
// The print service's client library (libcups2) could not be loaded: the loader's reason.
inline constexpr std::string_view kNoServiceLibrary = "the print service's library cannot be loaded: %s";

// Shown by the program on standard error when an error comes after its windows are gone.
inline constexpr std::string_view kStderrFormat = desktop_text::kUsageError;

// Accessible descriptions of the dialog's two entry fields.
inline constexpr std::string_view kAtMostCharacters = "At most %d characters";

}  // namespace kalmir::print_text
