#pragma once
// Texts of the browser edition's page that have no numbered string resource or dialog
// template of their own: its sections, its file and link commands and their messages. The
// labels, the node type question, the report choices, the totals lines, the equation lines and
// the range messages are the desktop program's own.

#include <array>
#include <string_view>

namespace kalmir::web_text {

inline constexpr std::string_view kEdition = "in the browser";
inline constexpr std::string_view kNodeTypeHeading = "Node type";
inline constexpr std::string_view kNoNodeType = "No node type is chosen.";
inline constexpr std::string_view kTotalsHeading = "Totals";
inline constexpr std::string_view kTasksHeading = "Tasks";
inline constexpr std::string_view kFilesHeading = "Files and reports";
inline constexpr std::string_view kMessagesHeading = "Messages";
inline constexpr std::string_view kNoMessages = "No messages yet.";
inline constexpr std::string_view kEquationLabel = "Equation:";
inline constexpr std::string_view kTaskTotalsLabel = "Task totals:";
inline constexpr std::string_view kQuestionYes = "Yes";
inline constexpr std::string_view kQuestionNo = "No";

// Starting anew for another node type loses what was entered.
inline constexpr std::string_view kNewNodeTypeQuestion =
    "Start a new estimate for a node of type %s?  The values entered so far are lost.";

// Files.
inline constexpr std::string_view kOpenFile = "Open a user data file or a host data capture";
inline constexpr std::string_view kOpened = "%s opened.";
inline constexpr std::string_view kNotOpened = "%s was not opened; the estimate is as it was.";
inline constexpr std::string_view kSaveButton = "Save as a user data file";
inline constexpr std::string_view kSaveName = "estimate.dat";
inline constexpr std::string_view kSaved = "The estimate is saved as %s (%d bytes).";
inline constexpr std::string_view kReportButton = "Download the report";
inline constexpr std::string_view kReportNoKind =
    "No report is written: select the storage breakdown, the summary or both.";
// The report files, by kind 1 (breakdown), 2 (summary), 3 (both).
inline constexpr std::array<std::string_view, 3> kReportNames = {"breakdown-report.txt", "summary-report.txt",
                                                                 "report.txt"};
inline constexpr std::string_view kReportWritten = "The report is saved as %s.";

// The link that holds the estimate.
inline constexpr std::string_view kLinkLabel = "Link to this estimate";
inline constexpr std::string_view kLinkCopy = "Copy the link";
inline constexpr std::string_view kLinkCopied = "The link to this estimate is copied.";
inline constexpr std::string_view kLinkNotCopied = "The link cannot be copied here; select it and copy it.";
inline constexpr std::string_view kLinkOpened = "The estimate of the link is open.";
inline constexpr std::string_view kLinkProblem = "The link cannot be opened: %s";
inline constexpr std::string_view kLinkNoNodeType = "it names no node type (en, nn, subarea, icn or mdh)";
inline constexpr std::string_view kLinkBadNodeType = "'%s' is not a node type (en, nn, subarea, icn or mdh)";
inline constexpr std::string_view kLinkBadPart = "'%s' is not a field number and a value, such as 48=200";
inline constexpr std::string_view kLinkBadField = "'%s': %s is not the number of an input field";
inline constexpr std::string_view kLinkBadValue =
    "'%s': '%s' is not an integer from -2147483648 to 2147483647";
inline constexpr std::string_view kLinkYesNo =
    "'%s': field 125 (session manager applications) takes 0 for no or 1 for yes";
inline constexpr std::string_view kLinkTwice = "'%s': field %d is given twice";

// What the desktop program offers beyond the page.
inline constexpr std::string_view kDesktopOnly =
    "Printing, the online help and the storage chart are in the desktop program.";

}  // namespace kalmir::web_text
