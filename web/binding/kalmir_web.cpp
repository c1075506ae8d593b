// The browser edition's face on the estimating engine: one Page holds one estimate and hands
// the page what the core decides, as JSON. Every rule between fields is FinishEntry's, every
// text comes from estimator/resources, the files and reports are the core's bytes, and data
// files are read through kalmir-cli's own loaders, so that the page, the desktop program and
// kalmir-cli cannot disagree. The page only shows what comes back.

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "breakdown.h"
#include "cli_inputs.h"
#include "cli_load.h"
#include "cli_output.h"
#include "config_texts.h"
#include "dialog_template.h"
#include "estimate.h"
#include "field_entry.h"
#include "field_rules.h"
#include "file_io.h"
#include "file_start.h"
#include "file_texts.h"
#include "format.h"
#include "gui_texts.h"
#include "node_type.h"
#include "range_texts.h"
#include "report_texts.h"
#include "reports.h"
#include "string_table.h"
#include "task_texts.h"
#include "user_data_file.h"
#include "validation.h"
#include "version.h"
#include "web_texts.h"

namespace kalmir::web {
namespace {

using Json = nlohmann::ordered_json;
namespace wt = web_text;

// Data files are read from a folder of the module's own file system in memory, under the name
// the user's file has, so that the messages name it as the user knows it.
constexpr const char* kFileFolder = "/files";

// The lines the calculations show, kept until the page takes them: each line once per change,
// as the core's refresh batches give them.
class PageDisplay : public Display {
public:
    bool TotalsLineWanted(Frame) const override { return true; }
    void SetStatusLine(Frame f, std::string_view text) override { status_[static_cast<int>(f)] = text; }
    void SetMainTotalsLine(std::string_view text) override { main_ = std::string(text); }
    void RefreshBreakdown(const Estimate&) override { breakdown_ = true; }

    // The lines shown since the last call, and the breakdown if it was refreshed.
    Json Take(const Estimate& e) {
        Json out = Json::object();
        if (main_) out["main"] = *main_;
        if (!status_.empty()) {
            Json status = Json::object();
            for (const auto& [frame, text] : status_) status[std::to_string(frame)] = text;
            out["status"] = status;
        }
        if (breakdown_) out["breakdown"] = Breakdown(e);
        main_.reset();
        status_.clear();
        breakdown_ = false;
        return out;
    }

