/*
 * Runs the command line program as a child process and checks its totals and fields commands, its
 * warnings and its usage errors. Text output is matched by prefix or by fragment, while JSON goes
 * through CliJson, which expects status 0 and then parses standard output. The tests share no
 * state: a test that needs other settings starts the program again. Expected figures are written
 * out as numbers, so a change in an equation or a default shows up here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run_process.h"

namespace kalmir::test {
namespace {

using nlohmann::json;

ProcessResult Cli(const std::vector<std::string>& args) {
    return RunProcess(KALMIR_CLI, args);
}

// The status check does not stop the function. If the program fails without printing JSON,
// json::parse throws and that ends the test. Standard error appears only in the failure message,
// so a warning alone goes unnoticed here.
json CliJson(const std::vector<std::string>& args) {
    auto r = Cli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
}

TEST(CliTotals, TextShowsTheTotalsLinesBreakdownAndBlocks) {
    auto r = Cli({"totals", "--config", "nn"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(r.out.rfind("Default Common Storage = 2.744 MB    Default Private Storage = 4.695 MB\n"
                          "ZELKO configured as:  Network Node\n",
                          0),
              0u)
        << r.out;
    // Megabytes are kilobytes divided by 1024: 242.0860234375 K, as the JSON test has it, gives
    // 0.236, and 299.640625 K gives 0.293.
    EXPECT_NE(r.out.find("Major Node Activation   Common Storage = 0.236 MB    Private Storage = 0.293 MB\n"),
              std::string::npos);
    // The 64 K that the JSON test expects for private_below is 0.0625 MB, and 0.063 shows the half
    // rounded up.
    EXPECT_NE(r.out.find("Below 16 MB:  Constant            0.231 MB          0.063 MB\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("TRSDB          FB     1000   6000     1\n"), std::string::npos);

    r = Cli({"totals", "--config", "subarea"});
    EXPECT_NE(r.out.find("ZELKO configured as:  Subarea \n"), std::string::npos);
    EXPECT_EQ(r.out.find("APPN Network Setup"), std::string::npos);
    // The row ends in 0, the same value the JSON test expects in dsdb_blocks for a Subarea node.
    EXPECT_NE(r.out.find("DSDB1          FB     1000   6000     0\n"), std::string::npos);
}

TEST(CliTotals, JsonCarriesExactKilobytesForEveryNodeType) {
    // The config may be a name or a number, as the row with "2" shows; code is the number the JSON
    // reports either way.
    struct Case {
        const char* config;
        int code;
        double majcommon, majprivate;
        std::int64_t blocks;
    };
    for (const Case c : {Case{"en", 1, 242.0860234375, 299.640625, 1},
                         {"2", 2, 242.0860234375, 299.640625, 1},
                         {"subarea", 3, 253.3301640625, 303.9765625, 0},
                         {"icn", 4, 253.3301640625, 303.9765625, 1},
                         {"mdh", 5, 242.0860234375, 299.640625, 1}}) {
        const json j = CliJson({"totals", "--config", c.config, "--json"});
        EXPECT_EQ(j["config"], c.code);
        EXPECT_EQ(j["using_defaults"], true);
        // These are exact comparisons of doubles, so JSON output that rounded its figures would
        // fail.
        EXPECT_EQ(j["tasks"]["major"]["common"].get<double>(), c.majcommon) << c.config;
        EXPECT_EQ(j["tasks"]["major"]["private"].get<double>(), c.majprivate) << c.config;
        EXPECT_EQ(j["breakdown"]["dsdb_blocks"], c.blocks);
        EXPECT_EQ(j["breakdown"]["private_below"].get<double>(), 64.0);
        const double total = j["total"]["common"].get<double>();
        EXPECT_EQ(j["breakdown"]["common_above"].get<double>() + j["breakdown"]["common_below"].get<double>(),
                  total);
        // Only the node type's tasks are listed, with a Subarea node's fixed amounts in the
        // APPN task's place: together they make up the totals.
        const bool subarea = c.code == 3;
        EXPECT_EQ(j["tasks"].contains("appn"), !subarea) << c.config;
        // This must stop the test on a mismatch, because reading a missing key of a const json
        // object is undefined.
        ASSERT_EQ(j.contains("fixed"), subarea) << c.config;
        for (const char* kind : {"common", "private"}) {
            double sum = subarea ? j["fixed"][kind].get<double>() : 0.0;
            for (const auto& [task, figures] : j["tasks"].items()) sum += figures[kind].get<double>();
            // Adding the tasks one by one may round differently from the program's own sum, hence
            // the tolerance.
            EXPECT_NEAR(sum, j["total"][kind].get<double>(), 1e-9) << c.config << " " << kind;
        }
    }
    const json nn = CliJson({"totals", "--config", "nn", "--json"});
    EXPECT_EQ(nn["node_type"], "Network Node");
    EXPECT_EQ(nn["tasks"]["appn"]["private"].get<double>(), 4481.46875);
}

TEST(CliTotals, SettingsAreCheckedLikeValuesFromOutside) {
    // An out-of-range number is a warning, not an error, so the status stays 0. The 10 is moved to
    // the nearest limit, 50, while 999 goes back to the default. The warning for field 2 comes
    // first although 140 is set first.
    auto r =
        Cli({"totals", "--config", "nn", "--json", "--set", "140=999", "--set", "2=10", "--set", "48=7"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.err,
        "kalmir-cli: warning: The value you entered for Trace table size (10) is out of range.  It has been "
        "changed to the nearest valid number.  You can change the value to a number from 50 to 9999.\n"
        "kalmir-cli: warning: The value you entered for DIRSIZE (999) is out of range.  It has been changed "
        "to the default.  You can change the value to a number from 1000 to 2147483647.\n");
    const json j = json::parse(r.out);
    EXPECT_EQ(j["using_defaults"], false);
    EXPECT_EQ(j["totals_line"].get<std::string>().rfind("Total Common Storage = ", 0), 0u);

    // Yes to session managers lets the ACBs count.
    const json acb = CliJson({"totals", "--config", "en", "--json", "--set", "125=1", "--set", "126=1024"});
    // With field 125 at 1, the 1024 in field 126 adds 606 K, which is 606 bytes apiece. Without
    // it, the same 1024 adds nothing.
    EXPECT_EQ(acb["tasks"]["major"]["private"].get<double>(), 299.640625 + 606);
    const json no = CliJson({"totals", "--config", "en", "--json", "--set", "126=1024"});
    EXPECT_EQ(no["tasks"]["major"]["private"].get<double>(), 299.640625);
}

TEST(CliFields, ListsTheFieldsOfTheNodeTypesWindows) {
    const json nn = CliJson({"fields", "--config", "nn", "--json", "--set", "7=1", "--set", "9=2"});
    ASSERT_TRUE(nn.is_array());
    // That makes 76 fields; below, a Subarea node has 63 and "en" has 68.
    EXPECT_EQ(nn.size(), 37u + 3 + 19 + 3 + 14);
    const json& first = nn[2];
    EXPECT_EQ(first["field"], 2);
    EXPECT_EQ(first["label"], "Trace table size");
    EXPECT_EQ(first["task"], "Major Node Activation");
    EXPECT_EQ(first["min"], 50);
    EXPECT_EQ(first["max"], 9999);
    // The equation gives 16 + 50 * 4 = 216, so the size in use here is 50, which is also the
    // minimum.
    EXPECT_EQ(first["storage"].get<double>(), 216.0);
    EXPECT_EQ(first["equation"], "Equation: 16 + (Trace table size * 4) = 216.00 K");
    for (const json& f : nn) {
        if (f["field"] == 9) {
            // Field 9 was set to 2 above: 2 * 43000 / 1024 = 83.98.
            EXPECT_EQ(f["equation"], "Equation: (Q58 adapters * 43000) / 1024 = 83.98 K");
        }
        if (f["field"] == 3) {
            EXPECT_TRUE(f["storage"].is_null());
        }
    }

    EXPECT_EQ(CliJson({"fields", "--config", "subarea", "--json"}).size(), 37u + 3 + 20 + 3);
    EXPECT_EQ(CliJson({"fields", "--config", "en", "--json"}).size(), 37u + 3 + 19 + 3 + 6);

    const auto text = Cli({"fields", "--config", "nn"});
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("    2  Major Node Activation  Trace table size"), std::string::npos);
}

TEST(CliUsage, BadArgumentsAreNamedAndExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Messages are compared as prefixes. 2147483648 is one more than a signed 32-bit integer
    // holds. The 2 for field 125 is refused outright, unlike the out-of-range numbers that only
    // draw a warning.
    const Case cases[] = {
        {{"totals", "--config", "xx"}, "kalmir-cli: --config xx: unknown node type"},
        {{"totals", "--config", "6"}, "kalmir-cli: --config 6: unknown node type"},
        {{"totals", "--config", "nn", "--set", "23=4"},
         "kalmir-cli: --set 23=4: 23 is not the number of an input field"},
        {{"totals", "--config", "nn", "--set", "150=4"}, "kalmir-cli: --set 150=4: 150"},
        {{"totals", "--config", "nn", "--set", "2=abc"}, "kalmir-cli: --set 2=abc: 'abc' is not an integer"},
        {{"totals", "--config", "nn", "--set", "2=2147483648"},
         "kalmir-cli: --set 2=2147483648: '2147483648'"},
        {{"totals", "--config", "nn", "--set", "2"}, "kalmir-cli: --set 2: expected FIELD=VALUE"},
        {{"totals", "--config", "nn", "--set", "125=2"}, "kalmir-cli: --set 125=2: field 125"},
        {{"totals"}, "kalmir-cli: --config is required"},
        {{"--config", "nn"}, "kalmir-cli: A subcommand is required"},
    };
    for (const auto& c : cases) {
        auto r = Cli(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        // Exactly one line feed means the error is a single line, with no help text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(CliUsage, HelpExplainsEveryOption) {
    auto r = Cli({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* s : {"--config", "--set", "--json", "totals", "fields", "Example"})
        EXPECT_NE(r.out.find(s), std::string::npos) << s;
}

}  // namespace
}  // namespace kalmir::test
