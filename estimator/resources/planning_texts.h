/*
 * Holds nothing but compile-time constants: printf-style formats, help paragraphs, column headings
 * and word lists, from which whole messages are put together. The order and type of a format's
 * slots are its contract with the code that fills it in, so the two must change together. Several
 * formats end in a %s for a suffix that brings its own leading space or is empty. The four-entry
 * word arrays are picked by index, and the ranking puts total before below16 while the budgets put
 * it after.
 */
#pragma once
// Texts of the planning answers: the ranking of the fields by their storage, the most of a
// field that fits in a budget, the table of many estimates, and the estimate as JSON text.

#include <array>
#include <string_view>

namespace kalmir::planning_text {

// --- The estimate as JSON text ----------------------------------------------------------

// The name and version of the format, as the file carries them.
inline constexpr std::string_view kJsonFormatName = "kalmir-estimate";
// kJsonWrongVersion spells out this number and kJsonWrongFormat spells out the format name, so a
// change to either constant has to be made in those texts too.
inline constexpr int kJsonFormatVersion = 1;

// A JSON estimate that is refused: the file, the line, the problem.
inline constexpr std::string_view kJsonSyntax = "%s: line %d: not valid JSON: %s";
inline constexpr std::string_view kJsonEmpty = "%s: is not an estimate: it is empty";
// Both lengths are %lld and need long long arguments; a file longer than 2147483647 bytes can then
// still be reported with its real length.
inline constexpr std::string_view kJsonTooLarge =
    "%s: is not an estimate: it is %lld bytes long, an estimate in JSON is at most %lld bytes";
inline constexpr std::string_view kJsonUnknownKey = "%s: line %d: unknown name \"%s\"%s";
// A format of its own, to be filled in before it goes into another message. The leading space
// belongs to it, so that a message without a place does not end in a stray blank.
inline constexpr std::string_view kJsonUnknownKeyWhere = " in field %d";
inline constexpr std::string_view kJsonDuplicateKey = "%s: line %d: \"%s\" is given twice";
inline constexpr std::string_view kJsonMissingKey = "%s: line %d: \"%s\" is missing%s";
// After the name come one of the phrases from kJsonAnObject to kJsonTrueOrFalse, which bring their
// own article, and then the optional place: "value" must be a whole number in field 12.
inline constexpr std::string_view kJsonWrongType = "%s: line %d: \"%s\" must be %s%s";
inline constexpr std::string_view kJsonWrongTopLevel = "%s: line %d: an estimate is one JSON object";
inline constexpr std::string_view kJsonWrongFormat =
    "%s: line %d: \"format\" is \"%s\", not \"kalmir-estimate\": this is not an estimate";
// The version found is a %s, so that a version such as 1.5, or one too large for an int, can be
// shown as it was written.
inline constexpr std::string_view kJsonWrongVersion =
    "%s: line %d: format version %s; this program reads version 1";
inline constexpr std::string_view kJsonWrongNodeType =
    "%s: line %d: node type \"%s\" is not one of en, nn, subarea, icn, mdh";
// The field is a %s here and a %d in the messages after it: those speak of a known field, while
// this one has to show whatever was given in place of a number.
inline constexpr std::string_view kJsonFieldNotInput = "%s: line %d: %s is not the number of an input field";
inline constexpr std::string_view kJsonFieldTwice = "%s: line %d: field %d is given twice (first on line %d)";
inline constexpr std::string_view kJsonFieldMissing = "%s: line %d: field %d (%s) is missing";
// The label is a check on the number: a mistyped number can still name another valid field, and
// the label that disagrees gives it away. The label found comes first, the field's own second.
inline constexpr std::string_view kJsonWrongLabel =
    "%s: line %d: field %d is labelled \"%s\"; its label is \"%s\" (is the field number right?)";
// The first %s after the field is one of the part names from kJsonValue on, the second the number
// as text, so that one beyond the range of an int can be shown. The widest limits themselves are
// ints.
inline constexpr std::string_view kJsonBeyondWidest =
    "%s: line %d: field %d has the %s %s, beyond the widest limits %d to %d the program gives it";
inline constexpr std::string_view kJsonReversedLimits =
    "%s: line %d: field %d has reversed limits: minimum %d above maximum %d";
inline constexpr std::string_view kJsonValueOutside =
    "%s: line %d: field %d has the value %d, outside its limits %d to %d";
// The value is refused rather than quietly replaced. The last three slots are the value given, the
// reason it cannot be used and the value it would become.
inline constexpr std::string_view kJsonValueMoved =
    "%s: line %d: field %d has the value %d, which the estimate cannot use (%s; it would be %d)";
// Field 125 is part of the text and not a slot, so only the file, the line and the value are
// filled in.
inline constexpr std::string_view kJsonAnswer =
    "%s: line %d: field 125 (session manager applications) takes 0 for no or 1 for yes, not %d";
// What a value must be, in kJsonWrongType.
inline constexpr std::string_view kJsonAnObject = "an object";
inline constexpr std::string_view kJsonAnArray = "a list";
inline constexpr std::string_view kJsonAString = "a string";
inline constexpr std::string_view kJsonAWholeNumber = "a whole number";
inline constexpr std::string_view kJsonTrueOrFalse = "true or false";
// The parts of a field's entry.
inline constexpr std::string_view kJsonValue = "value";
inline constexpr std::string_view kJsonMinimum = "minimum";
inline constexpr std::string_view kJsonMaximum = "maximum";
inline constexpr std::string_view kJsonDefault = "default";

}  // namespace kalmir::planning_text

