// kalmir-cli sweep and diff.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "folder_test.h"
#include "run_process.h"

namespace kalmir::test {
namespace {

using nlohmann::json;
using Args = std::vector<std::string>;

// Each call starts a fresh run of the program, so two calls share nothing but files on disk.
// Callers check `status` before they read `out`, since a refused command leaves `out` empty and
// json::parse would throw on it.
ProcessResult Cli(const Args& args) {
    return RunProcess(KALMIR_CLI, args);
}

std::string Fixture(const std::string& f) {
    return std::string(KALMIR_FIXTURES) + "/" + f;
}

// `a` is taken by value, so a shared base list stays as it was and can be extended again for the
// next run. The words of `b` come last, and tests that give the same `--set` field twice count on
// that order.
Args Join(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every amount of a sweep row against the same amount of a `totals --json` run; the tasks
// and fixed amounts of both are what their totals are made of.
void ExpectSameTotals(const json& row, const json& totals, const std::string& where) {
    // These comparisons are exact, with no tolerance: the sweep and the separate run must print
    // the same numbers, not merely close ones.
    EXPECT_EQ(row["total"], totals["total"]) << where;
    EXPECT_EQ(row["tasks"], totals["tasks"]) << where;
    // Both sides must agree on whether there are fixed amounts before either is read, because `[]`
    // with a missing key on a const json object is undefined behaviour. The same guard returns
    // where the sum is started.
    EXPECT_EQ(row.contains("fixed"), totals.contains("fixed")) << where;
    if (row.contains("fixed")) {
        EXPECT_EQ(row["fixed"], totals["fixed"]) << where;
    }
    // Checks the row against itself: fixed amounts plus the tasks must give the total, separately
    // for common and private storage. The tolerance of 1e-9 is for the rounding of the additions
    // done here, which may run in another order than the program's own.
    for (const char* kind : {"common", "private"}) {
        double sum = row.contains("fixed") ? row["fixed"][kind].get<double>() : 0.0;
        for (const auto& [task, figures] : row["tasks"].items()) sum += figures[kind].get<double>();
        EXPECT_NEAR(sum, row["total"][kind].get<double>(), 1e-9) << where << " " << kind;
    }
    for (const char* key : {"common_above", "common_below", "private_above", "private_below"}) {
        EXPECT_EQ(row["breakdown"][key], totals["breakdown"][key]) << where << " " << key;
    }
}

// One sweep and what its rows must hold. `requested` and `used` are parallel and must have equal
// length, as one index walks both. Where the two differ, the value was moved and `why` is
// compared; a case that moves nothing leaves `why` empty.
struct SweepCase {
    // Handed unchanged to the sweep and to each totals run. It needs at least two words, because
    // the second one labels the case in failure messages.
    Args inputs;  // --config / data file / --set
    int field;
    Args range;
    std::vector<int> requested, used;  // the values asked for and those the estimate uses
    const char* why;                   // of each moved value
};

TEST(CliSweep, RowsEqualSeparateTotalsRunsForTheSameValues) {
    // `--steps` counts intervals, so 30 to 70 in 2 steps has an increment of 20 and gives three
    // rows. `--step` is the increment itself and stops before passing `--to`: 1000 down to 0 by
    // 400 ends at 200, as -200 would lie beyond. With neither, as in 0 to 2, the values go up by
    // 1.
    const SweepCase cases[] = {
        // Trace table size 50 to 9999: the top of the range is pulled down to 9999.
        {{"--config", "nn"},
         2,
         {"--from", "9980", "--to", "10010", "--step", "10"},
         {9980, 9990, 10000, 10010},
         {9980, 9990, 9999, 9999},
         "limits"},
        // ... and the bottom pulled up to 50, in equal steps.
        {{"--config", "en", "--set", "48=300"},
         2,
         {"--from", "30", "--to", "70", "--steps", "2"},
         {30, 50, 70},
         {50, 50, 70},
         "limits"},
        // Defined PUs of a Subarea node, with a setting of the same field replaced by the sweep.
        {{"--config", "subarea", "--set", "48=5", "--set", "50=4000"},
         48,
         {"--from", "0", "--to", "100", "--steps", "4"},
         {0, 25, 50, 75, 100},
         {0, 25, 50, 75, 100},
         ""},
        // Unique destination resources of an Interchange Node, downwards.
        {{"--config", "icn", "--set", "109=5"},
         100,
         {"--from", "1000", "--to", "0", "--step", "400"},
         {1000, 600, 200},
         {1000, 600, 200},
         ""},
        // From a user data file and from a host data capture.
        {{"--user-data", Fixture("user_data/subarea.dat")},
         55,
         {"--from", "0", "--to", "9", "--steps", "3"},
         {0, 3, 6, 9},
         {0, 3, 6, 9},
         ""},
        {{"--host-data", Fixture("host_data/end_node.txt")},
         62,
         {"--from", "0", "--to", "5000", "--steps", "2"},
         {0, 2500, 5000},
         {0, 2500, 5000},
         ""},
        // Values the estimate uses as 0 whatever they are: TOLVs on a node type without
        // subarea support, Switched PUs while Switched nodes is 0, PIU trace buffers without
        // a buffer size.
        {{"--config", "nn"},
         5,
         {"--from", "0", "--to", "10", "--step", "5"},
         {0, 5, 10},
         {0, 0, 0},
         "node_type"},
        {{"--config", "mdh"}, 120, {"--from", "0", "--to", "2"}, {0, 1, 2}, {0, 0, 0}, "node_type"},
        {{"--config", "nn"},
         67,
         {"--from", "0", "--to", "10", "--step", "5"},
         {0, 5, 10},
         {0, 0, 0},
         "main_field"},
        {{"--config", "nn", "--set", "17=0"},
         18,
         {"--from", "0", "--to", "8", "--step", "4"},
         {0, 4, 8},
         {0, 0, 0},
         "main_field"},
        {{"--config", "icn"}, 121, {"--from", "0", "--to", "3", "--step", "3"}, {0, 3}, {0, 0}, "main_field"},
    };
    for (const SweepCase& c : cases) {
        const std::string where = c.inputs[1] + " field " + std::to_string(c.field);
        const auto sweep =
            Cli(Join(Join({"sweep", "--json", "--field", std::to_string(c.field)}, c.range), c.inputs));
        // A fatal check, because the output is parsed next. It ends the whole test, so the cases
        // after a failing one are not run.
        ASSERT_EQ(sweep.status, 0) << where << sweep.err;
        // Held as a copy, not a reference: the parsed document is a temporary that is gone at the
        // end of this statement.
        const json rows = json::parse(sweep.out)["rows"];
        // The loop below indexes `requested` and `used` by row number, so a surplus row would read
        // past their ends.
        ASSERT_EQ(rows.size(), c.requested.size()) << where;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]["requested"], c.requested[i]) << where;
            EXPECT_EQ(rows[i]["value"], c.used[i]) << where;
            const bool moved = c.requested[i] != c.used[i];
            // An empty `moved` list becomes a null value, which is tested before `["field"]` is
            // applied to it. The reference keeps the temporary result of the conditional alive
            // until the end of the loop body.
            const json& first = rows[i]["moved"].empty() ? json() : rows[i]["moved"][0];
            // The swept field must head the list exactly when its value was changed: in the first
            // case 10000 becomes 9999 and is listed, while 9980 stays and is not. An entry for
            // some other field does not count as a move here.
            EXPECT_EQ(!first.is_null() && first["field"] == c.field, moved) << where;
            if (moved) {
                EXPECT_EQ(first["why"], std::string(c.why)) << where;
            }
            // The totals run gets the requested value, not the corrected one, so it has to make
            // the same correction by itself. The setting is added after the case's own inputs:
            // with `48=5` among them and `48=25` added, the later one has to win for the row to
            // match.
            const auto totals =
                Cli(Join(Join({"totals", "--json"}, c.inputs),
                         {"--set", std::to_string(c.field) + "=" + std::to_string(c.requested[i])}));
            ASSERT_EQ(totals.status, 0) << totals.err;
            ExpectSameTotals(rows[i], json::parse(totals.out),
                             where + " value " + std::to_string(c.requested[i]));
        }
    }
}

