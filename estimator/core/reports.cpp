/*
 * Turns an estimate into the text of a storage report and writes it to a file. CreateFile settles
 * the path and has ReportText build the text: date line and description first, then the breakdown,
 * the summary or both. The breakdown reads the estimate as it stands, while the summary
 * recalculates each task on that same estimate before printing its figures, under a guard that
 * puts the display and firstrun back. The time is handed in by the caller; ReportTimeNow supplies
 * it from SOURCE_DATE_EPOCH, or from the local clock when that is unset or empty.
 */
#include "reports.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "atomic_file.h"
#include "breakdown.h"
#include "config_texts.h"
#include "field_ids.h"
#include "field_rules.h"
#include "file_texts.h"
#include "format.h"
#include "node_type.h"
#include "report_texts.h"
#include "string_table.h"
#include "temp_folder.h"
#include "utf8_text.h"

namespace kalmir {
namespace {

namespace rt = report_text;

// A label as the report reads it: string 200 + n, at most 79 characters.
std::string_view Label(int n) {
    // Starting at position 0, the cut cannot throw even for an empty string, and a shorter label
    // stays whole.
    return LoadString(kLabelBase + n).substr(0, 79);
}

const record& R(const Estimate& e, int n) {
    return e.fieldlst[static_cast<std::size_t>(n)];
}
std::int32_t V(const Estimate& e, int n) {
    return R(e, n).Value;
}

// A node type with no entry gives an empty suffix, so the section titles still print.
std::string_view Suffix(const Estimate& e) {
    const ConfigText* c = FindConfigText(e.config);
    return c ? c->titleSuffix : std::string_view{};
}

// Heading and rule go through the same format, which keeps the rule lined up under its heading.
void ColumnHeads(std::string& out, std::string_view heading, std::string_view rule) {
    out += Format(rt::kColumnHead, heading);
    out += Format(rt::kColumnHead, rule);
}

// The estimate holds kilobytes and these lines show megabytes: 1536 is passed on as 1.5.
void Totals(std::string& out, double common, double priv) {
    out += Format(rt::kCommonTotal, common / 1024);
    out += Format(rt::kPrivateTotal, priv / 1024);
}

// Chooses the row layout only: these fields are printed with an indent, and their value and
// storage are read like those of the others.
bool IsDependentMajorRow(int n) {
    switch (n) {
        case kMaxbfruTOLVs:
        case kXCAMajorNodes:
        case kQ58Adapters:
        case kQ58Lines:
        case kMaxbfruCTCs:
        case kMaxbfruXCTCs:
        case kMaxbfruPUs:
        case kPIUTraceBuffNum:
        case kSAWBuffersNum:
        case kSwitchedPUs:
        case kDialNumbers:
        case kGroupNames:
        case kPathStatements:
        case kREADAddresses:
        case kWRITEAddresses:
        case kREADBuffer:
        case kWRITEBuffer: return true;
        default: return false;
    }
}

// The major node rows of the fields the windows show unavailable: those the node type does
// not have and those whose main field holds 0. Comm. subareas is listed (its 0) on a node type
// without subarea support.
bool MajorRowLeftOut(const Estimate& e, int n) {
    return n != kCommSubareas && !IsEnabled(e, n);
}

void MajorSection(std::string& out, Estimate& e) {
    out += Format(rt::kMajorTitle, Suffix(e));
    // The control blocks line appears only when this value is exactly 1; with any other value the
    // answer is no and the line is left out.
    if (V(e, kSessionManagerApplications) == 1) {
        out += Format(rt::kSessionManager, Label(kSessionManagerApplications), rt::kYes);
        out += Format(rt::kAcbLine, Label(kApplicationControlBlocks), V(e, kApplicationControlBlocks));
    } else {
        out += Format(rt::kSessionManager, Label(kSessionManagerApplications), rt::kNo);
    }
    out += rt::kBlank;
    ColumnHeads(out, rt::kHeading, rt::kRule5);
    // Has to run before the loop and the totals, which read the storage figures and sums as the
    // estimate holds them at that point.
    e.InitCalcMajor();
    // The first two entries of MAJind get no row here, so the order at the front of that list
    // matters.
    for (std::size_t i = 2; i < MAJind.size(); ++i) {
        const int n = MAJind[i];
        if (MajorRowLeftOut(e, n)) continue;
        const record& r = R(e, n);
        // kNoStorage is a marker and not an amount, so such a row shows the no-figure text in
        // place of a number.
        const bool none = r.Storage == kNoStorage;
        if (IsDependentMajorRow(n)) {
            out += none ? Format(rt::kMajorDependentNoFigure, rt::kIndent, Label(n), r.Value, rt::kNoFigure)
                        : Format(rt::kMajorDependentRow, rt::kIndent, Label(n), r.Value, r.Storage);
        } else {
            out += none ? Format(rt::kMajorNoFigure, Label(n), r.Value, rt::kNoFigure)
                        : Format(rt::kMajorRow, Label(n), r.Value, r.Storage);
        }
    }
    out += rt::kBlank;
    out += rt::kLegend;
    for (std::string_view line : rt::kMajorNote) out += line;
    out += rt::kBlank;
    // These are the task's own totals, not a sum of the printed rows, so leaving a row out above
    // does not change them.
    Totals(out, e.majcommon, e.majprivate);
    out += rt::kBlank;
    out += rt::kPageEnd;
}

// A template, so that NETind and the list FrameFields returns can both be passed whatever their
// types.
template <typename List>
void PlainRows(std::string& out, const Estimate& e, const List& list) {
    for (int n : list) out += Format(rt::kRow, Label(n), V(e, n), R(e, n).Storage);
}

void NetworkSection(std::string& out, Estimate& e) {
    out += Format(rt::kNetworkTitle, Suffix(e));
    ColumnHeads(out, rt::kHeading, rt::kRule5);
    e.InitCalcNet();
    PlainRows(out, e, NETind);
    out += rt::kBlank;
    Totals(out, e.netcommon, e.netprivate);
    out += rt::kNetworkEnd;
}

void DynamicSection(std::string& out, Estimate& e) {
    out += Format(rt::kDynamicTitle, Suffix(e));
    ColumnHeads(out, rt::kHeading, rt::kRule6);
    e.CalcDyn();
    for (int n : DYNind) {
        const record& r = R(e, n);
        out += r.Storage == kNoStorage ? Format(rt::kDynamicNoFigure, Label(n), r.Value, rt::kNoFigure)
                                       : Format(rt::kDynamicRow, Label(n), r.Value, r.Storage);
    }
    out += rt::kBlank;
    out += rt::kLegend;
    out += rt::kBlank;
    Totals(out, e.dyncommon, e.dynprivate);
    out += rt::kBlank;
    out += rt::kPageEnd;
}

void SessionSection(std::string& out, Estimate& e) {
    out += Format(rt::kSessionTitle, Suffix(e));
    // The node type decides the width of the rule here, and SessionFrame picks the list of fields
    // from it too.
    const bool subarea = IsSubareaNode(e.config);
    ColumnHeads(out, rt::kHeading, subarea ? rt::kRule5 : rt::kRule6);
    e.InitCalcSess();
    PlainRows(out, e, FrameFields(SessionFrame(e.config)));
    out += rt::kBlank;
    Totals(out, e.sesscommon, e.sessprivate);
    out += rt::kSectionEnd;
}

template <typename List>
void APPNRows(std::string& out, const Estimate& e, const List& list) {
    for (int n : list) {
        const record& r = R(e, n);
        out += r.Storage == kNoStorage ? Format(rt::kAPPNNoFigure, Label(n), r.Value, rt::kNoFigure)
                                       : Format(rt::kAPPNRow, Label(n), r.Value, r.Storage);
    }
}

void APPNSection(std::string& out, Estimate& e) {
    // Leaves before the title is written, so a node type without this task gets no trace of the
    // section.
    if (!HasAPPNTask(e.config)) return;
    const bool networkNode = IsNetworkNodeType(e.config);
    out += Format(rt::kAPPNTitle, Suffix(e));
    if (networkNode) {
        ColumnHeads(out, rt::kAPPNHeadingNN, rt::kAPPNRuleNN);
        e.CalcAPPN();
        // Every entry of the list, Registered destination resources (102) included: its
        // storage is part of this section's private total.
        APPNRows(out, e, FrameFields(Frame::APPN));
        out += rt::kBlank;
        out += rt::kLegend;
    } else {
        // Other nodes with the task have their own heading, rule and field list, but share the
        // totals printed below.
        ColumnHeads(out, rt::kAPPNHeadingEN, rt::kAPPNRuleEN);
        e.CalcAPPN();
        APPNRows(out, e, FrameFields(Frame::APPN2));
        out += rt::kAPPNEndNodeAfterRows;
    }
    Totals(out, e.appncommon, e.appnprivate);
    out += rt::kSectionEnd;
}

// std::tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
ReportTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

}  // namespace

ReportTime LocalReportTime() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    return FromTm(tm);
}

