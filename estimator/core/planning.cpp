#include "planning.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "breakdown.h"
#include "estimate_json.h"
#include "field_ids.h"
#include "field_rules.h"
#include "file_io.h"
#include "file_start.h"
#include "file_texts.h"
#include "format.h"
#include "host_data.h"
#include "node_type.h"
#include "sweep.h"
#include "user_data_file.h"

namespace kalmir {

namespace {

// Threads that are joined when the pool goes out of scope, on every way out (what std::jthread
// does; the browser build's standard library has no std::jthread).
class JoiningPool {
public:
    JoiningPool() = default;
    JoiningPool(const JoiningPool&) = delete;
    JoiningPool& operator=(const JoiningPool&) = delete;
    ~JoiningPool() {
        for (std::thread& t : threads_) t.join();
    }
    template <class F>
    void Start(F& work) {
        threads_.emplace_back(std::ref(work));
    }

private:
    std::vector<std::thread> threads_;
};

}  // namespace

Estimate WithValues(const Estimate& base, std::span<const FieldValue> settings,
                    std::optional<FieldValue> extra) {
    Estimate e = base;
    e.SetDisplay(nullptr);
    std::vector<FieldValue> values(settings.begin(), settings.end());
    if (extra) values.push_back(*extra);
    ApplyOutsideValues(e, values, [](const RangeCorrection&) {});
    return e;
}

StorageAmounts AmountsOf(const Estimate& e) {
    StorageAmounts a;
    a.common = e.totalcommon;
    a.priv = e.totalprivate;
    const StorageBreakdown b = BreakdownOf(e);
    a.below16 = b.common.belowTotal + b.priv.belowTotal;
    for (const TaskStorage& t : TasksOfNodeType(e))
        a.tasks[static_cast<std::size_t>(t.task)] = {t.common, t.priv};
    return a;
}

double RankRow::Key(RankBy by) const {
    switch (by) {
        case RankBy::Common: return common;
        case RankBy::Private: return priv;
        case RankBy::Total: return common + priv;
        case RankBy::Below16: return below16;
    }
    return 0;
}

namespace {

double Percent(double part, double whole) {
    return whole == 0 ? 0.0 : part / whole * 100.0;
}

// The amount of the ranked kind in a task; below the 16 MB line has no split by task, so
// a task's share of it is taken of the task's whole storage.
double TaskKind(const StorageAmounts& a, int task, RankBy by) {
    const auto& [common, priv] = a.tasks[static_cast<std::size_t>(task)];
    switch (by) {
        case RankBy::Common: return common;
        case RankBy::Private: return priv;
        case RankBy::Total:
        case RankBy::Below16: return common + priv;
    }
    return 0;
}

double WholeKind(const StorageAmounts& a, RankBy by) {
    switch (by) {
        case RankBy::Common: return a.common;
        case RankBy::Private: return a.priv;
        case RankBy::Total: return a.total();
        case RankBy::Below16: return a.below16;
    }
    return 0;
}

}  // namespace

std::vector<RankRow> RankFields(const Estimate& base, std::span<const FieldValue> settings,
                                const Estimate& asIs, RankBy by) {
    const StorageAmounts now = AmountsOf(asIs);
    std::vector<RankRow> rows;
    for (const FieldRow& f : WindowFields(asIs.config)) {
        if (!CanCostStorage(f.field, asIs.config)) continue;
        const record& r = asIs.fieldlst[static_cast<std::size_t>(f.field)];
        RankRow row;
        row.field = f.field;
        row.task = f.task;
        row.value = r.Value;
        row.min = r.Min;
        row.max = r.Max;
        const StorageAmounts low = AmountsOf(WithValues(base, settings, FieldValue{f.field, r.Min}));
        row.common = now.common - low.common;
        row.priv = now.priv - low.priv;
        row.below16 = now.below16 - low.below16;
        const auto& [taskCommon, taskPrivate] = low.tasks[static_cast<std::size_t>(f.task)];
        const auto& [nowCommon, nowPrivate] = now.tasks[static_cast<std::size_t>(f.task)];
        double taskPart = 0;
        switch (by) {
            case RankBy::Common: taskPart = nowCommon - taskCommon; break;
            case RankBy::Private: taskPart = nowPrivate - taskPrivate; break;
            case RankBy::Total:
            case RankBy::Below16: taskPart = (nowCommon + nowPrivate) - (taskCommon + taskPrivate); break;
        }
        row.taskShare = Percent(taskPart, TaskKind(now, f.task, by));
        row.wholeShare = Percent(row.Key(by), WholeKind(now, by));
        if (r.Value < r.Max) {
            const StorageAmounts up = AmountsOf(WithValues(base, settings, FieldValue{f.field, r.Value + 1}));
            row.marginalCommon = up.common - now.common;
            row.marginalPrivate = up.priv - now.priv;
        }
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const RankRow& a, const RankRow& b) {
        if (a.Key(by) != b.Key(by)) return a.Key(by) > b.Key(by);
        return a.field < b.field;
    });
    return rows;
}

