/*
 * Checks the equation line that an estimate shows for a field. A fixed list compares whole lines
 * letter by letter, a sweep over the field definitions looks for formats left half filled, and the
 * last test does the arithmetic again from the text. For that, Substituted puts field values in
 * place of the names and Arithmetic evaluates the result, so a constant that differs between text
 * and calculation shows up as a wrong number. The tests that write values into the field table
 * call RecalculateAll before they compare lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "estimate_fixture.h"
#include "string_table.h"

namespace kalmir {
namespace {

TEST(Equation, LinesAsTheWindowsShowThem) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    // Values are chosen so that the rounded results can be followed by hand: 2 Q58 adapters give 2
    // * 43000 / 1024 = 83.98, and 3 network node TGs give 2 * 3 * 228 / 1024 = 1.34. Fields not
    // listed keep their start-up values.
    test::SetValues(e, {{7, 1}, {9, 2}, {14, 10}, {120, 0}, {109, 10}, {144, 3}});
    e.RecalculateAll();
    struct Case {
        int n;
        const char* line;
    };
    const Case cases[] = {
        {2, "Equation: 16 + (Trace table size * 4) = 216.00 K"},
        {3, "This value (IOBUF) is used in other equations"},
        {9, "Equation: (Q58 adapters * 43000) / 1024 = 83.98 K"},
        {14, "Equation: (SNA PUs * 2610) / 1024 = 25.49 K"},
        {16, "Equation: (Non-SNA terminals * (1172 + (IOBUF + 94))) / 1024 = 0.00 K"},
        {18, "Equation: PIU trace buffers(size) * PIU trace buffers(number) = 16.00 K"},
        {47, "Equation: ((Max subarea number + 1) * 4) / 1024 = 2.00 K"},
        {55, "Equation: (QIRA LUs * (3243 + (IOBUF + 94))) / 1024 = 3.51 K"},
        {57, "Equation: (LU 6.2 APPLs opened * 56910) / 1024 = 0.00 K"},
        {103, "(Defined destination resources * 105) / 1024 = 0.00 K"},
        {109, "Equation: (Network nodes * 205) / 1024 = 2.00 K"},
        {144, "Equation: ((2 * Network node TGs) * 228) / 1024 = 1.34 K"},
        {140, "Press F1 to see equation for DIRSIZE"},
        {62, "This value (Device-type LUs activated) is used in other equations"},
    };
    for (const auto& c : cases) EXPECT_EQ(e.EquationLine(c.n), c.line);

    // The constant in the text follows the node type: ten SNA PUs at 2684 give 26840 / 1024 =
    // 26.21 here, where the network node above has 2610 and 25.49.
    e = test::StartedEstimate(NodeType::EndNode);
    test::SetValues(e, {{14, 10}});
    e.RecalculateAll();
    EXPECT_EQ(e.EquationLine(14), "Equation: (SNA PUs * 2684) / 1024 = 26.21 K");
}

TEST(Equation, EveryFormatIsCompletedAndEveryNoteShownAsItStands) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    for (const FieldDef& f : FieldDefs()) {
        // The field number is also the number of its text in the string table, which lets the raw
        // format be compared with the completed line.
        const std::string_view text = LoadString(f.n);
        const std::string line = e.EquationLine(f.n);
        EXPECT_EQ(line.find('%'), std::string::npos) << f.n << ": " << line;
        // A percent sign in the stored text marks a format with values to fill in; a text without
        // one is a note and has to come through unchanged.
        if (text.find('%') == std::string_view::npos)
            EXPECT_EQ(line, text) << f.n;
        else
            EXPECT_EQ(line.substr(line.size() - 2), " K") << f.n;
        EXPECT_LT(text.size(), kEquationSize) << f.n;
    }
}

}  // namespace
}  // namespace kalmir

namespace kalmir {
namespace {

// What each name in the equation lines stands for. A name that several fields share
// ("Cross-network LU sessions") stands for the field whose line it is.
struct EquationName {
    // Has to match the line exactly, capitals included, because the search is a plain text search:
    // "Lines" does not match inside "Q58 lines".
    const char* text;
    int field;
};
// The order of the entries does not decide which name is tried first, since Substituted sorts by
// length. A name missing here stays in the text as letters, and the evaluation then reports the
// field as unevaluated.
const EquationName kEquationNames[] = {
    {"Trace table size", 2},
    {"IOBUF", 3},
    {"TOLVs", 5},
    {"MAXBFRU TOLVs", 6},
    {"XCA major nodes", 8},
    {"Q58 adapters", 9},
    {"Q58 lines", 10},
    {"CTCs", 11},
    {"MAXBFRU CTCs", 12},
    {"MAXBFRU xCTCS", 13},
    {"SNA PUs", 14},
    {"MAXBFRU PUs", 15},
    {"Non-SNA terminals", 16},
    {"PIU trace buffers(size)", 17},
    {"PIU trace buffers(number)", 18},
    {"SAW Buffers(Size)", 19},
    {"SAW Buffers(Num)", 20},
    {"Communicating subareas", 22},
    {"Dependent LUs", 45},
    {"BF independent LUs", 46},
    {"Max subarea number", 47},
    {"Defined PUs", 48},
    {"Activated PUs", 49},
    {"Defined LUs", 50},
    {"Activated LUs", 51},
    {"Activated dependent LUs", 52},
    {"LU-LU BF sessions", 53},
    {"QIRA LUs", 55},
    {"Non-QIRA LUs", 56},
    {"LU 6.2 APPLs opened", 57},
    {"LU 6.2 sessions", 58},
    {"LU 6.2 conversations", 59},
    {"CIPHRA sessions", 60},
    {"SNA data compression", 61},
    {"Lines", 65},
    {"Switched nodes", 66},
    {"Switched PUs", 67},
    {"Dial numbers", 68},
    {"Group names", 69},
    {"PATH statements", 70},
    {"LUs w/APPLs", 71},
    {"Cross-domain LU sessions", 73},
    {"Cross-network APPL sessions", 74},
    {"Cross-network gateways", 76},
    {"Same-domain LU 6.2 sessions", 77},
    {"Cross-domain LU 6.2 sessions", 78},
    {"Cross-network LU 6.2 sessions", 79},
    {"Independent LUs", 80},
    {"Dynamically defined LUs", 81},
    {"Registered destination res", 102},
    {"Defined destination resources", 103},
    {"Network nodes", 109},
    {"End nodes", 110},
    {"Cross-domain APPL sessions", 112},
    {"Routed LUs w/APPLs", 115},
    {"Cross-network LU sessions", 119},
    {"Cross-network LU sessions", 149},
    {"READ addresses", 121},
    {"WRITE addresses", 122},
    {"READ buffers", 123},
    {"WRITE buffers", 124},
    {"End node TGs", 142},
    {"Virtual TGs", 143},
    {"Network node TGs", 144},
    {"cross-node LU sessions", 146},
    {"Cross-node LU 6.2 sessions", 147},
};

// Arithmetic of + - * / and parentheses over decimal numbers; nullopt for anything else.
class Arithmetic {
public:
    // Keeps a view and no copy, so the text has to outlive the object. A temporary string works
    // when Evaluate is called in the same expression.
    explicit Arithmetic(std::string_view s) : s_(s) {}
    // The whole text has to be used up: "2 * 3 K" reads as 6 but stops at the K and gives nullopt.
    std::optional<double> Evaluate() {
        const auto v = Terms(true);
        Skip();
        if (!v || pos_ != s_.size()) return std::nullopt;
        return v;
    }

private:
    void Skip() {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }
    // Moves past the character only on a match, so a caller can try one operator after another at
    // the same place.
    bool Take(char c) {
        Skip();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // A sum of products (`sum`) or a product of factors.
    std::optional<double> Terms(bool sum) {
        // The two levels give the usual precedence. In "16 + (50 * 4)" the sum level reads 16,
        // takes the plus, and the product level reads the parenthesis as one factor of 200, giving
        // 216.
        auto v = sum ? Terms(false) : Factor();
        while (v) {
            char op = 0;
            for (const char c : sum ? std::string_view("+-") : std::string_view("*/")) {
                if (Take(c)) {
                    op = c;
                    break;
                }
            }
            // No operator ends this level without an error; what follows, such as a closing
            // parenthesis, is left for the caller to judge.
            if (!op) break;
            const auto r = sum ? Terms(false) : Factor();
            if (!r) return std::nullopt;
            // Each result becomes the left operand of the next step, so 8 / 4 / 2 is 1 and not 4.
            switch (op) {
                case '+': *v += *r; break;
                case '-': *v -= *r; break;
                case '*': *v *= *r; break;
                default: *v /= *r; break;
            }
        }
        return v;
    }
    // A number or a parenthesis; there is no sign, so "-3" gives nullopt.
    std::optional<double> Factor() {
        if (Take('(')) {
            const auto v = Terms(true);
            if (!v || !Take(')')) return std::nullopt;
            return v;
        }
        Skip();
        const std::size_t start = pos_;
        // The cast is needed because isdigit is undefined for negative char values other than EOF.
        while (pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.'))
            ++pos_;
        if (pos_ == start) return std::nullopt;
        return std::stod(std::string(s_.substr(start, pos_ - start)));
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// Field n's equation line with every name replaced by the value it stands for, longest
// names first ("MAXBFRU CTCs" before "CTCs").
std::string Substituted(const Estimate& e, int n, std::string text) {
    std::vector<const EquationName*> names;
    for (const EquationName& name : kEquationNames) names.push_back(&name);
    // Without this order "LU 6.2 sessions" would be replaced inside "Cross-node LU 6.2 sessions"
    // and leave "Cross-node" behind.
    std::stable_sort(names.begin(), names.end(), [](const EquationName* a, const EquationName* b) {
        return std::strlen(a->text) > std::strlen(b->text);
    });
    for (const EquationName* name : names) {
        int field = name->field;
        // Settles a shared name: on the line of field 149 both entries of "Cross-network LU
        // sessions" give field 149, while on a line of neither field the first entry's 119 is
        // used.
        for (const EquationName& other : kEquationNames)
            if (std::strcmp(other.text, name->text) == 0 && other.field == n) field = n;
        if (field != name->field && field != n) continue;
        // Searching from the start again ends, because the digits put in contain none of the
        // names.
        for (std::size_t at = text.find(name->text); at != std::string::npos; at = text.find(name->text))
            text.replace(at, std::strlen(name->text),
                         std::to_string(e.fieldlst[static_cast<std::size_t>(field)].Value));
    }
    return text;
}

// The session and APPN lists depend on the node type; a subarea node gets neither of the two APPN
// lists.
std::vector<int> FieldsOfTheWindows(NodeType config) {
    std::vector<int> out(MAJind.begin(), MAJind.end());
    out.insert(out.end(), NETind.begin(), NETind.end());
    if (config == NodeType::Subarea)
        out.insert(out.end(), SESSind.begin(), SESSind.end());
    else
        out.insert(out.end(), SESS2ind.begin(), SESS2ind.end());
    out.insert(out.end(), DYNind.begin(), DYNind.end());
    if (config == NodeType::NetworkNode || config == NodeType::InterchangeNode)
        out.insert(out.end(), APPNind.begin(), APPNind.end());
    if (config == NodeType::EndNode || config == NodeType::MigrationDataHost)
        out.insert(out.end(), APPN2ind.begin(), APPN2ind.end());
    return out;
}

// The equation table and the cost table are two tables: every completed equation line,
// evaluated as it is written, gives the storage it shows, for every field of every node
// type's windows at a few values. A line that shows a note has no arithmetic to check.
TEST(Equation, EveryCompletedLineComputesTheStorageItShows) {
    // Fields whose completed line cannot be evaluated as written: none.
    const std::vector<int> notEvaluable;
    std::vector<int> unevaluated;
    int checked = 0;
    for (NodeType config : test::kAllConfigs) {
        for (std::int32_t value : {3, 1000, 54321}) {
            Estimate e = test::StartedEstimate(config);
            for (const FieldDef& f : FieldDefs()) e.fieldlst[static_cast<std::size_t>(f.n)].Value = value;
            // Has to follow the loop above, which would otherwise overwrite it.
            e.fieldlst[125].Value = 1;
            e.RecalculateAll();
            for (int n : FieldsOfTheWindows(config)) {
                std::string line = e.EquationLine(n);
                const std::size_t equals = line.rfind(" = ");
                if (equals == std::string::npos) continue;  // a note
                const std::string_view prefix = "Equation: ";
                std::string lhs = line.substr(0, equals);
                // The prefix is optional: the line of field 103 starts directly with its
                // parenthesis.
                if (lhs.rfind(prefix, 0) == 0) lhs.erase(0, prefix.size());
                const std::string rhs = line.substr(equals + 3);
                ASSERT_EQ(rhs.substr(rhs.size() - 2), " K") << line;
                const double shown = std::stod(rhs.substr(0, rhs.size() - 2));
                const auto computed = Arithmetic(Substituted(e, n, lhs)).Evaluate();
                if (!computed) {
                    // The same field comes round for several node types and values but is listed
                    // once.
                    if (std::find(unevaluated.begin(), unevaluated.end(), n) == unevaluated.end())
                        unevaluated.push_back(n);
                    continue;
                }
                // The line is rounded to two decimals, so it may be off by half a hundredth: 3 *
                // 2610 / 1024 is 7.6465 and shows as 7.65. The tiny addition absorbs floating
                // point error at exactly that half.
                EXPECT_NEAR(*computed, shown, 0.005 + 1e-9) << "config " << config << ", field " << n << ": "
                                                            << line << " evaluates to " << *computed;
                ++checked;
            }
        }
    }
    EXPECT_EQ(unevaluated, notEvaluable) << "fields whose equation line cannot be evaluated as written";
    // Guards against a pass in which every line was skipped as a note.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace kalmir