// Broken down as UTC, so the same number of seconds gives the same date line in every time zone.
ReportTime ReportTimeFromEpoch(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    return FromTm(tm);
}

// An empty result has two meanings: with the variable unset or empty, `problem` is left untouched;
// with a malformed or out of range value it is filled in, if given.
std::optional<long long> SourceDateEpoch(std::string* problem) {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch) return std::nullopt;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise make a
    // good value look bad.
    errno = 0;
    char* end = nullptr;
    // `end` stops at the first character that is not part of the number: for "12x" it points at
    // the x, and the value is refused.
    const long long seconds = std::strtoll(epoch, &end, 10);
    // Years beyond 9999 would not fit the date line's four digits.
    if (errno != 0 || *end != '\0' || seconds < 0 || seconds > 253402300799LL) {
        if (problem)
            *problem = std::string("SOURCE_DATE_EPOCH=") + epoch +
                       " is not a number of seconds from 0 to 253402300799";
        return std::nullopt;
    }
    return seconds;
}

std::optional<ReportTime> ReportTimeNow(std::string* problem) {
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    // Tested here as well because SourceDateEpoch returns nothing both for an unset variable and
    // for a bad one. Only the first may fall back to the clock; a bad value yields no time at all.
    if (!epoch || !*epoch) return LocalReportTime();
    const std::optional<long long> seconds = SourceDateEpoch(problem);
    if (!seconds) return std::nullopt;
    return ReportTimeFromEpoch(*seconds);
}