    static Json Breakdown(const Estimate& e) {
        namespace bt = breakdown_text;
        const StorageBreakdown b = BreakdownOf(e);
        struct Row {
            std::string_view group, line;
            double StorageSplit::*part;
        };
        const Row rows[] = {
            {bt::kAbove16, bt::kConstant, &StorageSplit::aboveConstant},
            {bt::kAbove16, bt::kDynamic, &StorageSplit::aboveDynamic},
            {bt::kAbove16, bt::kTotal, &StorageSplit::aboveTotal},
            {bt::kBelow16, bt::kConstant, &StorageSplit::belowConstant},
            {bt::kBelow16, bt::kDynamic, &StorageSplit::belowDynamic},
            {bt::kBelow16, bt::kTotal, &StorageSplit::belowTotal},
            {bt::kGrandTotal, "", &StorageSplit::total},
        };
        Json storage = Json::array();
        for (const Row& r : rows)
            storage.push_back({{"group", r.group},
                               {"line", r.line},
                               {"common", BreakdownText(b.common.*r.part)},
                               {"private", BreakdownText(b.priv.*r.part)}});
        const double blocks[3] = {b.dsdbBlocks, b.dsdbBlocks, b.trsdbBlocks};
        Json dasd = Json::array();
        for (std::size_t i = 0; i < 3; ++i)
            dasd.push_back({bt::kDatabases[i], bt::kRecfmValue, bt::kLreclValue, bt::kBlksizeValue,
                            BlockText(blocks[i])});
        return {{"storage", storage}, {"dasd", dasd}};
    }

private:
    std::optional<std::string> main_;
    std::map<int, std::string> status_;
    bool breakdown_ = false;
};

std::string Label(int n) {
    return std::string(LoadString(kLabelBase + n));
}

Json LimitsJson(int n, Limits l) {
    return {{"n", n},
            {"min", l.min},
            {"max", l.max},
            {"description", Format(gui_text::kSpinRange, l.min, l.max)}};
}

Json MessageJson(const Estimate& e, const RangeCorrection& c) {
    return {{"field", c.field},
            {"title", RangeMessageTitle()},
            {"text", RangeMessage(e, c)},
            {"holds", Format(range_text::kFieldNowHolds, Label(c.field), c.corrected)}};
}

// What an entry changed, as the page applies it: limits, values, availability, messages.
Json ChangesJson(const Estimate& e, const EntryChanges& c) {
    Json limits = Json::array(), values = Json::array(), enabled = Json::array(), messages = Json::array();
    for (const FieldLimits& l : c.limits) limits.push_back(LimitsJson(l.field, l.limits));
    for (const FieldValue& v : c.values) values.push_back({{"n", v.field}, {"value", v.value}});
    for (const FieldEnabled& f : c.enabled) enabled.push_back({{"n", f.field}, {"enabled", f.enabled}});
    for (const RangeCorrection& m : c.messages) messages.push_back(MessageJson(e, m));
    Json out = {{"limits", limits},
                {"values", values},
                {"enabled", enabled},
                {"messages", messages},
                {"checkAfterLeaving", c.checkAfterLeaving},
                {"holdEntry", c.holdEntry},
                {"lineField", c.lineField}};
    if (c.lineField >= 0) out["line"] = e.EquationLine(c.lineField);
    return out;
}

std::optional<EntryWay> WayOf(const std::string& name) {
    static const std::map<std::string, EntryWay> kWays = {{"typing", EntryWay::Typing},
                                                          {"left", EntryWay::Left},
                                                          {"up", EntryWay::ArrowUp},
                                                          {"down", EntryWay::ArrowDown},
                                                          {"outside", EntryWay::FromOutside},
                                                          {"set", EntryWay::Set},
                                                          {"afterLeaving", EntryWay::AfterLeaving}};
    const auto it = kWays.find(name);
    if (it == kWays.end()) return std::nullopt;
    return it->second;
}

// A file name of the user's as a name in the file folder: never a path, never standard input.
std::string FolderName(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    if (name.empty() || name == "." || name == "..") name = "_" + name;
    if (name == "-") name = "./-";
    return name;
}

// What the page takes from outside: a node type, field values, a data file.
struct Inputs {
    std::optional<NodeType> config;
    std::vector<FieldValue> settings;
    std::optional<std::string> fileName;
    std::string fileBytes;
};

struct Outcome {
    int status = 0;  // as kalmir-cli exits: 0 done, 1 a file that cannot be used, 2 an input
    std::string error;
    std::vector<std::string> warnings;
};

// kalmir-cli's way from its inputs to an estimate: a data file (its kind told by how it begins)
// or the node type's defaults, then the field values as values from outside.
Outcome LoadEstimate(Estimate& e, const Inputs& in) {
    Outcome out;
    const cli::WarnFunction warn = [&out](const std::string& m) { out.warnings.push_back(m); };
    try {
        if (in.fileName) {
            const std::string name = FolderName(*in.fileName);
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (fd < 0 || WriteFully(fd, in.fileBytes.data(), in.fileBytes.size()) != 0) {
                if (fd >= 0) ::close(fd);
                throw cli::FileFailure{Format(file_text::kCannotOpen, name, std::strerror(errno))};
            }
            ::close(fd);
            struct Remove {
                const std::string& name;
                ~Remove() { ::unlink(name.c_str()); }
            } remove{name};
            if (HeadBeginsWith(std::string_view(in.fileBytes).substr(0, 4), "DATA"))
                cli::LoadUserDataInput(e, name, in.config, warn);
            else
                cli::LoadHostDataInput(e, name, in.config, warn);
        } else {
            if (!in.config) throw cli::UsageError(std::string(wt::kNoNodeType));
            e.config = *in.config;
            e.InitializeValues();
        }
        if (!in.fileName || !in.settings.empty()) cli::ApplySettings(e, in.settings, warn);
    } catch (const cli::UsageError& u) {
        out.status = 2;
        out.error = u.what();
    } catch (const cli::FileFailure& f) {
        out.status = 1;
        out.error = f.message;
    }
    return out;
}

// The link's fragment: the node type's short name, then FIELD=VALUE for every value that
// differs from the node type's default, in field order ("nn&48=200&50=4000").
std::string LinkOf(const Estimate& e) {
    const ConfigText* c = FindConfigText(e.config);
    if (!c) return {};
    Estimate fresh;
    fresh.config = e.config;
    fresh.InitializeValues();
    std::string link(c->shortName);
    for (const FieldDef& f : FieldDefs()) {
        const std::int32_t v = e.fieldlst[static_cast<std::size_t>(f.n)].Value;
        if (v != fresh.fieldlst[static_cast<std::size_t>(f.n)].Value)
            link += "&" + std::to_string(f.n) + "=" + std::to_string(v);
    }
    return link;
}

// The inputs a link's fragment holds, or the reason it holds none.
struct LinkInputs {
    Inputs inputs;
    std::string problem;
};
LinkInputs ParseLink(std::string_view fragment) {
    LinkInputs out;
    if (!fragment.empty() && fragment.front() == '#') fragment.remove_prefix(1);
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= fragment.size();) {
        const std::size_t amp = std::min(fragment.find('&', at), fragment.size());
        if (amp > at) parts.emplace_back(fragment.substr(at, amp - at));
        at = amp + 1;
    }
    if (parts.empty()) {
        out.problem = wt::kLinkNoNodeType;
        return out;
    }
    for (NodeType type : kNodeTypes)
        if (parts[0] == FindConfigText(type)->shortName) out.inputs.config = type;
    if (!out.inputs.config) {
        out.problem = Format(wt::kLinkBadNodeType, parts[0]);
        return out;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const std::size_t eq = part.find('=');
        if (eq == std::string::npos) {
            out.problem = Format(wt::kLinkBadPart, part);
            return out;
        }
        const std::string name = part.substr(0, eq), value = part.substr(eq + 1);
        const auto n = cli::ParseDecimal(name, 0, kFieldCount - 1);
        if (!n || !IsUsedField(static_cast<int>(*n))) {
            out.problem = Format(wt::kLinkBadField, part, name);
            return out;
        }
        const auto v = cli::ParseDecimal(value, INT32_MIN, INT32_MAX);
        if (!v) {
            out.problem = Format(wt::kLinkBadValue, part, value);
            return out;
        }
        if (*n == kSessionManagerApplications && *v != 0 && *v != 1) {
            out.problem = Format(wt::kLinkYesNo, part);
            return out;
        }
        for (const FieldValue& given : out.inputs.settings)
            if (given.field == *n) {
                out.problem = Format(wt::kLinkTwice, part, given.field);
                return out;
            }
        out.inputs.settings.push_back({static_cast<int>(*n), static_cast<std::int32_t>(*v)});
    }
    return out;
}

// How a task form lays out its fields: the dialog template's controls in tab order, each field
// with its label and whether the template indents it under its main field; the session manager
// question with its answers.
Json FormRows(Frame f) {
    Json rows = Json::array();
    const DialogTemplate* t = FindDialogTemplate(FrameDialog(f));
    if (!t) return rows;
    std::map<int, int> columnLeft;  // spin button x -> leftmost label x of the column
    for (const ControlTemplate& c : t->controls) {
        if (c.kind != ControlKind::SpinButton) continue;
        if (const ControlTemplate* label = FindControl(*t, c.id + 300)) {
            auto [it, fresh] = columnLeft.emplace(c.x, label->x);
            if (!fresh) it->second = std::min(it->second, label->x);
        }
    }
    bool question = false;
    for (const ControlTemplate& c : t->controls) {
        if (c.kind == ControlKind::RadioButton && !question) {
            question = true;
            rows.push_back({{"kind", "question"},
                            {"n", kSessionManagerApplications},
                            {"label", Label(kSessionManagerApplications)},
                            {"yes", wt::kQuestionYes},
                            {"no", wt::kQuestionNo}});
        } else if (c.kind == ControlKind::SpinButton) {
            const int n = c.id - 500;
            const ControlTemplate* label = FindControl(*t, c.id + 300);
            const bool indented = label && label->x > columnLeft[c.x];
            rows.push_back({{"kind", "field"}, {"n", n}, {"label", Label(n)}, {"indented", indented}});
        }
    }
    return rows;
}

class Page {
public:
    Page() {
        ::mkdir(kFileFolder, 0700);
        (void)::chdir(kFileFolder);
        e_.SetDisplay(&display_);
    }