TEST(CliSweep, MovedValuesAreShownInEveryForm) {
    // Defined PUs 0 on a Subarea node also pulls Activated PUs (49) down with it; the setting
    // of Trace table size is out of range in every row, and so also told once on standard error.
    const Args args = {"sweep", "--config", "subarea", "--set", "2=10", "--field",
                       "48",    "--from",   "0",       "--to",  "1"};
    const auto table = Cli(args);
    ASSERT_EQ(table.status, 0) << table.err;
    // The whole of standard error is compared, so the warning must come once although field 2 is
    // corrected in both rows.
    EXPECT_EQ(
        table.err,
        "kalmir-cli: warning: The value you entered for Trace table size (10) is out of range.  It has been "
        "changed to the nearest valid number.  You can change the value to a number from 50 to 9999.\n");
    EXPECT_NE(table.out.find("Sweep of field 48, Defined PUs (Subarea), storage in MB\n"), std::string::npos);
    EXPECT_NE(table.out.find("  field 2 moved from 10 to 50 (limits 50 to 9999); field 49 moved from 1 to 0 "
                             "(limits 0 to 0)\n"),
              std::string::npos)
        << table.out;
    // "moved to" is the wording for the swept field itself, while other fields read "field N moved
    // from". Field 48 is taken as given at 0 and at 1, so the first form must not appear.
    EXPECT_EQ(table.out.find("moved to"), std::string::npos) << table.out;

    const auto csv = Cli(Join(args, {"--csv"}));
    ASSERT_EQ(csv.status, 0);
    // `rfind` with position 0 can match only at the very start, so this is a test for a prefix.
    // The same idiom is used for the rows and messages below.
    EXPECT_EQ(csv.out.rfind("requested,value,moved,total_common_k,total_private_k,major_common_k,", 0), 0u);
    // Each entry in the `moved` column reads field:entered->used:reason, with a blank between
    // entries. The leading line end ties the match to the start of a row, where the requested and
    // the used value stand.
    EXPECT_NE(csv.out.find("\r\n0,0,2:10->50:limits 49:1->0:limits,"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\r\n1,1,2:10->50:limits,"), std::string::npos) << csv.out;
    // One header and the rows for 0 and 1 make three lines, the last one ended as well.
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 3);

    // Activated PUs 5 are moved at every value below 5, with limits that follow the swept
    // Defined PUs, the estimate's own 1 included; at 5 and 6 they hold. Each row says so, and
    // standard error says nothing that holds for only some rows.
    const Args pus = {"sweep", "--config", "nn", "--set", "49=5", "--field",
                      "48",    "--from",   "0",  "--to",  "6"};
    const auto pusCsv = Cli(Join(pus, {"--csv"}));
    ASSERT_EQ(pusCsv.status, 0) << pusCsv.err;
    EXPECT_EQ(pusCsv.err, "");
    // Lines are split at '\n', which leaves the '\r' at the end of each. That does no harm, since
    // only the beginnings of the lines are compared.
    std::istringstream lines(pusCsv.out);
    std::string line;
    std::getline(lines, line);
    for (int i = 0; i <= 6; ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        // For 3 the row must begin "3,3,49:5->3:limits,"; for 5 the column is empty and it begins
        // "5,5,,". The comma after the entry is part of the match, so a second entry would be
        // noticed.
        const std::string moved = i < 5 ? "49:5->" + std::to_string(i) + ":limits" : "";
        EXPECT_EQ(line.rfind(std::to_string(i) + "," + std::to_string(i) + "," + moved + ",", 0), 0u) << line;
    }
    const auto pusJson = Cli(Join(pus, {"--json"}));
    EXPECT_EQ(pusJson.err, "");
    const json pusRows = json::parse(pusJson.out)["rows"];
    ASSERT_EQ(pusRows.size(), 7u);
    EXPECT_EQ(pusRows[1]["moved"].size(), 1u);
    EXPECT_EQ(pusRows[1]["moved"][0]["corrected"], 1);
    // A Subarea node has no APPN task; its fixed amounts have columns of their own.
    EXPECT_EQ(csv.out.find("appn"), std::string::npos);
    EXPECT_NE(csv.out.find(",dynamic_private_k,fixed_common_k,fixed_private_k,common_above_16mb_k,"),
              std::string::npos)
        << csv.out;
    EXPECT_NE(csv.out.find(",2392,3580,"), std::string::npos) << csv.out;
    EXPECT_NE(table.out.find("  Dynamic               Fixed amounts         Above 16 MB"), std::string::npos)
        << table.out;
    // The table shows in MB what the CSV gives in K: 2392 / 1024 is 2.336 and 3580 / 1024 is
    // 3.496, rounded to three places.
    EXPECT_NE(table.out.find("      2.336      3.496      2.368"), std::string::npos) << table.out;
    const auto nnCsv = Cli({"sweep", "--config", "nn", "--field", "48", "--from", "1", "--to", "1", "--csv"});
    EXPECT_NE(nnCsv.out.find(",appn_private_k,common_above_16mb_k,"), std::string::npos) << nnCsv.out;
    EXPECT_EQ(nnCsv.out.find("fixed"), std::string::npos) << nnCsv.out;

    const auto top = Cli({"sweep", "--config", "nn", "--field", "2", "--from", "9999", "--to", "10000"});
    EXPECT_NE(top.out.find("      10000       9999 "), std::string::npos) << top.out;
    EXPECT_NE(top.out.find("  moved to 9999 (limits 50 to 9999)\n"), std::string::npos) << top.out;

    // Values set to 0 say why, in every form.
    struct Zeroed {
        Args args;
        const char* note;   // of the last row
        const char* entry;  // its CSV entry
        const char* message;
    };
    // The words here leave out the command, which is put in front in the loop. Each range has to
    // end at the value that causes the zero, since the checks look at the last row; that is why
    // the sweep of field 17 runs downwards from 5 to 0.
    const Zeroed zeroed[] = {
        {{"--config", "nn", "--field", "5", "--from", "0", "--to", "5", "--step", "5"},
         "  moved to 0 (node type Network Node has none)\n",
         "\r\n5,0,5:5->0:node_type,",
         "The value you entered for TOLVs (5) has been changed to 0: a node of type Network Node has none."},
        {{"--config", "nn", "--field", "67", "--from", "0", "--to", "5", "--step", "5"},
         "  moved to 0 (field 66 is 0)\n",
         "\r\n5,0,67:5->0:main_field_66,",
         "The value you entered for Switched PUs (5) has been changed to 0 because Switched nodes is 0."},
        // Sweeping the main field to 0 moves the default of its dependent field.
        {{"--config", "en", "--field", "17", "--from", "5", "--to", "0"},
         "  field 18 moved from 4 to 0 (field 17 is 0)\n",
         "\r\n0,0,18:4->0:main_field_17,",
         "The value you entered for PIU trace buff (num) (4) has been changed to 0 because PIU trace buff "
         "(size) is 0."},
        // The swept field's own value in the estimate is replaced, so it is not warned of.
        {{"--config", "nn", "--set", "17=0", "--field", "18", "--from", "0", "--to", "4", "--step", "4"},
         "  moved to 0 (field 17 is 0)\n",
         "\r\n4,0,18:4->0:main_field_17,",
         "The value you entered for PIU trace buff (num) (4) has been changed to 0 because PIU trace buff "
         "(size) is 0."},
    };
    for (const Zeroed& z : zeroed) {
        const Args sweep = Join({"sweep"}, z.args);
        const auto text = Cli(sweep), csvText = Cli(Join(sweep, {"--csv"}));
        // The note must be the last thing printed, so nothing may follow the notes of the final
        // row.
        EXPECT_TRUE(text.out.ends_with(z.note)) << text.out;
        EXPECT_EQ(text.err, "");
        EXPECT_NE(csvText.out.find(z.entry), std::string::npos) << csvText.out;
        const json rows = json::parse(Cli(Join(sweep, {"--json"})).out)["rows"];
        const json& moved = rows.back()["moved"];
        // Exactly one value may be moved in the last row, so a correction that drags a further
        // field along would show up here.
        ASSERT_EQ(moved.size(), 1u) << rows;
        EXPECT_EQ(moved[0]["message"], z.message);
    }

    // A value given with --set that the estimate uses as 0 is warned of, as one out of range is.
    const auto set = Cli({"totals", "--config", "mdh", "--set", "11=3", "--set", "69=2"});
    // A corrected value is a warning and not an error: the run still ends with 0.
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.err,
              "kalmir-cli: warning: The value you entered for CTCs (3) has been changed to 0: a node of type "
              "Migration Data Host has none.\n"
              "kalmir-cli: warning: The value you entered for Group names (2) has been changed to 0 because "
              "Switched nodes is 0.\n");
}