std::string_view ReportDescription(std::string_view title) {
    return Utf8Prefix(title, kReportTitleMax);
}

// Nothing returned means the title is accepted. Only the first control character is reported, and
// `format` must take its code and then its position.
std::optional<std::string> DescriptionRefusal(std::string_view title, std::string_view format) {
    const std::optional<ControlCharacter> c = FirstControlCharacter(title);
    if (!c) return std::nullopt;
    // Room for "U+", five hex digits and the terminator; a tab becomes U+0009.
    char code[8] = {};
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c->code));
    return Format(format, std::string_view(code), static_cast<long long>(c->position));
}

std::string DateLine(const ReportTime& t) {
    return Format(rt::kDateLine, t.month, t.day, t.year, t.hour, t.minute);
}

std::string FormatBrk(const Estimate& e) {
    std::string out;
    out += rt::kBrkTitle;
    out += rt::kBrkRule;
    out += rt::kBrkVirtual;
    out += rt::kBrkAbove;
    const StorageBreakdown b = BreakdownOf(e);
    // The pointer to member picks the same figure out of the common and the private split, so the
    // two columns of a line cannot drift apart.
    auto line = [&](std::string_view format, double StorageSplit::*part) {
        out += Format(format, b.common.*part / 1024.0, b.priv.*part / 1024.0);
    };
    line(rt::kBrkConstant, &StorageSplit::aboveConstant);
    line(rt::kBrkDynamic, &StorageSplit::aboveDynamic);
    line(rt::kBrkTotal, &StorageSplit::aboveTotal);
    out += rt::kBrkBelow;
    line(rt::kBrkConstant, &StorageSplit::belowConstant);
    line(rt::kBrkDynamic, &StorageSplit::belowDynamic);
    line(rt::kBrkTotal, &StorageSplit::belowTotal);
    line(rt::kBrkGrandTotal, &StorageSplit::total);
    out += rt::kBlank;
    out += rt::kBrkDasd;
    out += rt::kBrkDasdHead;
    out += Format(rt::kBrkDSDB1, b.dsdbBlocks);
    out += Format(rt::kBrkDSDB2, b.dsdbBlocks);
    out += Format(rt::kBrkTRSDB, b.trsdbBlocks);
    out += rt::kBlank;
    out += rt::kPageEnd;
    return out;
}