    // Texts of the page that do not depend on an estimate.
    std::string Texts() const {
        Json nodeTypes = Json::array();
        std::string question;
        if (const DialogTemplate* t = FindDialogTemplate(19000)) {
            for (const ControlTemplate& c : t->controls) {
                if (c.kind == ControlKind::Static) question = c.text;
                if (c.kind != ControlKind::RadioButton) continue;
                for (NodeType type : kNodeTypes) {
                    const ConfigText* ct = FindConfigText(type);
                    if (ct->radioButton == c.id)
                        nodeTypes.push_back(
                            {{"code", CodeOf(type)}, {"text", ct->radioText}, {"name", ct->nodeType}});
                }
            }
        }
        Json report = Json::object();
        if (const DialogTemplate* t = FindDialogTemplate(20000)) {
            for (const ControlTemplate& c : t->controls) {
                if (c.id == 20015) report["legend"] = c.text;
                if (c.id == 20025) report["breakdown"] = c.text;
                if (c.id == 20035) report["summary"] = c.text;
                if (c.id == 20135) report["description"] = c.text;
            }
        }
        report["names"] = wt::kReportNames;
        namespace bt = breakdown_text;
        return Json{{"appName", gui_text::kAppName},
                    {"version", Format("%s (%s)", gui_text::kVersion, kVersion)},
                    {"edition", wt::kEdition},
                    {"notice", gui_text::kNoticeLines},
                    {"nodeTypeHeading", wt::kNodeTypeHeading},
                    {"nodeTypeQuestion", question},
                    {"nodeTypes", nodeTypes},
                    {"newNodeTypeQuestion", wt::kNewNodeTypeQuestion},
                    {"totalsHeading", wt::kTotalsHeading},
                    {"tasksHeading", wt::kTasksHeading},
                    {"filesHeading", wt::kFilesHeading},
                    {"messagesHeading", wt::kMessagesHeading},
                    {"noMessages", wt::kNoMessages},
                    {"equationLabel", wt::kEquationLabel},
                    {"taskTotalsLabel", wt::kTaskTotalsLabel},
                    {"breakdownTitle", bt::kTitle},
                    {"breakdownHead", {bt::kVirtualStorage, bt::kCommonStorage, bt::kPrivateStorage}},
                    {"dasdTitle", bt::kDasd},
                    {"dasdHead", {bt::kDatabaseName, bt::kRecfm, bt::kLrecl, bt::kBlksize, bt::kBlocks}},
                    {"openFile", wt::kOpenFile},
                    {"opened", wt::kOpened},
                    {"notOpened", wt::kNotOpened},
                    {"saveButton", wt::kSaveButton},
                    {"saveName", wt::kSaveName},
                    {"saved", wt::kSaved},
                    {"report", report},
                    {"reportButton", wt::kReportButton},
                    {"reportNoKind", wt::kReportNoKind},
                    {"reportWritten", wt::kReportWritten},
                    {"linkLabel", wt::kLinkLabel},
                    {"linkCopy", wt::kLinkCopy},
                    {"linkCopied", wt::kLinkCopied},
                    {"linkNotCopied", wt::kLinkNotCopied},
                    {"linkOpened", wt::kLinkOpened},
                    {"linkProblem", wt::kLinkProblem},
                    {"desktopOnly", wt::kDesktopOnly}}
            .dump();
    }