bool Budgets::HeldBy(const StorageAmounts& a) const {
    return (!common || a.common <= *common) && (!priv || a.priv <= *priv) &&
           (!below16 || a.below16 <= *below16) && (!total || a.total() <= *total);
}

namespace {

// The most that fits among the values `low` to `high` of the field, each one calculated.
std::optional<std::int32_t> MostThatFitsOfEvery(const Estimate& base, std::span<const FieldValue> settings,
                                                int field, const Budgets& budgets, std::int32_t low,
                                                std::int32_t high, unsigned threads) {
    // Every value from the top down, in pieces taken in turn by one thread a core: the first
    // value of a piece that fits is the most in that piece, and a piece below one that fits
    // need not be run at all. So the values above the answer are all calculated, and no
    // value below the piece where it lies.
    constexpr std::int64_t kPiece = 4096;
    const std::int64_t span = std::int64_t{high} - low + 1;
    const std::int64_t pieces = (span + kPiece - 1) / kPiece;
    std::atomic<std::int64_t> next{0};
    std::atomic<std::int64_t> best{std::numeric_limits<std::int64_t>::min()};
    auto work = [&] {
        for (std::int64_t p = next++; p < pieces; p = next++) {
            const std::int64_t top = std::int64_t{high} - p * kPiece;
            if (top < best.load()) return;  // every later piece lies lower still
            const std::int64_t bottom = std::max<std::int64_t>(top - kPiece + 1, low);
            std::optional<std::int64_t> found;
            RunSweep(
                base, settings, field,
                SweepValues::ByStep(static_cast<std::int32_t>(top), static_cast<std::int32_t>(bottom), 1), {},
                [&](const SweepRow& row) {
                    if (!found && row.value == row.requested && budgets.HeldBy(AmountsOf(row.estimate)))
                        found = row.value;
                });
            if (found) {
                std::int64_t seen = best.load();
                while (*found > seen && !best.compare_exchange_weak(seen, *found)) {
                }
            }
        }
    };
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::int64_t>(threads, pieces));
    {
        JoiningPool pool;
        for (unsigned t = 1; t < threads; ++t) pool.Start(work);
        work();
    }
    if (best.load() == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return static_cast<std::int32_t>(best.load());
}

// Whether the field's value moves no other field: it is no field's main field, its limits'
// source or its upper bound, and no subarea-only main field. Only such a field's value
// enters nothing but its own figures and the totals they add to.
bool MovesNoOtherField(int field) {
    if (!DependantsOf(field).empty()) return false;
    if (std::find(kSubareaMainFields.begin(), kSubareaMainFields.end(), field) != kSubareaMainFields.end())
        return false;
    if (TraceBufferNumberField(field) > 0 || field == kDependentLUs || field == kSwitchedNodes) return false;
    for (const UpperBound& b : UpperBounds())
        if (b.bound == field) return false;
    for (const FieldDef& f : FieldDefs())
        if (MainFieldOf(f.n) == field) return false;
    return true;
}

}  // namespace

FitResult MostThatFits(const Estimate& base, std::span<const FieldValue> settings, const Estimate& asIs,
                       int field, const Budgets& budgets, unsigned threads) {
    const record& r = asIs.fieldlst[static_cast<std::size_t>(field)];
    FitResult result;
    result.min = field == 125 ? 0 : r.Min;
    result.max = field == 125 ? 1 : r.Max;
    // The lowest values (where rules such as DIRSIZE's take some values elsewhere), and every
    // value of any field that moves another, are each calculated.
    const std::int64_t span = std::int64_t{result.max} - result.min + 1;
    if (span <= kFitEveryValue || !MovesNoOtherField(field)) {
        result.value = MostThatFitsOfEvery(base, settings, field, budgets, result.min, result.max, threads);
        return result;
    }
    // Above them, a field that moves no other needs more storage with every unit (its
    // figures are its value times costs), so the values that fit there are those up to the
    // last one that does: found by halving the span between a value that fits and one that
    // does not, each calculated in full.
    const std::int32_t upper = static_cast<std::int32_t>(result.min + kFitEveryValue);
    auto fits = [&](std::int32_t v) {
        const Estimate e = WithValues(base, settings, FieldValue{field, v});
        return e.fieldlst[static_cast<std::size_t>(field)].Value == v && budgets.HeldBy(AmountsOf(e));
    };
    if (fits(upper)) {
        std::int64_t yes = upper, no = std::int64_t{result.max} + 1;
        if (fits(result.max)) {
            yes = result.max;
        } else {
            no = result.max;
        }
        while (no - yes > 1) {
            const std::int64_t mid = yes + (no - yes) / 2;
            (fits(static_cast<std::int32_t>(mid)) ? yes : no) = mid;
        }
        result.value = static_cast<std::int32_t>(yes);
        return result;
    }
    result.value = MostThatFitsOfEvery(base, settings, field, budgets, result.min, upper - 1, threads);
    return result;
}

