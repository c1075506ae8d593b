// kalmir-cli rank, fit, table and the estimate as JSON text, each held against separate
// `totals` runs on the same values.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "folder_test.h"
#include "run_process.h"

namespace kalmir::test {
namespace {

using nlohmann::json;
using Args = std::vector<std::string>;

// Status, standard output and standard error come back together, and the tests read JSON from
// standard output only.
ProcessResult Cli(const Args& args) {
    return RunProcess(KALMIR_CLI, args);
}

std::string Fixture(const std::string& f) {
    return std::string(KALMIR_FIXTURES) + "/" + f;
}

// Takes its first list by value, so the caller's list stays unchanged and calls can be nested. The
// order matters: a --set in b comes after one for the same field in a, and the tests need the
// later one to win.
Args Join(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The value is a long long because some fields reach 2147483647 and callers pass a value plus one.
// Set(48, 300) gives "48=300".
std::string Set(int field, long long value) {
    return std::to_string(field) + "=" + std::to_string(value);
}

// `totals --json` for the inputs and, when given, one more --set.
json Totals(const Args& inputs, const Args& more = {}) {
    // The extra option goes last, so it overrides a value that the inputs already set for the same
    // field.
    const auto r = Cli(Join(Join({"totals", "--json"}, inputs), more));
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
}

// Storage below the 16 MB line, common and private together. The rank, fit and table tests all use
// this one sum, so they agree on what the figure means.
double Below16(const json& t) {
    return t["breakdown"]["common_below"].get<double>() + t["breakdown"]["private_below"].get<double>();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before the next run reads it. An existing file is replaced.
void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The estimates of the tests: every node type, with values of its own.
const std::vector<Args>& NodeInputs() {
    // Built once, on the first call. Tests pick entries by index, 0 to 4 for en, nn, subarea, icn
    // and mdh, and use element 1 of an entry as its name in messages. A new entry therefore
    // belongs at the end and must start with --config.
    static const std::vector<Args> inputs = {
        {"--config", "en", "--set", "48=300", "--set", "50=2000"},
        {"--config", "nn", "--set", "2=9999", "--set", "141=400"},
        {"--config", "subarea", "--set", "5=3", "--set", "55=20"},
        {"--config", "icn", "--set", "22=4", "--set", "100=3000"},
        {"--config", "mdh", "--set", "17=8", "--set", "18=6"},
    };
    return inputs;
}

// --- rank ------------------------------------------------------------------------------

TEST(CliRank, CostsAndMarginalCostsEqualSeparateTotalsRuns) {
    // Each node type is ranked by one kind, taken in turn with i % 4: en by total, nn by common,
    // subarea by private, icn by below16, and mdh by total again.
    const char* kinds[] = {"total", "common", "private", "below16"};
    for (std::size_t i = 0; i < NodeInputs().size(); ++i) {
        const Args& inputs = NodeInputs()[i];
        const std::string by = kinds[i % 4];
        const auto r = Cli(Join({"rank", "--json", "--by", by, "--top", "6"}, inputs));
        ASSERT_EQ(r.status, 0) << r.err;
        const json rank = json::parse(r.out);
        ASSERT_EQ(rank["fields"].size(), 6u) << inputs[1];
        // The starting point for every row: costs and marginal costs are both differences from
        // this one run.
        const json asIs = Totals(inputs);
        // Works out the figure the rows are sorted by from the row's own numbers, so the order and
        // the share can be checked without trusting a sort key from the program.
        auto key = [&](const json& row) {
            return by == "total"     ? row["common"].get<double>() + row["private"].get<double>()
                   : by == "common"  ? row["common"].get<double>()
                   : by == "private" ? row["private"].get<double>()
                                     : row["below16"].get<double>();
        };
        // Larger than any storage figure, so the first row always passes the order check.
        double previous = 1e300;
        for (const json& row : rank["fields"]) {
            const int n = row["field"];
            const std::string where = inputs[1] + " by " + by + " field " + std::to_string(n);
            // The order is descending, and equal costs are allowed.
            EXPECT_LE(key(row), previous) << where;
            previous = key(row);
            // A field's cost is the storage saved by putting it at its minimum with all other
            // inputs unchanged, which is why a second full run is needed for each row.
            const json low = Totals(inputs, {"--set", Set(n, row["min"])});
            EXPECT_DOUBLE_EQ(row["common"].get<double>(),
                             asIs["total"]["common"].get<double>() - low["total"]["common"].get<double>())
                << where;
            EXPECT_DOUBLE_EQ(row["private"].get<double>(),
                             asIs["total"]["private"].get<double>() - low["total"]["private"].get<double>())
                << where;
            EXPECT_DOUBLE_EQ(row["below16"].get<double>(), Below16(asIs) - Below16(low)) << where;
            // The whole that a share refers to depends on the kind. For "common" and "private" the
            // kind is itself the key in the totals, so it is used directly.
            const double whole =
                by == "total" ? asIs["total"]["common"].get<double>() + asIs["total"]["private"].get<double>()
                : by == "below16" ? Below16(asIs)
                                  : asIs["total"][by].get<double>();
            // The share is a percentage: a cost of 2 in a whole of 8 would be 25. The small
            // tolerance allows for a different order of the divisions and multiplications.
            EXPECT_NEAR(row["whole_share"].get<double>(), key(row) / whole * 100, 1e-9) << where;
            // At the maximum there is no next value to compare with, so the marginal cost is null.
            // The run below would ask for a value outside the field's range.
            if (row["value"] == row["max"]) {
                EXPECT_TRUE(row["marginal"]["common"].is_null()) << where;
                continue;
            }
            // The marginal cost is what one more unit adds, measured upwards from the present
            // value, while the cost above is measured down to the minimum.
            const json up = Totals(inputs, {"--set", Set(n, row["value"].get<long long>() + 1)});
            for (const char* kind : {"common", "private"}) {
                EXPECT_DOUBLE_EQ(row["marginal"][kind].get<double>(),
                                 up["total"][kind].get<double>() - asIs["total"][kind].get<double>())
                    << where << " " << kind;
            }
        }
    }
}

// The same missing figure has a form of its own in each output: null in JSON, a dash in the text
// and an empty column in CSV.
TEST(CliRank, AFieldAtItsMaximumHasNoMarginalCostInEveryForm) {
    const Args inputs = {"--config", "nn", "--set", "2=9999"};
    const json rank = json::parse(Cli(Join({"rank", "--json"}, inputs)).out);
    // Makes sure the loop met field 2 at all, since its checks would otherwise be passed over in
    // silence.
    bool seen = false;
    for (const json& row : rank["fields"])
        if (row["field"] == 2) {
            seen = true;
            EXPECT_EQ(row["value"], 9999);
            EXPECT_TRUE(row["marginal"]["private"].is_null());
        }
    EXPECT_TRUE(seen);
    const auto text = Cli(Join({"rank"}, inputs));
    EXPECT_NE(text.out.find("\u2014"), std::string::npos) << text.out;
    const auto csv = Cli(Join({"rank", "--csv"}, inputs));
    ASSERT_EQ(csv.status, 0);
    // The columns are number, label, group, value, minimum and maximum. The line end in front ties
    // the match to the start of a row, so a field number that merely ends in 2 cannot match.
    EXPECT_NE(csv.out.find("\n2,Trace table size,major,9999,50,9999,"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find(",,\r\n"), std::string::npos);
}

TEST(CliRank, UsageErrors) {
    const Args cases[] = {
        {"rank", "--config", "nn", "--top", "0"},
        {"rank", "--config", "nn", "--top", "x"},
        {"rank", "--config", "nn", "--by", "shared"},
        {"rank", "--config", "nn", "--csv", "--json"},
    };
    // The message reads elements 3 and 4, so every case needs at least five arguments.
    for (const Args& c : cases) EXPECT_EQ(Cli(c).status, 2) << c[3] << " " << c[4];
}

// --- fit -------------------------------------------------------------------------------

struct FitCase {
    Args inputs;
    int field;
    // Option and amount in turn, such as "--max-private", "40". The list goes to the program as it
    // is and is also read by Holds(), and all the budgets in it have to be kept together.
    Args budgets;
    // False when even the field's minimum breaks a budget.
    bool fits;
};

// Judges a run against the budgets without using the fit command, so its answer is checked by
// separate arithmetic. It accepts any JSON with "total" and "breakdown", which covers a totals
// result and a row of a sweep.
bool Holds(const json& t, const Args& budgets) {
    for (std::size_t i = 0; i + 1 < budgets.size(); i += 2) {
        // Budgets are given in MB and the totals are in K, so "0.5" allows 512.
        const double k = std::stod(budgets[i + 1]) * 1024;
        const double common = t["total"]["common"], priv = t["total"]["private"];
        // An option that is none of the first three is taken as --max-below16, so a new kind of
        // budget needs a branch of its own here.
        const double used = budgets[i] == "--max-common"    ? common
                            : budgets[i] == "--max-private" ? priv
                            : budgets[i] == "--max-total"   ? common + priv
                                                            : Below16(t);
        // Using exactly the budget still fits, which decides the answer at the boundary.
        if (used > k) return false;
    }
    return true;
}

// For each case the answer must keep the budgets in a separate run, and the values above it must
// break them. A case without an answer must fail at the minimum already.
TEST(CliFit, TheMostThatFitsHoldsAndNoHigherValueDoes) {
    const FitCase cases[] = {
        {NodeInputs()[0], 48, {"--max-private", "40"}, true},
        {NodeInputs()[1], 141, {"--max-private", "12", "--max-common", "45"}, true},
        // Above its first two million values: Unique destination resources reach 2147483647.
        {NodeInputs()[1], 100, {"--max-total", "700"}, true},
        {NodeInputs()[2], 55, {"--max-below16", "0.5"}, true},
        {NodeInputs()[3], 100, {"--max-total", "9.5"}, true},
        {NodeInputs()[4], 17, {"--max-common", "2.9"}, true},
        // Even the lowest value breaks the budget.
        {NodeInputs()[1], 48, {"--max-common", "0.5"}, false},
        // Every value fits: the field's maximum.
        {NodeInputs()[2], 5, {"--max-total", "100000"}, true},
    };
    for (const FitCase& c : cases) {
        const std::string where = c.inputs[1] + " field " + std::to_string(c.field);
        const auto r =
            Cli(Join(Join({"fit", "--json", "--field", std::to_string(c.field)}, c.budgets), c.inputs));
        // Status 1 is the answer "nothing fits", not an error, and the JSON is still printed and
        // parsed.
        ASSERT_EQ(r.status, c.fits ? 0 : 1) << where << r.err;
        const json fit = json::parse(r.out);
        EXPECT_EQ(fit["fits"], c.fits) << where;
        if (!c.fits) {
            // It is enough to try the minimum of the field to confirm that the refusal is right
            // for the lowest value.
            EXPECT_FALSE(Holds(Totals(c.inputs, {"--set", Set(c.field, fit["min"])}), c.budgets)) << where;
            EXPECT_TRUE(fit["value"].is_null());
            continue;
        }
        const long long v = fit["value"], max = fit["max"];
        const json at = Totals(c.inputs, {"--set", Set(c.field, v)});
        EXPECT_TRUE(Holds(at, c.budgets)) << where << " at " << v;
        // The totals printed with the answer must be those of the answer itself, not of some other
        // value tried on the way.
        EXPECT_EQ(fit["totals"]["total"], at["total"]) << where;
        // The maximum fits, so there is no higher value to disprove.
        if (v == max) continue;
        // Every higher value breaks a budget: a separate run at the next value, and a sweep
        // through the rest.
        EXPECT_FALSE(Holds(Totals(c.inputs, {"--set", Set(c.field, v + 1)}), c.budgets)) << where;
        // Storage need not rise evenly with a field, so a value further up could fit again even if
        // the next one does not. A wide range is sampled at the sweep's steps and not tried value
        // by value.
        const auto sweep = Cli(Join({"sweep", "--json", "--field", std::to_string(c.field), "--from",
                                     std::to_string(v + 1), "--to", std::to_string(max), "--steps", "200"},
                                    c.inputs));
        ASSERT_EQ(sweep.status, 0) << sweep.err;
        const json rows = json::parse(sweep.out)["rows"];
        for (const json& row : rows) {
            EXPECT_FALSE(Holds(row, c.budgets)) << where << " at " << row["value"];
        }
    }
}

// fit calculates every value of a field up to two million; above that, only a field that
// moves no other field is searched by halving, which holds only while its storage grows with
// its value: the two fields that reach 2147483647, on every node type.
TEST(CliFit, TheFieldsOfBillionsOfValuesNeedMoreStorageWithEveryValue) {
    for (const Args& inputs : NodeInputs()) {
        for (const int field : {100, 140}) {
            // With 1024 steps over the whole range the rows lie about two million apart, so this
            // samples the growth and does not try each value.
            const auto sweep = Cli(Join({"sweep", "--json", "--field", std::to_string(field), "--from", "0",
                                         "--to", "2147483647", "--steps", "1024"},
                                        inputs));
            ASSERT_EQ(sweep.status, 0) << sweep.err;
            // Starts as null, which marks that there is no earlier row to compare with. It is
            // renewed for each field and node type.
            json previous;
            const json rows = json::parse(sweep.out)["rows"];
            for (const json& row : rows) {
                if (row["value"] != row["requested"]) continue;  // DIRSIZE from 1 to 999
                if (!previous.is_null()) {
                    for (const char* kind : {"common", "private"}) {
                        // Equal storage is accepted because figures may stay level between two
                        // rows. What must not happen is a fall, since halving could then settle on
                        // a value below the true answer.
                        EXPECT_GE(row["total"][kind].get<double>(), previous["total"][kind].get<double>())
                            << inputs[1] << " field " << field << " at " << row["value"];
                    }
                    EXPECT_GE(Below16(row), Below16(previous));
                }
                // Reached only by rows whose value was used as requested, so a replaced value is
                // never the base of a comparison.
                previous = row;
            }
        }
    }
}

// The answer goes to standard output in both outcomes, and only the exit status tells a script
// which one it was.
TEST(CliFit, TheTextNamesTheAnswerAndTheBudgets) {
    const auto r = Cli({"fit", "--config", "nn", "--field", "48", "--max-common", "0.5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("no value from 0 to 999999 fits"), std::string::npos) << r.out;
    // The budget is printed with three decimals, and the note in brackets marks it as the one that
    // is broken.
    EXPECT_NE(r.out.find("of at most 0.500 MB (over)"), std::string::npos) << r.out;
    const auto ok =
        Cli({"fit", "--config", "en", "--set", "50=2000", "--field", "48", "--max-private", "40"});
    EXPECT_EQ(ok.status, 0);
    EXPECT_NE(ok.out.find("the most that fits is "), std::string::npos) << ok.out;
}

// For fit, status 1 already means that nothing fits. A file that cannot be opened therefore gives
// 2 here, while totals gives 1 for the same problem.
TEST(CliFit, UsageErrorsAndFilesThatCannotBeUsedAreStatus2) {
    // In order: no budget at all, an exponent, a negative amount, a point without digits after it,
    // a field number that is not an input, and a file that does not exist.
    const Args cases[] = {
        {"fit", "--config", "nn", "--field", "48"},
        {"fit", "--config", "nn", "--field", "48", "--max-common", "1e3"},
        {"fit", "--config", "nn", "--field", "48", "--max-common", "-1"},
        {"fit", "--config", "nn", "--field", "48", "--max-common", "2."},
        {"fit", "--config", "nn", "--field", "1", "--max-common", "2"},
        {"fit", "--user-data", "/nonexistent/estimate.dat", "--field", "48", "--max-common", "2"},
    };
    for (const Args& c : cases) {
        const auto r = Cli(c);
        EXPECT_EQ(r.status, 2) << c.back() << r.err;
        EXPECT_FALSE(r.err.empty());
    }
}

// --- the JSON form -----------------------------------------------------------------------

class CliJsonEstimate : public FolderTest {};

// Goes from binary to JSON and back to binary, and asks for identical bytes, so the JSON form must
// keep everything the binary form holds.
TEST_F(CliJsonEstimate, SavingTheJsonFormAgainGivesTheSameBytes) {
    // A copy, because files from the fixtures are added to the five estimates made from options.
    // They bring in values that the options above do not set.
    std::vector<Args> inputs = NodeInputs();
    inputs.push_back({"--user-data", Fixture("user_data/subarea.dat")});
    inputs.push_back({"--host-data", Fixture("host_data/end_node.txt")});
    inputs.push_back({"--host-data", Fixture("host_data/three_tokens.txt")});
    for (const Args& in : inputs) {
        const std::string where = in[1];
        // The file names are the same in every round, so each save replaces the file of the round
        // before.
        ASSERT_EQ(Cli(Join({"save", "-o", Path("a.dat")}, in)).status, 0) << where;
        // The JSON is made from the saved file and not from the inputs, so that exactly one
        // conversion lies between the two forms.
        ASSERT_EQ(Cli({"save", "--json", "--user-data", Path("a.dat"), "-o", Path("a.json")}).status, 0);
        const auto back = Cli({"save", "--user-data", Path("a.json"), "-o", Path("b.dat")});
        ASSERT_EQ(back.status, 0) << where << back.err;
        const std::string a = ReadAll(Path("a.dat")), b = ReadAll(Path("b.dat"));
        EXPECT_EQ(b.size(), 18905u) << where;
        // Compared inside EXPECT_TRUE so that a failure names the input and does not print two
        // binary files.
        EXPECT_TRUE(a == b) << where;
        EXPECT_EQ(Totals({"--user-data", Path("a.json")}), Totals({"--user-data", Path("a.dat")})) << where;
        // The two forms count as the same estimate. Status 0 means no difference, and the label
        // checked below shows that the JSON file was recognised as such.
        const auto same = Cli({"diff", Path("a.json"), Path("a.dat")});
        EXPECT_EQ(same.status, 0) << where << same.out;
        EXPECT_NE(same.out.find("(JSON estimate)"), std::string::npos);
    }
    ASSERT_EQ(Cli({"save", "--json", "--config", "nn", "--set", "48=20", "-o", Path("c.json")}).status, 0);
    // Uses the a.json left by the last round of the loop, the capture with three tokens, so the
    // order of the inputs above matters here.
    const auto differ = Cli({"diff", "--json", Path("a.json"), Path("c.json")});
    EXPECT_EQ(differ.status, 1);
    const json head = json::parse(ReadAll(Path("c.json")));
    // These header entries are what a reader uses to recognise the file, and the next test changes
    // each of them to see it refused.
    EXPECT_EQ(head["format"], "kalmir-estimate");
    EXPECT_EQ(head["version"], 1);
    EXPECT_EQ(head["node_type"], "nn");
}

// Starts from a good file that the program wrote itself, makes one change at a time, and expects
// each changed file to be refused with a message that names the file and a line.
TEST_F(CliJsonEstimate, ReadingRefusesWhatTheFormatDoesNotHoldWithTheLine) {
    // Fields 48 and 49 are both set to 10 so that they meet: 10 is then the upper limit of field
    // 49. Raising it to 11 breaks its own limits, and lowering field 48 to 5 leaves it above what
    // the estimate can use.
    ASSERT_EQ(
        Cli({"save", "--json", "--config", "nn", "--set", "48=10", "--set", "49=10", "-o", Path("e.json")})
            .status,
        0);
    const std::string good = ReadAll(Path("e.json"));
    auto lineOf = [&](const std::string& part) {
        const auto at = good.find(part);
        EXPECT_NE(at, std::string::npos) << part;
        return std::to_string(1 + std::count(good.begin(), good.begin() + static_cast<long>(at), '\n'));
    };
    const struct {
        // The first match of "from" is replaced by "to", so "from" must be long enough to hit the
        // intended entry.
        std::string from, to;
        std::string message;  // after "FILE: line N: "
    } cases[] = {
        {"\"version\": 1", "\"version\": 2", "format version 2"},
        {"\"format\": \"kalmir-estimate\"", "\"format\": \"other\"", "this is not an estimate"},
        {"\"node_type\": \"nn\"", "\"node_type\": \"xx\"", "node type \"xx\""},
        {"{\"field\": 3, \"label\"", "{\"field\": 3, \"lable\"", "unknown name \"lable\""},
        {"\"label\": \"IOBUF size (bytes)\", \"value\": 256",
         "\"label\": \"IOBUF size (bytes)\", \"value\": \"256\"",
         "\"value\" must be a whole number in field 3"},
        {"\"label\": \"IOBUF size (bytes)\", \"value\": 256",
         "\"label\": \"IOBUF size (bytes)\", \"value\": 256.0", "\"value\" must be a whole number"},
        {"\"label\": \"TOLVs\"", "\"label\": \"CTCs\"", "field 5 is labelled \"CTCs\""},
        {"{\"field\": 3,", "{\"field\": 2,", "field 2 is given twice"},
        {"{\"field\": 3,", "{\"field\": 1,", "1 is not the number of an input field"},
        {"\"value\": 50, \"min\": 50", "\"value\": 40, \"min\": 50", "beyond the widest limits 50 to 9999"},
        {"\"min\": 64, \"max\": 4000", "\"min\": 4000, \"max\": 64", "reversed limits"},
        {"\"label\": \"Activated PUs\", \"value\": 10", "\"label\": \"Activated PUs\", \"value\": 11",
         "outside its limits 0 to 10"},
        {"\"label\": \"Defined PUs\", \"value\": 10", "\"label\": \"Defined PUs\", \"value\": 5",
         "field 49 has the value 10, which the estimate cannot use (limits 0 to 5"},
        {"\"label\": \"TOLVs\", \"value\": 0, \"min\": 0, \"max\": 9999",
         "\"label\": \"TOLVs\", \"value\": 2, \"min\": 0, \"max\": 9999", "node type Network Node has none"},
        {"\"fields\": [", "\"fields\": [,", "not valid JSON"},
        {"\n}\n", "\n}\n{}", "not valid JSON: text after the end"},
    };
    for (const auto& c : cases) {
        std::string text = good;
        const auto at = text.find(c.from);
        // If the saved layout changes, the text to replace is no longer found. The test then has
        // to stop, since reading an unchanged file would say nothing about the case.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        WriteAll(Path("bad.json"), text);
        const auto r = Cli({"totals", "--user-data", Path("bad.json")});
        EXPECT_EQ(r.status, 1) << c.to;
        EXPECT_NE(r.err.find(Path("bad.json") + ": line "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.to << "\n" << r.err;
        // An estimate that was refused must not print any totals, not even for the part read
        // before the error.
        EXPECT_TRUE(r.out.empty());
    }
    // The line named is that of the entry at fault.
    std::string twice = good;
    // Both texts are 12 characters long and hold no line end, so the line found in the good file
    // is also the right one in the changed file.
    twice.replace(twice.find("{\"field\": 3,"), 12, "{\"field\": 2,");
    WriteAll(Path("bad.json"), twice);
    EXPECT_NE(
        Cli({"totals", "--user-data", Path("bad.json")}).err.find("line " + lineOf("{\"field\": 3,") + ":"),
        std::string::npos);
    std::string missing = good;
    const auto entry = missing.find("    {\"field\": 48,");
    // Removes the entry together with its line end, counted from the start of the line up to one
    // past the next line end. The rest stays valid JSON, so the missing field is the only problem.
    missing.erase(entry, missing.find('\n', entry) + 1 - entry);
    WriteAll(Path("bad.json"), missing);
    EXPECT_NE(Cli({"totals", "--user-data", Path("bad.json")}).err.find("field 48 (Defined PUs) is missing"),
              std::string::npos);
}

// --- table -------------------------------------------------------------------------------

class CliTable : public FolderTest {};

// The table must give for each file what a separate totals run gives, list the unusable files with
// their reason, and leave those out of the sums.
TEST_F(CliTable, RowsEqualSeparateTotalsRunsAndTheSumsAddThemUp) {
    Args files;
    for (std::size_t i = 0; i < NodeInputs().size(); ++i) {
        // Alternates the two saved forms: node0.dat, node1.json, node2.dat and so on, so one table
        // mixes both.
        const std::string f = Path("node" + std::to_string(i) + (i % 2 ? ".json" : ".dat"));
        ASSERT_EQ(Cli(Join({"save", "-o", f}, Join(i % 2 ? Args{"--json"} : Args{}, NodeInputs()[i]))).status,
                  0);
        files.push_back(f);
    }
    // The order of these three counts: the loop below takes the last two files as unusable and the
    // one before them as a capture. A further good estimate has to go in front of them.
    files.push_back(Fixture("host_data/end_node.txt"));
    files.push_back(Fixture("user_data/short.dat"));
    files.push_back(Fixture("host_data/wrong_line2.txt"));
    const auto r = Cli(Join({"table", "--json"}, files));
    // One unusable file is enough for status 1, but the table is still printed in full.
    EXPECT_EQ(r.status, 1) << r.err;
    const json table = json::parse(r.out);
    ASSERT_EQ(table["files"].size(), files.size());
    double common = 0, below = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const json& row = table["files"][i];
        EXPECT_EQ(row["file"], files[i]);
        // Such a row has a reason in place of figures, so nothing is compared or added up for it.
        if (i >= files.size() - 2) {
            EXPECT_TRUE(row.contains("problem")) << files[i];
            continue;
        }
        // The table is given bare file names and finds out the kind of each file itself. The
        // totals command has to be told by its option.
        const json t = Totals({i == files.size() - 3 ? "--host-data" : "--user-data", files[i]});
        EXPECT_EQ(row["config"], t["config"]) << files[i];
        EXPECT_EQ(row["common"], t["total"]["common"]) << files[i];
        EXPECT_EQ(row["private"], t["total"]["private"]) << files[i];
        for (const char* k : {"common_above", "common_below", "private_above", "private_below", "dsdb_blocks",
                              "trsdb_blocks"}) {
            EXPECT_EQ(row[k], t["breakdown"][k]) << files[i] << " " << k;
        }
        common += t["total"]["common"].get<double>();
        below += Below16(t);
    }
    // Eight files less the two unusable ones leave six.
    EXPECT_EQ(table["used"], files.size() - 2);
    // The sums are doubles added up on both sides, so a tiny tolerance is allowed, unlike in the
    // rows, which must be equal.
    EXPECT_NEAR(table["sum"]["common"].get<double>(), common, 1e-9);
    EXPECT_NEAR(table["sum"]["common_below"].get<double>() + table["sum"]["private_below"].get<double>(),
                below, 1e-9);
    // The truncated file is second from the end, and its reason must mention the full length a
    // data file has.
    EXPECT_NE(table["files"][files.size() - 2]["problem"].get<std::string>().find("18905"),
              std::string::npos);

    // The text and CSV forms list every file too, the reason in the row of a file not used.
    const auto text = Cli(Join({"table"}, files));
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("cannot be used: is not a valid host data file: line 2"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Sum of 6 of 8 files"), std::string::npos) << text.out;
    const auto csv = Cli(Join({"table", "--csv"}, files));
    EXPECT_EQ(csv.status, 1);
    // Eight files give ten line ends: a row for each file, the unusable ones included, and two
    // lines more.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), static_cast<long>(files.size()) + 2);
    // Every file used: status 0.
    EXPECT_EQ(Cli({"table", files[0], files[1]}).status, 0);
}

TEST(CliTableUsage, InputsOfOneEstimateAndStandardInputAreRefused) {
    // The names need not exist. Status 2 and not 1 shows that the call is refused for its form,
    // before a file is read.
    const Args cases[] = {
        {"table", "--set", "2=60", "a.dat"},
        {"table", "--user-data", "a.dat", "b.dat"},
        {"table", "-"},
        {"table", "--csv", "--json", "a.dat"},
        {"table"},
    };
    for (const Args& c : cases) EXPECT_EQ(Cli(c).status, 2) << c.back();
}

}  // namespace
}  // namespace kalmir::test
