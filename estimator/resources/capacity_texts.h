#pragma once
// Texts of capacity planning: the storage chart, what-if sweeps (desktop window, kalmir-cli
// sweep and its CSV) and the comparison of two estimates (kalmir-cli diff).

#include <array>
#include <string_view>

#include "task_texts.h"

namespace kalmir::capacity_text {

// Short task names for column heads and chart categories, in task order.
inline constexpr std::array<std::string_view, 5> kTaskShort = {"Major node", "Network", "Session", "Dynamic",
                                                               "APPN"};
// The bar of a Subarea node's fixed amounts, which take the place of the APPN task.
inline constexpr std::string_view kFixedAmounts = "Fixed amounts";

inline constexpr std::string_view kCommon = "Common";
inline constexpr std::string_view kPrivate = "Private";
inline constexpr std::string_view kTotal = breakdown_text::kTotal;
inline constexpr std::string_view kAbove16 = "Above 16 MB";
inline constexpr std::string_view kBelow16 = "Below 16 MB";
inline constexpr std::string_view kConstant = breakdown_text::kConstant;
inline constexpr std::string_view kDynamic = breakdown_text::kDynamic;

// --- Sweep ------------------------------------------------------------------------------

// CSV column names. Amounts are kilobytes, written exactly.
inline constexpr std::string_view kCsvRequested = "requested";
inline constexpr std::string_view kCsvValue = "value";
inline constexpr std::string_view kCsvMoved = "moved";
inline constexpr std::string_view kCsvTotalCommon = "total_common_k";
inline constexpr std::string_view kCsvTotalPrivate = "total_private_k";
inline constexpr std::array<std::string_view, 5> kCsvTaskKey = {"major", "network", "session", "dynamic",
                                                                "appn"};
// The name of a Subarea node's fixed amounts in CSV column names and JSON.
inline constexpr std::string_view kFixedKey = "fixed";
inline constexpr std::string_view kCsvCommonSuffix = "_common_k";
inline constexpr std::string_view kCsvPrivateSuffix = "_private_k";
inline constexpr std::string_view kCsvCommonAbove = "common_above_16mb_k";
inline constexpr std::string_view kCsvCommonBelow = "common_below_16mb_k";
inline constexpr std::string_view kCsvPrivateAbove = "private_above_16mb_k";
inline constexpr std::string_view kCsvPrivateBelow = "private_below_16mb_k";
// Why a value was moved, by Correction (CSV and JSON): the limits, the DIRSIZE default, the
// node type, a main field at 0.
inline constexpr std::array<std::string_view, 4> kWhyKey = {"limits", "default", "node_type", "main_field"};
// A correction in the "moved" column: field, value given, value used, why; a main field at 0
// is followed by its number ("18:4->0:main_field_17").
inline constexpr std::string_view kMovedEntry = "%d:%d->%d:%s";
inline constexpr std::string_view kMovedMainField = "_%d";

// Table heads (amounts in MB).
inline constexpr std::string_view kTableValue = "Value";
inline constexpr std::string_view kTableUsed = "Used";
inline constexpr std::string_view kTableMoved = "Moved (why)";
inline constexpr std::string_view kTableTitle = "Sweep of field %d, %s (%s), storage in MB";
// The note of a row whose value was moved, and of another field that was moved, with why.
inline constexpr std::string_view kMovedSelf = "moved to %d (%s)";
inline constexpr std::string_view kMovedOther = "field %d moved from %d to %d (%s)";
// Why, by Correction.
inline constexpr std::string_view kReasonLimits = "limits %d to %d";
inline constexpr std::string_view kReasonDirsize = "the default: 0 or at least 1000";
inline constexpr std::string_view kReasonNodeType = "node type %s has none";
inline constexpr std::string_view kReasonMainField = "field %d is 0";

// --- Diff -------------------------------------------------------------------------------

inline constexpr std::string_view kDiffNodeTypes = "Node type:  A %s    B %s";
inline constexpr std::string_view kDiffSame = "The estimates are the same.";
inline constexpr std::string_view kDiffFieldsHead = "Fields that differ:";
inline constexpr std::string_view kDiffNoFields = "No field differs.";
inline constexpr std::string_view kDiffTotalsHead = "Storage in K:";
inline constexpr std::string_view kDiffField = "Field";
inline constexpr std::string_view kDiffLabel = "Label";
inline constexpr std::string_view kDiffA = "A";
inline constexpr std::string_view kDiffB = "B";
inline constexpr std::string_view kDiffChange = "Change";
inline constexpr std::string_view kDiffPercent = "%";
inline constexpr std::string_view kKindUserData = "user data";
inline constexpr std::string_view kKindHostData = "host data";
// A percentage of a change from nothing.
inline constexpr std::string_view kDiffNoPercent = "-";

// --- kalmir-cli sweep and diff: help and usage messages ---------------------------------

inline constexpr std::string_view kSweepHelp =
    "Run one field through a range of values and print, for each value, the\n"
    "main totals of the full calculation: total common and private storage,\n"
    "each task's storage (and a Subarea node's fixed amounts), and the storage\n"
    "above and below the 16 MB line. Each value goes through the same range\n"
    "rules as --set; every value that is not used as asked (moved into the\n"
    "limits, or 0 because the node type has no such resource or its main field\n"
    "is 0) is shown as moved in its row, with why. The other options (--config,\n"
    "--set, --user-data, --host-data) set up the estimate that is swept";
inline constexpr std::string_view kSweepFieldHelp = "Number of the field to sweep (as in --set)";
inline constexpr std::string_view kSweepFromHelp = "First value";
inline constexpr std::string_view kSweepToHelp = "Last value (reached when the steps reach it)";
inline constexpr std::string_view kSweepStepHelp = "Increment from one value to the next (default 1)";
inline constexpr std::string_view kSweepStepsHelp =
    "Number of equal steps from --from to --to, both ends included, each\n"
    "value rounded to a whole number";
inline constexpr std::string_view kSweepCsvHelp =
    "Print CSV (amounts in kilobytes, exact) instead of a table";
inline constexpr std::string_view kSweepBadField = "--field %d: not the number of an input field";
inline constexpr std::string_view kSweepBadStep = "--step %d: the increment must be at least 1";
inline constexpr std::string_view kSweepBadSteps = "--steps %d: the number of steps must be from 1 to %d";
inline constexpr std::string_view kSweepBadAnswer =
    "--field 125: field 125 (session manager applications) takes 0 for no or 1 for yes";
inline constexpr std::string_view kSweepCsvOrJson = "--csv and --json: choose one output form";

// Every integer on the command line is decimal digits with an optional sign, within the
// option's limits (the option, the text as given and the limits are filled in).
inline constexpr std::string_view kNotADecimalInteger = "%s %s: not a decimal integer from %d to %d";

inline constexpr std::string_view kDiffHelp =
    "Compare two estimates, each a user data file (binary or JSON) or a host data\n"
    "capture (told apart by how the file begins; --config serves a capture without a\n"
    "node type; - reads a capture from standard input): the node types, every\n"
    "field whose value differs, and each task total and overall total with its\n"
    "change in kilobytes and percent.\n"
    "Exit status: 0 the same, 1 different, 2 incorrect arguments or a file\n"
    "that cannot be used";
inline constexpr std::string_view kDiffAHelp = "First estimate";
inline constexpr std::string_view kDiffBHelp = "Second estimate";
inline constexpr std::string_view kDiffNoInputs =
    "diff compares the two files it is given; --user-data, --host-data and --set do not apply";
inline constexpr std::string_view kDiffStandardInputTwice =
    "diff - -: standard input can be only one of the two estimates (./- names a file called -)";

// --- Desktop windows --------------------------------------------------------------------

inline constexpr std::string_view kChartTitle = "Storage Chart";
// What a screen reader calls the two views of the window, whose tabs choose one.
inline constexpr std::string_view kChartViews = "Chart views";
inline constexpr std::string_view kChartByTask = "By ~task";
inline constexpr std::string_view kChartByLine = "Above and below ~16 MB";
inline constexpr std::string_view kChartByTaskTitle = "Storage by task (MB)";
inline constexpr std::string_view kChartByLineTitle = "Storage above and below the 16 MB line (MB)";
inline constexpr std::string_view kChartClose = "~Close";
inline constexpr std::string_view kMegabytes = "MB";
// The value shown for a segment: bar, part, amount in MB.
inline constexpr std::string_view kSegmentTip = "%s, %s: %1.3f MB";
// The line under the chart that names the segment chosen with the keyboard.
inline constexpr std::string_view kChartKeysHint = "Arrow keys choose a segment.";
// Accessible descriptions of the charts list every figure.
// The description: the chart's title, then a sentence a bar naming each part's amount.
inline constexpr std::string_view kDescribeTitle = "%s.";
inline constexpr std::string_view kDescribeBar = " %s: %s.";
inline constexpr std::string_view kDescribePart = "%s %1.3f MB";
inline constexpr std::string_view kDescribeJoin = ", ";
inline constexpr std::string_view kCommonAbove = "Common above 16 MB";
inline constexpr std::string_view kCommonBelow = "Common below 16 MB";
inline constexpr std::string_view kPrivateAbove = "Private above 16 MB";
inline constexpr std::string_view kPrivateBelow = "Private below 16 MB";

inline constexpr std::string_view kWhatIfTitle = "What If";
inline constexpr std::string_view kWhatIfField = "~Field:";
inline constexpr std::string_view kWhatIfFrom = "Fro~m:";
inline constexpr std::string_view kWhatIfTo = "~To:";
inline constexpr std::string_view kWhatIfStep = "~Step:";
inline constexpr std::string_view kWhatIfShowTask = "Also show ~one task";
inline constexpr std::string_view kWhatIfTask = "T~ask:";
inline constexpr std::string_view kWhatIfRun = "~Run";
inline constexpr std::string_view kWhatIfExport = "~Export CSV...";
inline constexpr std::string_view kWhatIfClose = kChartClose;
inline constexpr std::string_view kWhatIfFieldEntry = "%s - %s (field %d)";
inline constexpr std::string_view kWhatIfChartTitle = "%s: total storage (MB)";
inline constexpr std::string_view kWhatIfCommonSeries = "Total common";
inline constexpr std::string_view kWhatIfPrivateSeries = "Total private";
inline constexpr std::string_view kWhatIfTaskCommon = "%s common";
inline constexpr std::string_view kWhatIfTaskPrivate = "%s private";
inline constexpr std::string_view kWhatIfCurrent = "Current value %d";
inline constexpr std::string_view kWhatIfSummaryOne =
    "One value, %d: total common storage %1.3f MB, total private storage %1.3f MB.";
inline constexpr std::string_view kWhatIfSummary =
    "%d values from %d to %d: total common storage %1.3f MB to %1.3f MB, total private storage %1.3f MB to "
    "%1.3f MB.";
inline constexpr std::string_view kWhatIfCurrentNote =
    "The current value %d gives %1.3f MB common and %1.3f MB private storage.";
// The values not used as asked: the markers' name, then why, by Correction; last, the values
// at which other fields were moved.
inline constexpr std::string_view kWhatIfMovedSeries = "Values not used as asked";
inline constexpr std::string_view kWhatIfMovedLimits =
    "%d of the values lie outside the field's limits and were moved to the nearest limit.";
inline constexpr std::string_view kWhatIfMovedDirsize =
    "%d of the values (1 to 999) were replaced by the default.";
inline constexpr std::string_view kWhatIfMovedNodeType =
    "%d of the values count as 0: a node of type %s has none.";
inline constexpr std::string_view kWhatIfMovedMainField =
    "%d of the values count as 0 because %s (field %d) is 0.";
inline constexpr std::string_view kWhatIfOthersMoved =
    "At %d of the values other fields were moved as well; the CSV export lists them.";
inline constexpr std::string_view kWhatIfStale = "The estimate has changed since this sweep: run it again.";
// After a change of the node type, when the field chosen is not in the new node type's list
// (the node type, then the field's label and number).
inline constexpr std::string_view kWhatIfFieldGone =
    "A node of type %s does not cost %s (field %d): choose a field of its list.";
// The boxes of the What If window, by the identifiers the help tables map to panels.
inline constexpr int kIdWhatIfTooMany = 5023;
inline constexpr int kIdWhatIfExportFailed = 5024;
inline constexpr std::string_view kWhatIfTooMany =
    "The range from %d to %d in steps of %d has %d values; a sweep in this window takes at most %d.";
inline constexpr std::string_view kWhatIfExportTitle = "Export the sweep as CSV";
inline constexpr std::string_view kWhatIfCsvFilter = "CSV files (*.csv);;All files (*)";
inline constexpr std::string_view kWhatIfExportFailed = "The sweep could not be written: %s";
inline constexpr std::string_view kWhatIfExported = "Written to %s.";

}  // namespace kalmir::capacity_text