namespace kalmir::planning_text {

// --- kalmir-cli rank ----------------------------------------------------------------------

inline constexpr std::string_view kRankHelp =
    "List every field of the node type that can cost storage, the costliest\n"
    "first: the storage it costs (what the estimate needs more than with the\n"
    "field at its lowest value, its dependants following it as with --set),\n"
    "its share of its task's storage and of the whole, and its marginal cost\n"
    "(the common and private storage one more unit adds; - at the field's\n"
    "maximum). The other options set up the estimate, as for totals";
inline constexpr std::string_view kRankByHelp =
    "What to rank by: common, private, total (default) or below16 (the storage\n"
    "below the 16 MB line)";
inline constexpr std::string_view kRankTopHelp = "Only the first N fields";
inline constexpr std::string_view kRankCsvHelp = "Print CSV (amounts in kilobytes, exact) instead of a table";
inline constexpr std::string_view kRankTitle = "Storage by field, %s, ranked by %s storage (K)";
// The choices that kRankByHelp lists. Index 2 is total here but below16 in kFitBudgetKey, and
// index 3 the other way round, so an index must not be carried from one set to the other.
inline constexpr std::array<std::string_view, 4> kRankByName = {"common", "private", "total", "below16"};
// Indexed like kRankByName; only the last entry differs, written out for reading.
inline constexpr std::array<std::string_view, 4> kRankByWords = {"common", "private", "total",
                                                                 "below the 16 MB line"};
inline constexpr std::string_view kRankField = "Field";
inline constexpr std::string_view kRankLabel = "Label";
inline constexpr std::string_view kRankTask = "Task";
inline constexpr std::string_view kRankValue = "Value";
inline constexpr std::string_view kRankCommon = "Common K";
inline constexpr std::string_view kRankPrivate = "Private K";
inline constexpr std::string_view kRankBelow16 = "Below 16 K";
inline constexpr std::string_view kRankTaskShare = "% task";
inline constexpr std::string_view kRankWholeShare = "% whole";
// The cost of one more unit: if the estimate needs 400 K of common storage at the field's value
// and 404 K at the value one higher, the column shows 4.
inline constexpr std::string_view kRankPlusCommon = "+1 common";
inline constexpr std::string_view kRankPlusPrivate = "+1 private";
// A marginal cost at the field's maximum, where there is no value one higher.
inline constexpr std::string_view kRankNoMarginal = "\u2014";
// Thirteen columns, two more than the printed table has headings: min and max appear only here.
// The values of a row must follow this order.
inline constexpr std::string_view kRankCsvHead =
    "field,label,task,value,min,max,common_k,private_k,below_16mb_k,task_share_percent,"
    "whole_share_percent,marginal_common_k,marginal_private_k";
inline constexpr std::string_view kRankBadTop = "--top %d: the number of fields must be at least 1";
inline constexpr std::string_view kCsvOrJson = "--csv and --json: choose one output form";

// --- kalmir-cli fit -----------------------------------------------------------------------

inline constexpr std::string_view kFitHelp =
    "Find the largest value of a field, within its limits, at which every storage\n"
    "budget given holds, and print it with the totals there. Every value of the\n"
    "field down to the answer is calculated (storage need not grow with the\n"
    "value: a main field moves its dependants' limits); only beyond the first\n"
    "2097152 values of a field that moves no other, whose storage grows with it,\n"
    "is the answer found by halving. The other options set up the estimate.\n"
    "Exit status: 0 a value fits, 1 no value fits (not even the lowest), 2\n"
    "incorrect arguments or a file that cannot be used";
inline constexpr std::string_view kFitFieldHelp = "Number of the field (as in --set)";
// The budget is in megabytes while the CSV amounts are in kilobytes: 1.5 here means 1536 K.
inline constexpr std::string_view kFitCommonHelp = "Budget of common storage in MB (1 MB = 1024 K)";
inline constexpr std::string_view kFitPrivateHelp = "Budget of private storage in MB";
inline constexpr std::string_view kFitBelow16Help = "Budget of the storage below the 16 MB line in MB";
inline constexpr std::string_view kFitTotalHelp = "Budget of common and private storage together in MB";
inline constexpr std::string_view kFitNoBudget =
    "fit needs at least one budget: --max-common, --max-private, --max-below16 or --max-total";
// The option comes first, then its argument as typed: --max-common 12x: not a number of megabytes.
inline constexpr std::string_view kFitBadBudget =
    "%s %s: not a number of megabytes (digits, with a decimal point if need be)";
inline constexpr std::string_view kFitFound =
    "Field %d, %s (%s): the most that fits is %d (limits %d to %d).";
inline constexpr std::string_view kFitNone =
    "Field %d, %s (%s): no value from %d to %d fits; at %d the estimate needs:";
// One line for a budget, with kFitOver or nothing at the end: 12.5 against a budget of 10 gives
// "Common: 12.500 MB of at most 10.000 MB (over)", indented by two blanks.
inline constexpr std::string_view kFitBudgetLine = "  %s: %1.3f MB of at most %1.3f MB%s";
inline constexpr std::string_view kFitOver = " (over)";
inline constexpr std::array<std::string_view, 4> kFitBudgetName = {"Common", "Private", "Below 16 MB",
                                                                   "Total"};
// Runs parallel to kFitBudgetName: index 2 is below16 and index 3 is total in both.
inline constexpr std::array<std::string_view, 4> kFitBudgetKey = {"common", "private", "below16", "total"};

// --- kalmir-cli table ---------------------------------------------------------------------

inline constexpr std::string_view kTableHelp =
    "Read many estimates at once (user data files, JSON estimates and host data\n"
    "captures, told apart by their contents; --config serves a capture without a\n"
    "node type) in parallel, and print one row a file: its node type, common and\n"
    "private storage, the storage above and below the 16 MB line and the disk\n"
    "blocks of the databases, then a row of sums. A file that cannot be used\n"
    "gets its row with the reason and the others are listed all the same.\n"
    "Exit status: 0 every file used, 1 a file could not be used, 2 incorrect\n"
    "arguments";
inline constexpr std::string_view kTableFilesHelp = "The files";
inline constexpr std::string_view kTableCsvHelp =
    "Print CSV (amounts in kilobytes, exact) instead of a table";
inline constexpr std::string_view kTableFile = "File";
inline constexpr std::string_view kTableNodeType = "Node type";
inline constexpr std::string_view kTableCommon = "Common MB";
inline constexpr std::string_view kTablePrivate = "Private MB";
inline constexpr std::string_view kTableAbove = "Above 16 MB";
inline constexpr std::string_view kTableBelow = "Below 16 MB";
inline constexpr std::string_view kTableDsdb = "DSDB blocks";
inline constexpr std::string_view kTableTrsdb = "TRSDB blocks";
// The files used come first, then the files given: with one unusable file among five it reads "Sum
// of 4 of 5 files".
inline constexpr std::string_view kTableSum = "Sum of %d of %d files";
inline constexpr std::string_view kTableCannotUse = "cannot be used: %s";
// Splits the storage above and below the line into common and private, where the printed table has
// one column for each side. The last column, problem, has no heading of its own in that table.
inline constexpr std::string_view kTableCsvHead =
    "file,kind,node_type,common_k,private_k,common_above_16mb_k,common_below_16mb_k,"
    "private_above_16mb_k,private_below_16mb_k,dsdb_blocks,trsdb_blocks,problem";
inline constexpr std::string_view kTableCsvSum = "sum";
inline constexpr std::array<std::string_view, 3> kKindName = {"user data", "JSON estimate", "host data"};
inline constexpr std::string_view kTableNoInputs =
    "table reads the files it is given; --user-data, --host-data and --set do not apply";
// A file that is really called - can still be read when it is given as ./-, which is no longer the
// sign for standard input.
inline constexpr std::string_view kTableStandardInput =
    "table reads files only: - (standard input) cannot be one of them (./- names a file called -)";

// --- Desktop windows ------------------------------------------------------------------

// The Storage chart's view of the costliest fields.
inline constexpr std::string_view kChartByField = "By ~field";
inline constexpr std::string_view kChartByFieldTitle = "The costliest fields: the storage each costs (MB)";
// A bar: the field's number and label.
inline constexpr std::string_view kChartFieldBar = "%d %s";
// The bars' axis, whose labels are the field numbers.
inline constexpr std::string_view kChartFieldAxis = "Field (the line below the chart names the chosen one)";
// The most fields the view shows.
inline constexpr int kChartFieldBars = 10;

// What if's budget.
inline constexpr std::string_view kWhatIfBudget = "~Budget (MB):";
inline constexpr std::string_view kWhatIfBudgetKind = "Budget ~of:";
// Tells the user that 0 switches the budget off instead of asking for no storage at all.
inline constexpr std::string_view kWhatIfBudgetNone = "0 = none";
// In the order of kFitBudgetKey, not of kRankByName: below the line is index 2, total is index 3.
inline constexpr std::array<std::string_view, 4> kWhatIfBudgetKinds = {
    "Common storage", "Private storage", "Below the 16 MB line", "Total storage"};
inline constexpr std::string_view kWhatIfBudgetSeries = "Budget";
inline constexpr std::string_view kWhatIfFitsSeries = "Most that fits: %d";
inline constexpr std::string_view kWhatIfFits =
    "The most that fits within %1.3f MB of %s is %d (of the values %d to %d).";
// A sentence of its own without a leading space, so whatever puts it after kWhatIfFits has to add
// the separator.
inline constexpr std::string_view kWhatIfFitsOutside = "It lies outside the range shown.";
// The slots are not in the order of kWhatIfFits: here the two ends of the range come before the
// budget and its words.
inline constexpr std::string_view kWhatIfFitsNone =
    "No value from %d to %d fits within %1.3f MB of %s, not even the lowest.";
// Parallel to kWhatIfBudgetKinds, in lower case for use inside a sentence. Index 2 with a budget
// of 4 gives "The most that fits within 4.000 MB of storage below the 16 MB line is ...".
inline constexpr std::array<std::string_view, 4> kWhatIfBudgetWords = {
    "common storage", "private storage", "storage below the 16 MB line", "total storage"};

// --- kalmir-cli save --json ---------------------------------------------------------------

inline constexpr std::string_view kSaveJsonHelp =
    "Save the estimate as JSON text (the format's name and version, the node type\n"
    "and every input field with its number, label, value, limits and default)\n"
    "instead of a user data file";

}  // namespace kalmir::planning_text