TEST(CliSweep, BadOptionsAreNamedAndExitWithTwo) {
    struct Case {
        Args args;
        const char* message;
    };
    // Complete but for `--field`, which the cases add. The last two cases are written out in full
    // because an option can only be left out, not taken away from this list.
    const Args base = {"sweep", "--config", "nn", "--from", "1", "--to", "5"};
    const Case cases[] = {
        {Join(base, {"--field", "23"}), "kalmir-cli: --field 23: not the number of an input field"},
        {Join(base, {"--field", "2", "--step", "0"}),
         "kalmir-cli: --step 0: the increment must be at least 1"},
        {Join(base, {"--field", "2", "--steps", "0"}), "kalmir-cli: --steps 0: the number of steps must be"},
        {Join(base, {"--field", "2", "--step", "1", "--steps", "2"}), "kalmir-cli: --step excludes --steps"},
        {Join(base, {"--field", "2", "--csv", "--json"}), "kalmir-cli: --csv and --json: choose one"},
        {Join(base, {"--field", "125"}), "kalmir-cli: --field 125: field 125"},
        {{"sweep", "--config", "nn", "--field", "2", "--to", "5"}, "kalmir-cli: --from is required"},
        {{"sweep", "--field", "2", "--from", "1", "--to", "5"}, "kalmir-cli: --config is required"},
    };
    for (const Case& c : cases) {
        const auto r = Cli(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        // Only the beginning is compared, as several of the messages continue after the part given
        // here.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// Every integer on the command line is decimal digits with an optional sign, within its
// option's limits: no hexadecimal, octal, exponent, fraction or blank, and no value that
// wraps or is clipped to fit.
TEST(CliArguments, EveryIntegerIsSignedDecimalWithinItsLimits) {
    const Args base = {"sweep", "--config", "nn"};
    // The expected limits differ by option: `--from`, `--to`, `--field` and the value in `--set`
    // are held to 32 bits, `--step` and `--steps` to 64.
    const std::string int32 = "from -2147483648 to 2147483647";
    const std::string int64 = "from -9223372036854775808 to 9223372036854775807";
    struct Refused {
        Args args;
        std::string message;
    };
    // The numbers sit where a lax reader would slip: 18446744073709551616 is 2^64 and would wrap
    // to 0, while 9223372036854775808 and 2147483648 are one above the largest 64-bit and 32-bit
    // values. Read as hexadecimal, 0x30 would be 48, a real field, so taking it would go
    // unnoticed.
    const Refused refused[] = {
        {{"--field", "48", "--from", "1", "--to", "9", "--step", "18446744073709551616"},
         "--step 18446744073709551616: not a decimal integer " + int64},
        {{"--field", "48", "--from", "1", "--to", "9", "--step", "1e23"},
         "--step 1e23: not a decimal integer " + int64},
        {{"--field", "48", "--from", "1", "--to", "9", "--step", "0x10"},
         "--step 0x10: not a decimal integer " + int64},
        {{"--field", "48", "--from", "1", "--to", "9", "--steps", "9223372036854775808"},
         "--steps 9223372036854775808: not a decimal integer " + int64},
        {{"--field", "48", "--from", "0x10", "--to", "99"}, "--from 0x10: not a decimal integer " + int32},
        {{"--field", "48", "--from", " 5", "--to", "99"}, "--from  5: not a decimal integer " + int32},
        {{"--field", "48", "--from", "5 ", "--to", "99"}, "--from 5 : not a decimal integer " + int32},
        {{"--field", "48", "--from", "5.0", "--to", "99"}, "--from 5.0: not a decimal integer " + int32},
        {{"--field", "48", "--from", "+-5", "--to", "99"}, "--from +-5: not a decimal integer " + int32},
        {{"--field", "48", "--from", "", "--to", "99"}, "--from : not a decimal integer " + int32},
        {{"--field", "48", "--from", "1", "--to", "2147483648"},
         "--to 2147483648: not a decimal integer " + int32},
        {{"--field", "0x30", "--from", "1", "--to", "9"}, "--field 0x30: not a decimal integer " + int32},
        {{"--field", "48", "--from", "1", "--to", "9", "--set", "48=0x10"},
         "--set 48=0x10: '0x10' is not an integer " + int32},
        {{"--field", "48", "--from", "1", "--to", "9", "--set", "0x30=5"},
         "--set 0x30=5: 0x30 is not the number of an input field"},
    };
    for (const Refused& c : refused) {
        const auto r = Cli(Join(base, c.args));
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err, "kalmir-cli: " + c.message + "\n");
        EXPECT_EQ(r.out, "");
    }

    struct Taken {
        Args args;
        std::vector<int> requested;
    };
    // Leading zeros do not mean octal: "010" is 10, not 8. With the largest 64-bit step the sweep
    // from 0 to 20 has the single row 0, since the next value lies far past the end.
    const Taken taken[] = {
        {{"--field", "048", "--from", "010", "--to", "+12", "--step", "+1"}, {10, 11, 12}},
        {{"--field", "+48", "--from", "-0", "--to", "0020", "--step", "9223372036854775807"}, {0}},
        {{"--field", "48", "--from", "2", "--to", "4", "--steps", "02"}, {2, 3, 4}},
    };
    for (const Taken& c : taken) {
        const auto r = Cli(Join(Join(base, c.args), {"--json"}));
        ASSERT_EQ(r.status, 0) << r.err;
        const json j = json::parse(r.out);
        EXPECT_EQ(j["field"], 48);
        std::vector<int> requested;
        for (const auto& row : j["rows"]) requested.push_back(row["requested"].get<int>());
        EXPECT_EQ(requested, c.requested) << r.out;
    }
}

class CliDiff : public FolderTest {
protected:
    // Makes the input file with the program's own `save` command and returns its path. A failed
    // save is recorded but does not stop the test, because a fatal check cannot be used in a
    // function that returns a value; the commands that read the file would then fail too.
    std::string Saved(const std::string& name, const Args& inputs) {
        const std::string path = Path(name);
        const auto r = Cli(Join(Join({"save", "-o", path}, inputs), {}));
        EXPECT_EQ(r.status, 0) << r.err;
        return path;
    }
};

TEST_F(CliDiff, AFileComparedWithItselfIsTheSame) {
    for (const std::string& f : {Fixture("user_data/subarea.dat"), Fixture("host_data/end_node.txt")}) {
        const auto r = Cli({"diff", f, f});
        // `diff` ends with 0 when the estimates are the same, with 1 when they differ and with 2
        // when it cannot compare them. The tests below rely on keeping 1 and 2 apart.
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("The estimates are the same.\n"), std::string::npos) << r.out;
        const auto j = Cli({"diff", "--json", f, f});
        EXPECT_EQ(j.status, 0);
        const json d = json::parse(j.out);
        EXPECT_EQ(d["same"], true);
        EXPECT_TRUE(d["fields"].empty());
        EXPECT_EQ(d["totals"]["total"]["common"]["change"], 0.0);
    }
}

TEST_F(CliDiff, ListsExactlyTheChangedFieldsAndTheRightDeltas) {
    // Field 100 is set alike in both files, so it must not be listed as a change. Field 2 is given
    // again for the second file, where the later 75 replaces 60.
    const Args common = {"--config", "nn", "--set", "2=60", "--set", "100=300"};
    const std::string a = Saved("a.dat", common);
    const std::string b =
        Saved("b.dat", Join(common, {"--set", "48=250", "--set", "2=75", "--set", "62=40"}));
    const auto r = Cli({"diff", "--json", a, b});
    EXPECT_EQ(r.status, 1) << r.err;
    const json d = json::parse(r.out);
    EXPECT_EQ(d["same"], false);
    EXPECT_EQ(d["a"]["kind"], "user data");
    ASSERT_EQ(d["fields"].size(), 3u) << d["fields"];
    // Field number, value in A and value in B. The 1 and the 0 are what the configuration holds
    // when nothing is set. The list must come in order of field number, although the settings were
    // given as 48, 2, 62.
    const int fields[3][3] = {{2, 60, 75}, {48, 1, 250}, {62, 0, 40}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d["fields"][i]["field"], fields[i][0]);
        EXPECT_EQ(d["fields"][i]["a"], fields[i][1]);
        EXPECT_EQ(d["fields"][i]["b"], fields[i][2]);
        EXPECT_EQ(d["fields"][i]["change"], fields[i][2] - fields[i][1]);
    }
    EXPECT_EQ(d["fields"][1]["label"], "Defined PUs");

    // Every delta is the difference of the two estimates' own totals.
    const json ta = json::parse(Cli({"totals", "--json", "--user-data", a}).out);
    const json tb = json::parse(Cli({"totals", "--json", "--user-data", b}).out);
    for (const char* task : {"major", "network", "session", "dynamic", "appn"}) {
        for (const char* kind : {"common", "private"}) {
            const json& m = d["totals"][task][kind];
            const double va = ta["tasks"][task][kind], vb = tb["tasks"][task][kind];
            EXPECT_EQ(m["a"].get<double>(), va) << task << kind;
            EXPECT_EQ(m["change"].get<double>(), vb - va) << task << kind;
            // The percentage is relative to A, so it has no meaning when A is 0, and the program
            // must then give null.
            if (va != 0) {
                EXPECT_DOUBLE_EQ(m["percent"].get<double>(), (vb - va) / va * 100) << task << kind;
            } else {
                EXPECT_TRUE(m["percent"].is_null());
            }
        }
    }
    const double ca = ta["total"]["common"], cb = tb["total"]["common"];
    EXPECT_EQ(d["totals"]["total"]["common"]["change"].get<double>(), cb - ca);

    const auto text = Cli({"diff", a, b});
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("   48  Defined PUs"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("+249\n"), std::string::npos) << text.out;
    // The blanks around the number keep the search to the field column, so a 100 inside some
    // larger figure does not count.
    EXPECT_EQ(text.out.find("  100  "), std::string::npos) << text.out;
}