    // A fresh estimate at the defaults of node type `config`, every task form shown.
    std::string Start(int config) {
        Inputs in;
        in.config = NodeTypeOfCode(config);
        return Take(in, true);
    }

    // kalmir-cli's inputs: the node type (0 for none), field values as it takes them after
    // --set (one N=V a line), and a data file. Whether the task forms are shown after.
    std::string Load(int config, const std::string& settings, const std::string& fileName,
                     const std::string& fileBytes, bool hasFile, bool show) {
        Inputs in;
        in.config = NodeTypeOfCode(config);
        try {
            std::size_t at = 0;
            while (at < settings.size()) {
                const std::size_t end = std::min(settings.find('\n', at), settings.size());
                if (end > at) in.settings.push_back(cli::ParseSetting(settings.substr(at, end - at)));
                at = end + 1;
            }
        } catch (const cli::UsageError& u) {
            return Json{{"status", 2}, {"error", u.what()}, {"warnings", Json::array()}}.dump();
        }
        if (hasFile) {
            in.fileName = fileName;
            in.fileBytes = fileBytes;
        }
        return Take(in, show);
    }

    // The estimate of a link's fragment, every task form shown.
    std::string OpenLink(const std::string& fragment) {
        LinkInputs link = ParseLink(fragment);
        if (!link.problem.empty())
            return Json{
                {"status", 2}, {"error", Format(wt::kLinkProblem, link.problem)}, {"warnings", Json::array()}}
                .dump();
        return Take(link.inputs, true);
    }