// --- Many estimates at once ------------------------------------------------------------

namespace {

// A descriptor closed when it goes out of scope.
struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

LoadedEstimate LoadEstimateFile(const std::string& path, std::optional<NodeType> config) {
    LoadedEstimate out;
    out.path = path;
    out.estimate.SetDisplay(nullptr);
    FileResult opened;
    const OpenFile file{OpenFileForReading(path, opened)};
    if (file.fd < 0) {
        out.problem = opened.message;
        return out;
    }
    std::string problem;
    const std::optional<std::string> head = ReadHeadAt(file.fd, path, 64, &problem);
    if (!head) {
        out.problem = problem;
        return out;
    }
    const std::string_view start(*head);
    if (HeadBeginsWith(start, "DATA") || BeginsAsEstimateJson(start)) {
        out.kind =
            HeadBeginsWith(start, "DATA") ? EstimateFileKind::UserData : EstimateFileKind::EstimateJson;
        UserData data;
        const FileResult r = out.kind == EstimateFileKind::UserData
                                 ? ReadUserDataFile(file.fd, path, data)
                                 : ReadEstimateJsonFile(file.fd, path, data);
        if (!r) {
            out.problem = r.message;
            return out;
        }
        ApplyUserData(out.estimate, data);
        return out;
    }
    HostParse parse;
    if (const FileResult r = ReadHostData(file.fd, path, parse); !r) {
        out.problem = r.message;
        return out;
    }
    out.warnings = IgnoredLineMessages(path, parse);
    const auto warn = [&](const std::string& text) { out.warnings.push_back(path + ": " + text); };
    if (!TakeHostCapture(out.estimate, parse, config, warn))
        out.problem = Format(file_text::kHostNoNodeType, path);
    return out;
}

namespace {

TableRow RowOf(LoadedEstimate&& loaded) {
    TableRow row;
    row.path = std::move(loaded.path);
    row.kind = loaded.kind;
    row.problem = std::move(loaded.problem);
    row.warnings = std::move(loaded.warnings);
    if (row.problem) return row;
    const Estimate& e = loaded.estimate;
    const StorageBreakdown b = BreakdownOf(e);
    row.config = e.config;
    row.common = e.totalcommon;
    row.priv = e.totalprivate;
    row.commonAbove = b.common.aboveTotal;
    row.commonBelow = b.common.belowTotal;
    row.privateAbove = b.priv.aboveTotal;
    row.privateBelow = b.priv.belowTotal;
    row.dsdbBlocks = b.dsdbBlocks;
    row.trsdbBlocks = b.trsdbBlocks;
    return row;
}

}  // namespace

std::vector<TableRow> TableOfFiles(std::span<const std::string> paths, std::optional<NodeType> config,
                                   unsigned threads) {
    std::vector<TableRow> rows(paths.size());
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, paths.size()));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < paths.size(); i = next++)
            rows[i] = RowOf(LoadEstimateFile(paths[i], config));
    };
    {
        JoiningPool pool;
        for (unsigned t = 1; t < threads; ++t) pool.Start(work);
        work();
    }
    return rows;
}

TableRow SumOfRows(std::span<const TableRow> rows) {
    TableRow sum;
    for (const TableRow& r : rows) {
        if (r.problem) continue;
        sum.common += r.common;
        sum.priv += r.priv;
        sum.commonAbove += r.commonAbove;
        sum.commonBelow += r.commonBelow;
        sum.privateAbove += r.privateAbove;
        sum.privateBelow += r.privateBelow;
        sum.dsdbBlocks += r.dsdbBlocks;
        sum.trsdbBlocks += r.trsdbBlocks;
    }
    return sum;
}

}  // namespace kalmir