namespace {

// While the summary recomputes each task for its own section, the windows and the overall
// totals are left as they stand: the recomputation gives the same figures, and a report is
// not an edit.
class QuietRecalculation {
public:
    // The display and firstrun must be saved before the body replaces them. Only a reference to
    // the display is kept, so it has to outlive this object.
    explicit QuietRecalculation(Estimate& e) : e_(e), display_(e.display()), firstrun_(e.firstrun) {
        e_.SetDisplay(nullptr);
        e_.firstrun = 1;
    }
    // Being a destructor, this also restores the estimate when building a section throws.
    ~QuietRecalculation() {
        e_.firstrun = firstrun_;
        e_.SetDisplay(&display_);
    }
    // A copy would restore the estimate a second time, possibly after later changes.
    QuietRecalculation(const QuietRecalculation&) = delete;
    QuietRecalculation& operator=(const QuietRecalculation&) = delete;

private:
    Estimate& e_;
    Display& display_;
    std::uint16_t firstrun_;
};

}  // namespace

std::string FormatSum(Estimate& e) {
    // Declared before the sections so that it covers all their recalculations and ends only when
    // the function is left.
    QuietRecalculation quiet(e);
    std::string out;
    out += rt::kSumTitle;
    out += rt::kSumRule;
    MajorSection(out, e);
    NetworkSection(out, e);
    DynamicSection(out, e);
    SessionSection(out, e);
    APPNSection(out, e);
    return out;
}

std::string ReportText(Estimate& e, std::uint16_t filetype, std::string_view title, const ReportTime& time) {
    if (filetype < REPORT_BREAKDOWN || filetype > REPORT_BOTH) return {};
    std::string out = DateLine(time);
    out += rt::kBlank;
    // Shortened before the test for empty, so the description line is printed only if something is
    // left; the blank lines around it stay either way.
    title = ReportDescription(title);
    if (!title.empty()) out += Format(rt::kDescription, title);
    out += rt::kBlank;
    out += rt::kBlank;
    // With both wanted, the breakdown is taken first, before the summary recalculates anything.
    if (filetype == REPORT_BREAKDOWN || filetype == REPORT_BOTH) out += FormatBrk(e);
    if (filetype == REPORT_SUMMARY || filetype == REPORT_BOTH) out += FormatSum(e);
    return out;
}

ReportFileResult CreateFile(Estimate& e, std::uint16_t filetype, std::uint16_t printtype,
                            const std::string& filename, std::string_view title, const ReportTime& time) {
    // An unknown type ends here, before a path is chosen or a file touched.
    if (filetype < REPORT_BREAKDOWN || filetype > REPORT_BOTH) return {};
    std::string path = filename;
    // Output for the printer goes to a temporary file even when a filename is given.
    const bool temporary = printtype == PRINT_PRINTER || filename.empty();
    if (temporary) {
        const std::string name = TemporaryReportName(filetype);
        std::string problem;
        auto p = TempFolder::Instance().FilePath(name, &problem);
        // No full path exists at this point, so the result carries the bare name.
        if (!p) return {false, name, Format(file_text::kNoTemporaryFolder, name, problem)};
        path = *p;
    }
    const std::string text = ReportText(e, filetype, title, time);
    // The old report stays whole until the new one is complete.
    if (FileResult r = WriteFileAtomically(path, text); !r) return {false, path, r.message};
    // Reached only after a successful write, so the folder is not told of a report that was never
    // completed, nor of a file the caller named.
    if (temporary) TempFolder::Instance().Created(path);
    return {true, path, {}};
}

}  // namespace kalmir