    // The task forms of the node type with the state of every field.
    std::string Forms() const {
        Json forms = Json::array();
        const ConfigText* c = FindConfigText(e_.config);
        for (Frame f : TaskFrames(e_.config)) {
            const int task = TaskOfFrame(f);
            const auto [common, priv] = e_.TaskTotals(f);
            forms.push_back({{"frame", static_cast<int>(f)},
                             {"task", task},
                             {"name", kTaskNames[static_cast<std::size_t>(task)]},
                             {"title", TaskWindowTitle(task, c ? c->nodeType : "")},
                             {"status", Estimate::TaskTotalsLine(common, priv)},
                             {"rows", FormRows(f)}});
        }
        Json fields = Json::array();
        for (Frame f : TaskFrames(e_.config)) {
            for (int n : FrameFields(f)) {
                Json field = LimitsJson(n, LimitsOf(e_, n));
                field["value"] = e_.fieldlst[static_cast<std::size_t>(n)].Value;
                field["enabled"] = IsEnabled(e_, n);
                fields.push_back(field);
            }
        }
        return Json{{"config", CodeOf(e_.config)},
                    {"nodeType", c ? c->nodeType : ""},
                    {"configLine", c ? c->configLine : ""},
                    {"main", e_.OverallTotalsLine()},
                    {"breakdown", PageDisplay::Breakdown(e_)},
                    {"forms", forms},
                    {"fields", fields},
                    {"link", LinkOf(e_)}}
            .dump();
    }

    // An entry of field n (see FinishEntry): `way` as the page names it, `shown` the value the
    // field shows (null for none), `typed` the open typed entries as field, value before, ...
    std::string Entry(int n, const std::string& way, emscripten::val shown, emscripten::val typed) {
        const std::optional<EntryWay> w = WayOf(way);
        if (!w || !IsUsedField(n)) return "{}";
        std::optional<std::int32_t> value;
        if (!shown.isNull() && !shown.isUndefined()) value = shown.as<std::int32_t>();
        std::vector<FieldValue> open;
        const std::vector<int> flat = emscripten::vecFromJSArray<int>(typed);
        for (std::size_t i = 0; i + 1 < flat.size(); i += 2) open.push_back({flat[i], flat[i + 1]});
        const EntryChanges c = FinishEntry(e_, n, *w, value, open);
        Json out = ChangesJson(e_, c);
        out["lines"] = display_.Take(e_);
        out["link"] = LinkOf(e_);
        return out.dump();
    }

    std::string EquationLine(int n) const { return e_.EquationLine(n); }

    // The user data file of the estimate, 18905 bytes: as kalmir-cli save writes it for the
    // same inputs, which are what the estimate was loaded from (its node type's defaults or a
    // file, and the values given then) and every value changed since. The windows' rules
    // leave limits in the table that kalmir-cli's loading does not put there (a field the node
    // type holds at 0 keeps its own limits there), so the page's own table is saved only if
    // kalmir-cli would not reach the same values.
    emscripten::val Save() {
        Inputs twin = base_;
        for (const FieldDef& f : FieldDefs()) {
            const std::int32_t v = e_.fieldlst[static_cast<std::size_t>(f.n)].Value;
            if (v == baseValues_[static_cast<std::size_t>(f.n)]) continue;
            std::erase_if(twin.settings, [&f](const FieldValue& s) { return s.field == f.n; });
            twin.settings.push_back({f.n, v});
        }
        Estimate cli;
        const bool same = LoadEstimate(cli, twin).status == 0 && cli.config == e_.config &&
                          std::equal(cli.fieldlst.begin(), cli.fieldlst.end(), e_.fieldlst.begin(),
                                     [](const record& a, const record& b) { return a.Value == b.Value; });
        const UserDataImage image = SaveImage(same ? cli : e_);
        MarkSaved(e_);
        const emscripten::val view(emscripten::typed_memory_view(image.size(), image.data()));
        return emscripten::val::global("Uint8Array").new_(view);
    }

