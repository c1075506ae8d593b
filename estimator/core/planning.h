#pragma once
// The planning answers: where the storage goes (each field's cost and what one more unit
// adds), the most of a field that fits in a storage budget, and the table of many estimates
// at once. Every answer is worked out with the same path as a value given from outside
// (ApplyOutsideValues), so that each figure is the one a separate estimate with those values
// gives.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "estimate.h"
#include "validation.h"

namespace kalmir {

// The estimate `base` with `settings` and then `extra` given from outside, every calculation
// run: what `--set` gives for those values.
Estimate WithValues(const Estimate& base, std::span<const FieldValue> settings,
                    std::optional<FieldValue> extra = std::nullopt);

// The amounts an estimate is ranked and budgeted by, kilobytes.
struct StorageAmounts {
    double common = 0, priv = 0;
    double below16 = 0;  // common and private below the 16 MB line
    double total() const { return common + priv; }
    std::array<std::pair<double, double>, 5> tasks{};  // each task's common and private
};
StorageAmounts AmountsOf(const Estimate& e);

enum class RankBy { Common, Private, Total, Below16 };

// One field of the ranking. Its cost is what the estimate needs more than it would with the
// field at its lowest value (its dependants following it, as they do with --set); its
// marginal cost what one more unit adds.
struct RankRow {
    int field = 0;
    int task = 0;  // TASK_MAJOR ... TASK_APPN: the window that shows it
    std::int32_t value = 0, min = 0, max = 0;
    double common = 0, priv = 0, below16 = 0;  // the cost, K
    double taskShare = 0;                      // percent of its task's storage of the ranked kind
    double wholeShare = 0;                     // percent of the whole of the ranked kind
    // Common and private added by one more unit; none at the field's maximum.
    std::optional<double> marginalCommon, marginalPrivate;
    double Key(RankBy by) const;
};

// Every field of the node type's windows that can cost storage, the costliest first (by
// `by`; ties by field number). `asIs` is WithValues(base, settings) or the estimate a data
// file gives as it stands.
std::vector<RankRow> RankFields(const Estimate& base, std::span<const FieldValue> settings,
                                const Estimate& asIs, RankBy by);

// Storage budgets in kilobytes; an empty one is not set.
struct Budgets {
    std::optional<double> common, priv, below16, total;
    bool Any() const { return common || priv || below16 || total; }
    bool HeldBy(const StorageAmounts& a) const;
};

// The largest value of `field` within its limits (those it has in `asIs`) at which every
// budget holds. Storage need not grow with a value (a main field moves its dependants'
// limits and defaults), so the answer is found exactly, not by halving: every value from the
// field's maximum down to the answer is calculated with the sweep engine, on every core
// (`threads`; 0 for one a core). A field of more than kFitEveryValue values that moves no
// other field (Unique destination resources and DIRSIZE reach 2147483647) has every value
// of its first kFitEveryValue calculated; above them its storage grows with its value, and
// the last value that fits there is found by halving. None when no value fits.
inline constexpr std::int64_t kFitEveryValue = std::int64_t{1} << 21;
struct FitResult {
    std::int32_t min = 0, max = 0;      // the field's limits, run through
    std::optional<std::int32_t> value;  // the most that fits
};
FitResult MostThatFits(const Estimate& base, std::span<const FieldValue> settings, const Estimate& asIs,
                       int field, const Budgets& budgets, unsigned threads = 0);

// --- Many estimates at once ------------------------------------------------------------

enum class EstimateFileKind { UserData, EstimateJson, HostData };

// A data file read into an estimate, told by its contents: "DATA" begins a user data file,
// an opening brace a JSON estimate, anything else is read as a host data capture (`config`
// serves a capture without a node type). `problem` holds why a file cannot be used, and
// `warnings` what the user must hear of one that can (ignored lines, corrected values).
struct LoadedEstimate {
    std::string path;
    EstimateFileKind kind = EstimateFileKind::HostData;
    std::optional<std::string> problem;
    std::vector<std::string> warnings;
    Estimate estimate;
};
LoadedEstimate LoadEstimateFile(const std::string& path, std::optional<NodeType> config);

// One row of the table: a file's node type and storage, or its problem.
struct TableRow {
    std::string path;
    EstimateFileKind kind = EstimateFileKind::HostData;
    std::optional<std::string> problem;
    std::vector<std::string> warnings;
    NodeType config = NodeType::None;
    double common = 0, priv = 0;
    double commonAbove = 0, commonBelow = 0, privateAbove = 0, privateBelow = 0;
    double dsdbBlocks = 0, trsdbBlocks = 0;
};

// The files read in parallel on every core (at most `threads` at once; 0 for one a core), in
// the order given.
std::vector<TableRow> TableOfFiles(std::span<const std::string> paths, std::optional<NodeType> config,
                                   unsigned threads = 0);

// The sums of the rows that could be used.
TableRow SumOfRows(std::span<const TableRow> rows);

}  // namespace kalmir
