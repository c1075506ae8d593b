/*
 * Supplies the literals and printf-style patterns from which the text of the storage breakdown and
 * the summary is put together. Nothing is calculated here: the code that writes a report picks the
 * entries, fills in labels and figures and joins the results. Columns line up only through the
 * field widths and blanks in the patterns, so a table's heading, rule and rows have to be changed
 * together. Some entries are only part of a line and rely on what is written next to them.
 * Patterns that look alike can differ in trailing blanks, so they are not interchangeable.
 */
#pragma once
// The fixed texts of the storage breakdown and summary reports, byte for byte. Every line
// starts with a carriage return and ends with a line feed; a section that ends a page ends
// with a form feed. The "%" conversions are filled by kalmir::Format.

#include <array>
#include <string_view>

namespace kalmir::report_text {

// Temporary report names, by report kind 1 (breakdown), 2 (summary), 3 (both).
inline constexpr std::array<std::string_view, 3> kTemporaryNames = {"$$brk99.dat", "$$sum99.dat",
                                                                    "$$both99.dat"};

// Header of every report file.
inline constexpr std::string_view kDateLine =
    "                                    Date: %02d-%02d-%02d   Time: %02d:%02d \n\n\n";
inline constexpr std::string_view kBlank = "\r      \n";
// Has no line end of its own, so what is written after it has to supply one.
inline constexpr std::string_view kDescription = "Report Description: %s";

// A description with a control character is refused (the character, as "U+000C", and where
// it stands, in characters, are filled in): by kalmir-cli report --description, and by the
// Report Type and Export PDF dialogs in the message box kIdDescriptionControl.
inline constexpr std::string_view kDescriptionControlOption =
    "--description: holds a control character, %s, at character %d; a report description takes "
    "printable characters only";
inline constexpr int kIdDescriptionControl = 5030;
inline constexpr std::string_view kDescriptionControlTitle = "Report Description";
inline constexpr std::string_view kDescriptionControl =
    "The report description holds a control character, %s, at character %d.  A report "
    "description takes printable characters only: please remove it.";

// Storage breakdown.
inline constexpr std::string_view kBrkTitle = "\r                          Storage Breakdown\n";
inline constexpr std::string_view kBrkRule = "\r                          -----------------\n\n\n";
inline constexpr std::string_view kBrkVirtual = "\r  Virtual Storage:\n\n";
inline constexpr std::string_view kBrkAbove = "\r  Above 16MB:    Common Storage    Private Storage\n\n";
// The first figure ends at column 28 in all four figure lines: 14 characters of label and a width
// of 14 here, 12 + 16 in kBrkTotal, 10 + 18 in kBrkGrandTotal. A longer label needs a width
// smaller by as much.
inline constexpr std::string_view kBrkConstant = "\r    Constant  %14.3f MB %15.3f MB\n\n";
inline constexpr std::string_view kBrkDynamic = "\r    Dynamic   %14.3f MB %15.3f MB\n\n";
inline constexpr std::string_view kBrkTotal = "\r    Total   %16.3f MB %15.3f MB\n\n";
inline constexpr std::string_view kBrkBelow = "\r  Below 16MB:\n\n";
inline constexpr std::string_view kBrkGrandTotal = "\r  TOTAL : %18.3f MB %15.3f MB\n\n";
inline constexpr std::string_view kBrkDasd =
    "\r  DASD Requirements for Directory Services and Topology Databases:\n\n";
inline constexpr std::string_view kBrkDasdHead =
    "\r    Database Name   RECFM     LRECL     BLKSIZE    Blocks\n\n";
// Only the block count is filled in, as a floating-point value rounded to a whole number. RECFM,
// LRECL and BLKSIZE are literal text, repeated in breakdown_text for the window, so a change has
// to be made in both places.
inline constexpr std::string_view kBrkDSDB1 =
    "\r    DSDB1           FB        1000      6000      %6.0f \n\n";
inline constexpr std::string_view kBrkDSDB2 =
    "\r    DSDB2           FB        1000      6000      %6.0f \n\n";
inline constexpr std::string_view kBrkTRSDB =
    "\r    TRSDB           FB        1000      6000      %6.0f \n\n";
// The form feed stands in place of the line feed, whereas kSectionEnd has both.
inline constexpr std::string_view kPageEnd = "\r      \f";

// Summary.
inline constexpr std::string_view kSumTitle = "\r                          Summary Report\n";
inline constexpr std::string_view kSumRule = "\r                          --------------\n\n\n";
inline constexpr std::string_view kColumnHead = "\r%s     \n\n";
// Left without a line feed because kPrivateTotal, which has no carriage return, continues the same
// line.
inline constexpr std::string_view kCommonTotal = "\r Common Storage = %-9.3f MB    ";
inline constexpr std::string_view kPrivateTotal = " Private Storage = %-9.3f MB\n\n\n    ";
inline constexpr std::string_view kLegend = "\r **** - The value of the field is used in other equations. \n";
// Fits the %14s of the NoFigure patterns, which is as wide as the %14.2f it replaces; kLegend
// tells the reader what it means.
inline constexpr std::string_view kNoFigure = "****";

// No blank precedes %s, so the text filled in has to bring its own separator, or be empty.
inline constexpr std::string_view kMajorTitle = "\r Major Node Activation%s\n\n\n ";
inline constexpr std::string_view kSessionManager = "\r%-50s%9s      \n";
inline constexpr std::string_view kYes = "YES";
inline constexpr std::string_view kNo = "NO";
// Three blanks and a width of 47 make the 50 of kSessionManager, so both answers end at column 59.
inline constexpr std::string_view kAcbLine = "\r   %-47s%9ld      \n";
inline constexpr std::string_view kHeading = "Input Field                      Value         Storage";
inline constexpr std::string_view kRule5 = "-----------------------        --------     ------------";
// One blank wider than kRule5 before the last group of dashes.
inline constexpr std::string_view kRule6 = "-----------------------        --------      ------------";
inline constexpr std::string_view kIndent = "   ";
// With kIndent as the first string, 3 + 27 gives the 30 columns of kMajorRow, so indented rows
// keep their figures in line. A label longer than its width is not cut and pushes the figures to
// the right.
inline constexpr std::string_view kMajorDependentRow = "\r%s%-27s%9ld%14.2f K    \n";
inline constexpr std::string_view kMajorDependentNoFigure = "\r%s%-27s%9ld%14s   \n";
inline constexpr std::string_view kMajorRow = "\r%-30s%9ld%14.2f K    \n";
inline constexpr std::string_view kMajorNoFigure = "\r%-30s%9ld%14s      \n";
inline constexpr std::array<std::string_view, 3> kMajorNote = {
    "\r Note:  The summary result can be different, if you are using host \n",
    "\r        data and you have not yet opened the Major Node Activation\n", "\r        task window.\n\n"};

inline constexpr std::string_view kNetworkTitle = "\r Network Activation%s\n\n\n ";
inline constexpr std::string_view kRow = "\r%-30s%9ld%14.2f K    \n";
inline constexpr std::string_view kNetworkEnd = "\r      \n\n";

inline constexpr std::string_view kDynamicTitle = "\r Dynamic Definition%s\n\n\n ";
// Has one more trailing blank than kRow.
inline constexpr std::string_view kDynamicRow = "\r%-30s%9ld%14.2f K     \n";
inline constexpr std::string_view kDynamicNoFigure = "\r%-30s%9ld%14s     \n";

inline constexpr std::string_view kSessionTitle = "\r Session Establishment%s\n\n\n ";
inline constexpr std::string_view kSectionEnd = "\r      \n\f";

inline constexpr std::string_view kAPPNTitle = "\r APPN Network Setup%s\n\n\n ";
inline constexpr std::string_view kAPPNHeadingNN =
    "Input Field                                Value        Storage";
inline constexpr std::string_view kAPPNRuleNN =
    "--------------------------------        ---------      ------------";
// Value and Storage stand one column further left than in kAPPNHeadingNN, and kAPPNRuleEN has one
// dash fewer under Value to match.
inline constexpr std::string_view kAPPNHeadingEN =
    "Input Field                               Value        Storage";
inline constexpr std::string_view kAPPNRuleEN =
    "--------------------------------        --------      ------------";
inline constexpr std::string_view kAPPNRow = "\r%-36s%12ld%16.2f K     \n";
inline constexpr std::string_view kAPPNNoFigure = "\r%-36s%12ld%16s     \n";
inline constexpr std::string_view kAPPNEndNodeAfterRows = "\r      \n\n";

}  // namespace kalmir::report_text