    // The report file of kind 1, 2 or 3 with the description and the date line of the time
    // given (the page's clock).
    // The report as {bytes, name}, or {error}.
    emscripten::val Report(int kind, const std::string& description, int year, int month, int day, int hour,
                           int minute) {
        emscripten::val out = emscripten::val::object();
        if (kind < REPORT_BREAKDOWN || kind > REPORT_BOTH) {
            out.set("error", std::string(wt::kReportNoKind));
            return out;
        }
        if (auto refusal = DescriptionRefusal(description, report_text::kDescriptionControl)) {
            out.set("error", *refusal);
            return out;
        }
        const ReportTime time{year, month, day, hour, minute};
        const std::string text = ReportText(e_, static_cast<std::uint16_t>(kind), description, time);
        display_.Take(e_);
        const emscripten::val view(emscripten::typed_memory_view(text.size(), text.data()));
        out.set("bytes", emscripten::val::global("Uint8Array").new_(view));
        out.set("name", std::string(wt::kReportNames[static_cast<std::size_t>(kind - 1)]));
        return out;
    }

    // What kalmir-cli totals and fields print for the estimate.
    std::string Totals(bool json) const { return json ? cli::TotalsJson(e_) : cli::TotalsText(e_); }
    std::string Fields(bool json) const { return json ? cli::FieldsJson(e_) : cli::FieldsText(e_); }
    std::string Link() const { return LinkOf(e_); }
    bool AnyValueDiffersFromDefault() const { return e_.AnyValueDiffersFromDefault(); }

private:
    // Loads into a fresh estimate; only a load that succeeds replaces the page's estimate.
    // With `show` every task form of the node type is then shown as the desktop program shows
    // a window: each field as a value put into it, then the window's limits and availability.
    std::string Take(const Inputs& in, bool show) {
        Estimate fresh;
        const Outcome o = LoadEstimate(fresh, in);
        Json out = {{"status", o.status}, {"error", o.error}, {"warnings", o.warnings}};
        if (o.status != 0) return out.dump();
        e_ = fresh;
        e_.SetDisplay(&display_);
        base_ = in;
        for (std::size_t n = 0; n < kFieldCount; ++n) baseValues_[n] = e_.fieldlst[n].Value;
        Json messages = Json::array();
        if (show) {
            const Estimate::RefreshBatch batch(e_);
            e_.firstrun = 1;
            for (Frame f : TaskFrames(e_.config)) {
                for (int n : FrameFields(f)) {
                    if (n == kSessionManagerApplications) continue;  // an answer, not a field
                    HoldSubareaDefault(e_, n);
                    const EntryChanges c =
                        FinishEntry(e_, n, EntryWay::Set, e_.fieldlst[static_cast<std::size_t>(n)].Value);
                    for (const RangeCorrection& m : c.messages) messages.push_back(MessageJson(e_, m));
                }
                const EntryChanges c = WindowShown(e_, f);
                for (const RangeCorrection& m : c.messages) messages.push_back(MessageJson(e_, m));
            }
            e_.firstrun = 0;
            e_.ShowAllTotals();
        }
        display_.Take(e_);
        out["messages"] = messages;
        return out.dump();
    }

    PageDisplay display_;
    Estimate e_;
    // What the estimate was loaded from, and its values as loaded (before the forms showed).
    Inputs base_;
    std::array<std::int32_t, kFieldCount> baseValues_{};
};

}  // namespace
}  // namespace kalmir::web

EMSCRIPTEN_BINDINGS(kalmir_web) {
    using kalmir::web::Page;
    emscripten::class_<Page>("Page")
        .constructor<>()
        .function("texts", &Page::Texts)
        .function("start", &Page::Start)
        .function("load", &Page::Load)
        .function("openLink", &Page::OpenLink)
        .function("forms", &Page::Forms)
        .function("entry", &Page::Entry)
        .function("equationLine", &Page::EquationLine)
        .function("save", &Page::Save)
        .function("report", &Page::Report)
        .function("totals", &Page::Totals)
        .function("fields", &Page::Fields)
        .function("link", &Page::Link)
        .function("anyValueDiffersFromDefault", &Page::AnyValueDiffersFromDefault);
}