TEST_F(CliDiff, ComparesAUserDataFileWithAHostDataCapture) {
    // Saves the capture as a user data file and compares the two, so saving must keep whatever the
    // estimate takes from the capture.
    const std::string a = Saved("en.dat", {"--host-data", Fixture("host_data/end_node.txt")});
    const auto same = Cli({"diff", a, Fixture("host_data/end_node.txt")});
    EXPECT_EQ(same.status, 0) << same.out << same.err;
    // This capture names no node type, so `--config` has to supply one for A. B brings its own
    // type and must keep it: it is shown as End Node, not Network Node.
    const auto nt = Cli({"diff", "--config", "nn", Fixture("host_data/no_node_type.txt"), a});
    EXPECT_EQ(nt.status, 1) << nt.err;
    EXPECT_NE(nt.out.find("Node type:  A Network Node    B End Node\n"), std::string::npos) << nt.out;
}

TEST_F(CliDiff, BadFilesAreRefusedWithTheReadersMessages) {
    const std::string good = Fixture("user_data/subarea.dat");
    struct Case {
        Args args;
        std::string messageFrom;  // the same file given to --user-data / --host-data
    };
    const Case cases[] = {
        {{"diff", good, Fixture("user_data/short.dat")}, "--user-data"},
        {{"diff", Fixture("host_data/wrong_line2.txt"), good}, "--host-data"},
        {{"diff", good, dir_ + "/missing.dat"}, "--host-data"},
    };
    for (const Case& c : cases) {
        // Finds which of the two operands is the bad one, as it stands second in some cases and
        // first in another.
        const std::string& bad = c.args[1] == good ? c.args[2] : c.args[1];
        const auto r = Cli(c.args);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.out, "");
        const auto reader = Cli({"totals", "--config", "nn", c.messageFrom, bad});
        // The same bad file ends a totals run with 1 but `diff` with 2, where 1 already means that
        // the estimates differ. The message, however, must be the same word for word.
        EXPECT_EQ(reader.status, 1);
        EXPECT_EQ(r.err, reader.err) << bad;
    }
    const auto noType = Cli({"diff", Fixture("host_data/no_node_type.txt"), good});
    EXPECT_EQ(noType.status, 2);
    EXPECT_NE(noType.err.find("names no node type"), std::string::npos) << noType.err;
    // Usage errors name the real problem, wherever --set stands: it takes no file names.
    const std::string noInputs =
        "kalmir-cli: diff compares the two files it is given; --user-data, --host-data and --set do not "
        "apply\n";
    struct Usage {
        Args args;
        std::string err;
    };
    // In the fifth case `--set` takes the first file name as its value, which leaves a single
    // operand. The message must still be about `--set` and not "B is required". Likewise "48=x" is
    // refused for the option, not for its malformed number.
    const Usage usages[] = {
        {{"diff", good}, "kalmir-cli: B is required\n"},
        {{"diff"}, "kalmir-cli: A is required\n"},
        {{"diff", good, good, "--set", "2=60"}, noInputs},
        {{"diff", "--set", "48=3", good, good}, noInputs},
        {{"diff", "--set", good, good}, noInputs},
        {{"diff", "--set", "48=x", good}, noInputs},
        {{"diff", "--user-data", good, good, good}, noInputs},
    };
    for (const Usage& u : usages) {
        const auto r = Cli(u.args);
        EXPECT_EQ(r.status, 2) << u.err;
        EXPECT_EQ(r.err, u.err);
        EXPECT_EQ(r.out, "");
    }
    // Standard input cannot give both sides; its one read is refused before anything is read.
    const auto twice = Cli({"diff", "-", "-"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.err,
              "kalmir-cli: diff - -: standard input can be only one of the two estimates (./- names a file "
              "called -)\n");
    EXPECT_EQ(twice.out, "");
}

}  // namespace
}  // namespace kalmir::test
