/*
 * Turns panel sources into help pages and holds the small expression language their formulas are
 * written in. ParsePanel splits a source into title, index terms, body, formulas and links;
 * RenderTitle and RenderBody then fill in the placeholders and write the formulas in words.
 * Labels, limits and figures come from the field, string and cost tables and from an Estimate, so
 * the text follows the program. Expressions pass through Tokenize and then Parser, which evaluates
 * them on an Estimate or only checks them. Panel errors are collected with file and line instead
 * of stopping at the first.
 */
#include "panel_source.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <regex>

#include "config_texts.h"
#include "cost_table.h"
#include "estimate.h"
#include "field_ids.h"
#include "field_rules.h"
#include "field_table.h"
#include "format.h"
#include "string_table.h"

namespace kalmir::help {
namespace {

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// Lines count from 1: an offset behind two line ends gives 3. An offset past the end is cut to the
// length of the text and gives its last line.
int LineAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(
                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())),
                   '\n'));
}

// The label of field n is the string numbered kLabelBase + n.
std::string Label(int n) {
    return std::string(LoadString(kLabelBase + n));
}

// One total that formulas may name: the word written in the source, the words shown to the reader,
// the Estimate member that holds the figure, and whether the figure counts blocks, in which case
// it is shown without the unit K.
struct TotalName {
    std::string_view name;
    std::string_view words;
    double Estimate::*member;
    bool blocks;
};

// Each name must be one word to Tokenize: a letter, then letters, digits or underscores. A name
// made of f or s and digits would be read as a field instead, and a name equal to a keyword such
// as max would hide that keyword, because totals are looked up first.
const TotalName kTotals[] = {
    {"majcommon", "Major Node Activation common storage", &Estimate::majcommon, false},
    {"majprivate", "Major Node Activation private storage", &Estimate::majprivate, false},
    {"netcommon", "Network Activation common storage", &Estimate::netcommon, false},
    {"netprivate", "Network Activation private storage", &Estimate::netprivate, false},
    {"sesscommon", "Session Establishment common storage", &Estimate::sesscommon, false},
    {"sessprivate", "Session Establishment private storage", &Estimate::sessprivate, false},
    {"dyncommon", "Dynamic Definition common storage", &Estimate::dyncommon, false},
    {"dynprivate", "Dynamic Definition private storage", &Estimate::dynprivate, false},
    {"appncommon", "APPN Network Setup common storage", &Estimate::appncommon, false},
    {"appnprivate", "APPN Network Setup private storage", &Estimate::appnprivate, false},
    {"totalcommon", "Total common storage", &Estimate::totalcommon, false},
    {"totalprivate", "Total private storage", &Estimate::totalprivate, false},
    {"ctotal", "Common storage above 16 MB", &Estimate::ctotal, false},
    {"ctotalb", "Common storage below 16 MB", &Estimate::ctotalb, false},
    {"ptotal", "Private storage above 16 MB", &Estimate::ptotal, false},
    {"ptotalb", "Private storage below 16 MB", &Estimate::ptotalb, false},
    {"DSDBtotal", "Blocks of DSDB1 (and of DSDB2)", &Estimate::DSDBtotal, true},
    {"TRSDBtotal", "Blocks of TRSDB", &Estimate::TRSDBtotal, true},
};

// The match is exact, including case. The result points into the static table, so it stays valid
// after the call.
const TotalName* FindTotal(std::string_view name) {
    for (const TotalName& t : kTotals)
        if (t.name == name) return &t;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Expressions

struct Token {
    // Tokenize makes all of these kinds but Words, which RenderTokens puts in place of a
    // comparison it has turned into a phrase. End closes a complete list and lets Parser look at
    // the current token without a bounds check.
    enum Kind {
        Number,
        Field,
        Storage,
        Total,
        Words,
        Config,
        Func,
        Op,
        LParen,
        RParen,
        Comma,
        And,
        In,
        End
    } kind;
    std::string text;
    // Set for Number tokens, whose text keeps the spelling that the page shows.
    double number = 0;
    // The field number of a Field or Storage token; it stays -1 on the other kinds.
    int field = -1;
};

// Splits s from left to right and closes the list with End. An unknown word, character or field
// number returns false and leaves in out the tokens found so far, without End, so such a list must
// not go to Parser. error may be null.
bool Tokenize(std::string_view s, std::vector<Token>& out, std::string* error) {
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // A number starts with a digit, so .5 is refused as an unexpected character, while 5. is
        // read as 5. A minus sign is a token of its own.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            if (j < s.size() && s[j] == '.') {
                ++j;
                while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            }
            const std::string text(s.substr(i, j - i));
            out.push_back({Token::Number, text, std::stod(text)});
            i = j;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            std::size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
            const std::string word(s.substr(i, j - i));
            i = j;
            // f or s followed by digits alone means a field: f12 is the value of field 12 and s12
            // its storage, provided 12 is a used field. A lone f or s goes on to the name lookups
            // below.
            if (word.size() > 1 && (word[0] == 'f' || word[0] == 's') &&
                std::all_of(word.begin() + 1, word.end(),
                            [](char d) { return std::isdigit(static_cast<unsigned char>(d)); })) {
                const int n = std::stoi(word.substr(1));
                if (!IsUsedField(n)) {
                    if (error) *error = "field " + word.substr(1) + " is not a field of the program";
                    return false;
                }
                Token t{word[0] == 'f' ? Token::Field : Token::Storage, word};
                t.field = n;
                out.push_back(t);
            } else if (FindTotal(word)) {
                out.push_back({Token::Total, word});
            } else if (word == "config") {
                out.push_back({Token::Config, word});
            } else if (word == "int" || word == "max" || word == "min") {
                out.push_back({Token::Func, word});
            } else if (word == "and") {
                out.push_back({Token::And, word});
            } else if (word == "in") {
                out.push_back({Token::In, word});
            } else if (const auto cost = FindCost(word)) {
                // A cost of the table reads as its number, on the page and in the arithmetic.
                out.push_back({Token::Number, CostText(*cost), *cost});
            } else {
                if (error) *error = "unknown word \"" + word + "\"";
                return false;
            }
            continue;
        }
        // The two-character operators are tried first; otherwise <= would be read as < followed by
        // =.
        auto two = s.substr(i, 2);
        if (two == "!=" || two == "<=" || two == ">=") {
            out.push_back({Token::Op, std::string(two)});
            i += 2;
            continue;
        }
        switch (c) {
            case '+':
            case '-':
            case '*':
            case '/':
            case '=':
            case '<':
            case '>': out.push_back({Token::Op, std::string(1, c)}); break;
            case '(': out.push_back({Token::LParen, "("}); break;
            case ')': out.push_back({Token::RParen, ")"}); break;
            case ',': out.push_back({Token::Comma, ","}); break;
            default:
                if (error) *error = std::string("unexpected character '") + c + "'";
                return false;
        }
        ++i;
    }
    out.push_back({Token::End, ""});
    return true;
}

// Recursive descent over the tokens; evaluates when given an estimate, else only checks.
class Parser {
public:
    // The list must end with End, because the methods step past a token only after matching it as
    // some other kind. The estimate is held by pointer and must outlive the parser.
    Parser(std::vector<Token> tokens, const Estimate* e) : t_(std::move(tokens)), e_(e) {}

    std::optional<double> Expression() {
        auto v = Sum();
        // A sum stops at the first token it cannot use. In "2 + 3 4" that is the 4, and a leftover
        // token makes the whole text an error.
        if (v && !AtEnd()) return Fail("unexpected \"" + t_[p_].text + "\"");
        return v;
    }

    std::optional<bool> Condition() {
        bool all = true;
        for (;;) {
            // Later clauses are parsed even when an earlier one is false, so a mistake behind
            // "and" is found whatever the values are.
            auto c = Clause();
            if (!c) return std::nullopt;
            all = all && *c;
            if (t_[p_].kind != Token::And) break;
            ++p_;
        }
        if (!AtEnd()) {
            Fail("unexpected \"" + t_[p_].text + "\"");
            return std::nullopt;
        }
        return all;
    }

    const std::string& error() const { return error_; }

private:
    bool AtEnd() const { return t_[p_].kind == Token::End; }
    // Keeps the first message, which is closest to the cause, while the failure travels up through
    // the callers. The result type converts to an empty optional of any type, so methods with an
    // optional<double> result can return Fail(...) directly.
    std::nullopt_t Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return std::nullopt;
    }

    // Reads one comparison, either config against node type codes or one sum against another.
    // Comparisons do not chain: in "1 < f5 < 9" the second < is left over, and Condition rejects
    // it.
    std::optional<bool> Clause() {
        if (t_[p_].kind == Token::Config) {
            ++p_;
            // Without an estimate this is 0, which equals none of the node type codes 1 to 5.
            const double config = e_ ? CodeOf(e_->config) : 0;
            if (t_[p_].kind == Token::In) {
                ++p_;
                // "config in 1, 3" holds for either code. The list goes on as long as a comma
                // follows a code, so a comma at its end is an error. Codes are still checked after
                // one has matched.
                bool in = false;
                for (;;) {
                    if (t_[p_].kind != Token::Number) {
                        Fail("a node type code is missing after \"in\"");
                        return std::nullopt;
                    }
                    if (!NodeTypeOfCode(static_cast<unsigned>(t_[p_].number))) {
                        Fail("node type code " + t_[p_].text + " is not 1 to 5");
                        return std::nullopt;
                    }
                    in = in || config == t_[p_].number;
                    ++p_;
                    if (t_[p_].kind != Token::Comma) break;
                    ++p_;
                }
                return in;
            }
            if (t_[p_].kind != Token::Op || (t_[p_].text != "=" && t_[p_].text != "!=")) {
                Fail("config takes = , != or in");
                return std::nullopt;
            }
            const bool equal = t_[p_].text == "=";
            ++p_;
            if (t_[p_].kind != Token::Number || !NodeTypeOfCode(static_cast<unsigned>(t_[p_].number))) {
                Fail("config is compared with a node type code 1 to 5");
                return std::nullopt;
            }
            const bool same = config == t_[p_].number;
            ++p_;
            return equal ? same : !same;
        }
        auto a = Sum();
        if (!a) return std::nullopt;
        // The arithmetic signs share the kind Op with the comparisons and are ruled out by their
        // text. That leaves six operators, so the last return of this method can only mean >=.
        if (t_[p_].kind != Token::Op || t_[p_].text == "+" || t_[p_].text == "-" || t_[p_].text == "*" ||
            t_[p_].text == "/") {
            Fail("a comparison is missing");
            return std::nullopt;
        }
        const std::string op = t_[p_].text;
        ++p_;
        auto b = Sum();
        if (!b) return std::nullopt;
        // Values are compared exactly, without a tolerance, so a computed side equals a constant
        // only when its rounding gives the same double.
        if (op == "=") return *a == *b;
        if (op == "!=") return *a != *b;
        if (op == "<") return *a < *b;
        if (op == ">") return *a > *b;
        if (op == "<=") return *a <= *b;
        return *a >= *b;
    }

    // The loop groups operators from the left: 10 - 4 - 3 is 3, not 9. Operands are read by Term,
    // which makes * and / bind tighter than + and -.
    std::optional<double> Sum() {
        auto v = Term();
        while (v && t_[p_].kind == Token::Op && (t_[p_].text == "+" || t_[p_].text == "-")) {
            const bool plus = t_[p_].text == "+";
            ++p_;
            auto r = Term();
            if (!r) return std::nullopt;
            v = plus ? *v + *r : *v - *r;
        }
        return v;
    }

    // Groups from the left as Sum does, so 12 / 3 * 2 is 8.
    std::optional<double> Term() {
        auto v = Unary();
        while (v && t_[p_].kind == Token::Op && (t_[p_].text == "*" || t_[p_].text == "/")) {
            const bool times = t_[p_].text == "*";
            ++p_;
            auto r = Unary();
            if (!r) return std::nullopt;
            // A divisor of 0 is not reported as a failure. A check without an estimate puts 0 in
            // for every field, and a well-formed f5 / f6 has to pass it.
            v = times ? *v * *r : *v / *r;
        }
        return v;
    }

    // The sign belongs to the operand, so 2 * -3 is accepted and gives -6. The method calls
    // itself, so signs may repeat: --3 is 3.
    std::optional<double> Unary() {
        if (t_[p_].kind == Token::Op && t_[p_].text == "-") {
            ++p_;
            auto v = Unary();
            if (!v) return std::nullopt;
            return -*v;
        }
        return Primary();
    }

    std::optional<double> Primary() {
        const Token& t = t_[p_];
        switch (t.kind) {
            case Token::Number: ++p_; return t.number;
            case Token::Field: ++p_; return e_ ? e_->fieldlst[static_cast<std::size_t>(t.field)].Value : 0.0;
            case Token::Storage:
                ++p_;
                return e_ ? e_->fieldlst[static_cast<std::size_t>(t.field)].Storage : 0.0;
            // The optional is read without a test because Tokenize makes a Total token only for a
            // name that FindTotal knows.
            case Token::Total: ++p_; return e_ ? *TotalValue(*e_, t.text) : 0.0;
            case Token::LParen: {
                ++p_;
                auto v = Sum();
                if (!v) return std::nullopt;
                if (t_[p_].kind != Token::RParen) return Fail("\")\" is missing");
                ++p_;
                return v;
            }
            case Token::Func: {
                const std::string name = t.text;
                ++p_;
                if (t_[p_].kind != Token::LParen) return Fail(name + " takes its argument in parentheses");
                ++p_;
                std::vector<double> args;
                // Each argument is a full sum, so calls may be nested, as in max(1, min(f5, 9)).
                // The number of arguments is checked after the closing parenthesis.
                for (;;) {
                    auto v = Sum();
                    if (!v) return std::nullopt;
                    args.push_back(*v);
                    if (t_[p_].kind != Token::Comma) break;
                    ++p_;
                }
                if (t_[p_].kind != Token::RParen)
                    return Fail("\")\" is missing after the arguments of " + name);
                ++p_;
                if (name == "int") {
                    if (args.size() != 1) return Fail("int takes one argument");
                    // Cuts toward zero: int(7 / 2) is 3 and int(-3.5) is -3.
                    return std::trunc(args[0]);
                }
                if (args.size() != 2) return Fail(name + " takes two arguments");
                return name == "max" ? std::max(args[0], args[1]) : std::min(args[0], args[1]);
            }
            case Token::Config: return Fail("config belongs in a condition");
            default:
                return Fail(t.kind == Token::End ? "the expression ends too early"
                                                 : "unexpected \"" + t.text + "\"");
        }
    }

    std::vector<Token> t_;
    std::size_t p_ = 0;
    const Estimate* e_;
    std::string error_;
};

// A code without a node type gives a question mark. Render runs the parser first, which refuses
// such codes, so this is only a fallback.
std::string NodeTypeName(double code) {
    const std::optional<NodeType> type = NodeTypeOfCode(static_cast<std::uint16_t>(code));
    return type ? std::string(FindConfigText(*type)->nodeType) : std::string("?");
}

// Writes the tokens of an expression or condition in words.
std::string RenderTokens(std::vector<Token> tokens) {
    // The answer to the yes/no question reads as the answer, not as a number.
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        const Token& f = tokens[i];
        const Token& op = tokens[i + 1];
        const Token& n = tokens[i + 2];
        if (f.kind != Token::Field || f.field != kSessionManagerApplications || op.kind != Token::Op ||
            n.kind != Token::Number)
            continue;
        if ((op.text != "=" && op.text != "!=") || (n.number != 0 && n.number != 1)) continue;
        // "= 1" and "!= 0" both mean Yes: for "!= 0" the two sides are false and false, which are
        // equal. "= 0" and "!= 1" mean No.
        const bool yes = (n.number == 1) == (op.text == "=");
        Token words{Token::Words, yes ? "the session manager question is answered Yes"
                                      : "the session manager question is answered No"};
        // Three tokens become one. f, op and n refer into the vector, so they must not be used
        // once it changes; the phrase is built before that.
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                     tokens.begin() + static_cast<std::ptrdiff_t>(i) + 3);
        tokens.insert(tokens.begin() + static_cast<std::ptrdiff_t>(i), words);
    }
    std::string out;
    Token::Kind previous = Token::End;
    std::string previousText;
    bool afterConfig = false;
    std::vector<std::string> configCodes;
    std::string configOp;
    // Writes the node types gathered after config as one phrase, with "or" between the names:
    // "config in 1, 2" gives "the node type is" and the names of types 1 and 2. It does nothing
    // while no code is waiting.
    auto flushConfig = [&] {
        if (configCodes.empty()) return;
        std::string names;
        for (std::size_t i = 0; i < configCodes.size(); ++i) {
            if (i) names += " or ";
            names += NodeTypeName(std::stod(configCodes[i]));
        }
        out += configOp == "!=" ? "the node type is not " + names : "the node type is " + names;
        configCodes.clear();
        afterConfig = false;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // After config the operator, codes and commas are held back, because the phrase can be
        // written only when its list is complete. The first other token, such as "and" or End,
        // flushes the phrase and is then handled in the usual way.
        if (afterConfig) {
            if (t.kind == Token::In || (t.kind == Token::Op && (t.text == "=" || t.text == "!="))) {
                configOp = t.text;
                continue;
            }
            if (t.kind == Token::Number) {
                configCodes.push_back(t.text);
                continue;
            }
            if (t.kind == Token::Comma) continue;
            flushConfig();
        }
        switch (t.kind) {
            case Token::Number: out += t.text; break;
            case Token::Field: out += Label(t.field); break;
            case Token::Storage: out += "storage of " + Label(t.field); break;
            case Token::Total: out += std::string(FindTotal(t.text)->words); break;
            case Token::Words: out += t.text; break;
            case Token::Config: afterConfig = true; break;
            case Token::Func: out += t.text; break;
            case Token::LParen: out += "("; break;
            case Token::RParen: out += ")"; break;
            case Token::Comma: out += ", "; break;
            case Token::And: out += " and "; break;
            case Token::In: break;
            case Token::Op: {
                // A minus is a sign when no operand stands before it: at the start, or after an
                // operator, an opening parenthesis, a comma or "and". It is then written without
                // spaces. previous begins as End, so a minus that opens the text counts as a sign.
                const bool unary = t.text == "-" && (previous == Token::End || previous == Token::Op ||
                                                     previous == Token::LParen || previous == Token::Comma ||
                                                     previous == Token::And);
                static const std::map<std::string, std::string> kWords = {
                    {"+", "+"},       {"-", "\u2212"}, {"*", "\u00d7"}, {"/", "/"},       {"=", "="},
                    {"!=", "\u2260"}, {"<", "<"},      {">", ">"},      {"<=", "\u2264"}, {">=", "\u2265"}};
                if (unary)
                    out += "\u2212";
                else
                    out += " " + kWords.at(t.text) + " ";
                break;
            }
            case Token::End: break;
        }
        previous = t.kind;
        previousText = t.text;
    }
    // Writes out a config clause that ends the list; when an End token came last, it has flushed
    // the phrase already and nothing is left to do.
    flushConfig();
    return out;
}

// The constants of a field's equation line, with its storage shown as a place for the figure.
std::optional<std::string> EquationText(int n, NodeType config) {
    // The string with the field's own number is the format of its equation line, so a field
    // without that string has no equation text.
    if (!IsUsedField(n) || !HasString(n)) return std::nullopt;
    Estimate e;
    e.config = config;
    // With a storage of 0 the figure to be replaced has one known spelling, 0.00 K.
    e.fieldlst[static_cast<std::size_t>(n)].Storage = 0.0;
    std::string line = e.EquationLine(n);
    const std::string_view format = LoadString(n);
    // Only a format that prints a two-decimal figure is treated, and only at the very end of the
    // line, so the same characters among the constants stay as they are. A line that ends in
    // another way is returned unchanged.
    if (format.find("%1.2Lf") != std::string_view::npos) {
        const std::string figure = "0.00 K";
        if (line.size() >= figure.size() &&
            line.compare(line.size() - figure.size(), figure.size(), figure) == 0)
            line.replace(line.size() - figure.size(), figure.size(), "\u2026 K");
    }
    return line;
}

}  // namespace

// The limits as the windows apply them: a field whose limits follow another field says so
// in that field's words, so that the panels never repeat a rule by hand.
std::string RangeText(int n) {
    // The cases are tried from the most special to the plain limits of the field table, and the
    // first that fits gives the text. A number without a field definition gives an empty text.
    const FieldDef* f = FindFieldDef(n);
    if (!f) return {};
    if (n == kSessionManagerApplications) return "Yes or No";  // without a spin button
    if (n == kDIRSIZE) {                                       // 0, or a size above a gap
        // Searches upward from 1 for the first size that DirSizeCalculated accepts, so the text
        // follows that rule if the gap moves. The search relies on such a size existing.
        std::int32_t lowest = 1;
        while (!DirSizeCalculated(lowest)) ++lowest;
        return Format("0, or from %d to %d", lowest, f->max);
    }
    // A factor of 0 marks an upper limit that does not follow the source, so its number is fetched
    // with the source at 0. A factor of 3 instead gives "from A to 3 × A", where A is the source's
    // label.
    if (const DependentRange* rule = RangeRuleFor(n)) {
        const std::string text =
            rule->factor == 0
                ? Format("from %s to %d", Label(rule->source), RangeFrom(*rule, 0).max)
                : Format("from %s to %d \u00d7 %s", Label(rule->source), rule->factor, Label(rule->source));
        return text + Format("; 0, and disabled, while %s is 0", Label(rule->enabler));
    }
    if (const UpperBound* bound = UpperBoundOf(n)) return Format("%d to %s", f->min, Label(bound->bound));
    if (n == kDefinedLUs) return Format("from %s to %d", Label(kDependentLUs), f->max);
    // 17 and 19 are field numbers as well: Label(size) names the field whose 0 disables the number
    // field found here.
    for (int size : {17, 19}) {
        if (TraceBufferNumberField(size) == n)
            return Format("%d to %d; 0, and disabled, while %s is 0", f->min, f->max, Label(size));
    }
    return Format("%d to %d", f->min, f->max);
}

std::string CheckingText(int n) {
    if (ChecksLimitsOnLeaving(n))
        return "Both limits are checked when you leave the field, so that you can type a number digit by "
               "digit: a value outside them then becomes the nearest limit, and you are told so.";
    return "A value above the upper limit becomes that limit at once, and you are told so; a value below "
           "the lower limit is checked when you leave the field, so that you can type a number digit by "
           "digit.";
}

namespace {

// Reduces an entry to its bare words for comparison: lower case, one space between words,
// punctuation dropped, and the word "message" left out. "Buffer-Pool (size)" becomes "buffer pool
// size", and "ABC1 message" becomes "abc1".
std::string IndexWords(std::string_view entry) {
    std::string words, word;
    auto endWord = [&] {
        if (!word.empty() && word != "message") words += (words.empty() ? "" : " ") + word;
        word.clear();
    };
    for (const char c : entry) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else
            endWord();
    }
    // The last word has no separator behind it, so it is added here.
    endWord();
    return words;
}

}  // namespace

// Finds two entries of one panel that differ in punctuation or spacing, or by the word "message",
// yet have the same words. With the title "Start options", the term "start-options" is returned
// together with it, while "start Options" is not.
std::optional<std::pair<std::string, std::string>> AlikeIndexEntries(std::string_view title,
                                                                     const std::vector<std::string>& terms) {
    // Entries the same but for case are one entry already: the index lists each once.
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::map<std::string, std::string> seen{{IndexWords(title), std::string(title)}};
    for (const std::string& term : terms) {
        const auto [at, added] = seen.emplace(IndexWords(term), term);
        // emplace leaves an entry that is already there alone, so at holds the wording seen first,
        // and that one is returned before the new term.
        if (!added && lower(at->second) != lower(term)) return std::pair{at->second, term};
    }
    return std::nullopt;
}

std::string DefaultText(int n) {
    const FieldDef* f = FindFieldDef(n);
    if (!f) return {};
    if (n == kSessionManagerApplications) return f->def == 1 ? "Yes" : "No";
    // Two node types stand for their groups: Subarea also for Interchange Node, and Network Node
    // for all the others. The wording holds only as long as ConfigDefault gives the same value
    // within each group.
    if (f->configDefault)
        return Format("%d for Subarea and Interchange Node, %d for the other node types",
                      ConfigDefault(NodeType::Subarea), ConfigDefault(NodeType::NetworkNode));
    // A field can follow another in its limits and still have a default of its own; such a field
    // goes on to the cases below.
    if (const DependentRange* rule = RangeRuleFor(n); rule && rule->defaultFollows)
        return Format("the value of %s", Label(rule->source));
    if (n == kDefinedLUs) return Format("%d, or %s when that is more", f->def, Label(kDependentLUs));
    return Format("%d", f->def);
}

namespace {

// A number of a placeholder; nothing for what is not one, or too long to be one.
std::optional<int> Number(std::string_view s) {
    const std::string t = Trim(s);
    if (t.empty() || t.size() > 9 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    // With nine digits at most, the largest value is 999999999, which fits a 32-bit int, so the
    // conversion cannot overflow.
    return std::stoi(t);
}

// {{figure:DECIMALS:EXPRESSION}} and {{figure:DECIMALS:NODE TYPE:EXPRESSION}}: the expression
// worked out on an estimate at the defaults of the node type (Network Node when none is given),
// with that many decimals.
std::optional<std::string> Figure(std::string_view arg, std::string* error) {
    std::vector<std::string_view> parts;
    // Splits at every colon: "2:1:f5 * 3" gives "2", "1" and "f5 * 3". The expression language has
    // no colon, so a valid expression is never cut.
    for (std::size_t start = 0;;) {
        const std::size_t colon = arg.find(':', start);
        parts.push_back(arg.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    // A wrong number of parts, a first part that is no number, and more than 6 decimals all end in
    // the same message about the form.
    const auto decimals = parts.size() >= 2 && parts.size() <= 3 ? Number(parts[0]) : std::nullopt;
    if (!decimals || *decimals > 6) {
        *error = "a figure is {{figure:DECIMALS:EXPRESSION}} or {{figure:DECIMALS:NODE TYPE:EXPRESSION}}";
        return std::nullopt;
    }
    NodeType config = NodeType::NetworkNode;
    if (parts.size() == 3) {
        const auto c = Number(parts[1]);
        const std::optional<NodeType> type = c ? NodeTypeOfCode(*c) : std::nullopt;
        if (!type) {
            *error = "\"" + std::string(parts[1]) + "\" is not a node type code 1 to 5";
            return std::nullopt;
        }
        config = *type;
    }
    // The order counts: the node type is set before the values are initialized, and everything is
    // recalculated before the expression reads the estimate.
    Estimate e;
    e.config = config;
    e.InitializeValues();
    e.RecalculateAll();
    std::string why;
    const auto value = EvaluateExpression(parts.back(), e, &why);
    if (!value) {
        *error = "figure \"" + std::string(parts.back()) + "\": " + why;
        return std::nullopt;
    }
    return FixedHalfUp(*value, *decimals);
}

// Gives the plain text for one placeholder, or nothing. error must not be null here. cost and
// figure are handled first because their arguments are not numbers, and string comes before the
// field lookup because its number need not belong to a field.
std::optional<std::string> Placeholder(std::string_view kind, std::string_view arg, std::string* error) {
    if (kind == "cost") {
        const auto cost = FindCost(Trim(arg));
        if (!cost) {
            *error = "\"" + std::string(arg) + "\" is no cost of the cost table";
            return std::nullopt;
        }
        return CostText(*cost);
    }
    if (kind == "figure") return Figure(arg, error);
    // "label:5" leaves the second part empty, while "equation:5:1" splits into 5 and 1. Only
    // equation reads the second part.
    std::string_view first = arg, second;
    if (auto colon = arg.find(':'); colon != std::string_view::npos) {
        first = arg.substr(0, colon);
        second = arg.substr(colon + 1);
    }
    const auto n = Number(first);
    if (!n) {
        *error = "\"" + std::string(arg) + "\" is not a number";
        return std::nullopt;
    }
    if (kind == "string") {
        if (!HasString(*n)) {
            *error = "there is no string " + std::to_string(*n);
            return std::nullopt;
        }
        return std::string(LoadString(*n));
    }
    const FieldDef* f = FindFieldDef(*n);
    if (!f) {
        *error = "field " + std::to_string(*n) + " is not a field of the program";
        return std::nullopt;
    }
    if (kind == "label") return Label(*n);
    // These are the bare limits of the field table; the range placeholder also tells of limits
    // that follow another field.
    if (kind == "limits") return Format("%d to %d", f->min, f->max);
    if (kind == "checking") {
        if (*n == kDIRSIZE) {
            *error = "DIRSIZE is checked by the rule of its gap, which its panel tells in words";
            return std::nullopt;
        }
        return CheckingText(*n);
    }
    if (kind == "range") return RangeText(*n);
    if (kind == "default") return DefaultText(*n);
    if (kind == "equation") {
        NodeType config = NodeType::NetworkNode;
        if (!second.empty()) {
            const auto c = Number(second);
            const std::optional<NodeType> type = c ? NodeTypeOfCode(*c) : std::nullopt;
            if (!type) {
                *error = "\"" + std::string(second) + "\" is not a node type code 1 to 5";
                return std::nullopt;
            }
            config = *type;
        }
        return EquationText(*n, config);
    }
    *error = "unknown placeholder \"" + std::string(kind) + "\"";
    return std::nullopt;
}

// Fills every {{kind:arg}} of `text`.
std::string FillPlaceholders(std::string_view text,
                             const std::function<void(std::size_t, std::string)>& fail) {
    // The argument runs to the first closing brace, so it cannot hold one itself.
    static const std::regex kPlaceholder(R"(\{\{(\w+):([^}]*)\}\})");
    std::string out;
    // The regex matches point into this copy, so it has to live as long as the loop.
    const std::string s(text);
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), kPlaceholder); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        out += s.substr(last, static_cast<std::size_t>(m.position()) - last);
        std::string error;
        // Values are plain text and are escaped on their way into the page. A placeholder that
        // fails leaves nothing behind, so the search for open braces after the loop does not
        // report it again.
        if (auto v = Placeholder(m[1].str(), m[2].str(), &error))
            out += EscapeHtml(*v);
        else
            fail(static_cast<std::size_t>(m.position()), error);
        last = static_cast<std::size_t>(m.position() + m.length());
    }
    out += s.substr(last);
    // What the pattern passed over is still in the text, such as {{label 5}} or an opening without
    // its end. The offset reported here counts in the filled text, not in the source.
    if (out.find("{{") != std::string::npos)
        fail(out.find("{{"), "a placeholder that is not closed or not of the form {{kind:argument}}");
    return out;
}

// ParsePanel collects the formulas with this pattern and RenderBody finds them again with it, so
// both see the same elements in the same order. The content runs to the nearest closing tag, which
// keeps two formulas on a page apart.
const std::regex& FormulaElement() {
    // Attributes are quoted, so a condition may hold < and >.
    static const std::regex r(R"re(<formula\b((?:\s+\w+\s*=\s*"[^"]*")*)\s*>([\s\S]*?)</formula>)re");
    return r;
}

// When an attribute is repeated, the last value counts. Unknown names are stored too, and the last
// of them is left in unknown for the caller to report; unknown is untouched when all names are
// known.
std::map<std::string, std::string> Attributes(const std::string& text, std::string* unknown) {
    static const std::regex kAttr(R"re((\w+)\s*=\s*"([^"]*)")re");
    std::map<std::string, std::string> attrs;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kAttr); it != std::sregex_iterator();
         ++it) {
        const std::string name = (*it)[1].str();
        if (name != "q" && name != "when" && name != "lhs") *unknown = name;
        attrs[name] = (*it)[2].str();
    }
    return attrs;
}

std::string Unescape(std::string s) {
    // &amp; last, so that an escaped entity stays one.
    const std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&hellip;", "\u2026"}, {"&amp;", "&"}};
    for (const auto& [entity, c] : kEntities)
        for (std::size_t p = s.find(entity); p != std::string::npos; p = s.find(entity, p + 1))
            s.replace(p, entity.size(), c);
    return s;
}

// Writes one formula as a paragraph: the condition if there is one, then the left side, the
// expression and the unit. The first problem adds one message and returns an empty text, so the
// formula is then missing from the page.
std::string RenderFormula(const Formula& f, std::vector<std::string>& problems) {
    std::string error;
    const auto q = ParseQuantity(f.quantity, &error);
    if (!q) {
        problems.push_back("formula quantity: " + error);
        return {};
    }
    const auto expr = RenderExpression(f.expression, &error);
    if (!expr) {
        problems.push_back("formula \"" + f.expression + "\": " + error);
        return {};
    }
    std::string out = "<p class=\"formula\">";
    if (!f.when.empty()) {
        const auto cond = RenderCondition(f.when, &error);
        if (!cond) {
            problems.push_back("condition \"" + f.when + "\": " + error);
            return {};
        }
        const std::string& words = *cond;
        out += "<i>When " + EscapeHtml(words) + ":</i><br/>";
    }
    out += EscapeHtml(f.lhs.empty() ? QuantityWords(*q) : f.lhs) + " = " + EscapeHtml(*expr);
    // A total counted in blocks has an empty unit, and the line then ends with the expression.
    const std::string_view unit = QuantityUnit(*q);
    if (!unit.empty()) out += " " + std::string(unit);
    out += "</p>";
    return out;
}

}  // namespace

// Works character by character, so the & of an entity just written is not escaped again. Text that
// is already escaped would be escaped twice. Single quotes pass unchanged, so the result suits
// element text and attributes in double quotes.
std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Reads the title, then the optional index, and takes all that follows as the body. Problems are
// added to errors and the panel is returned with whatever could be read, so the caller has to look
// at errors to know whether it is usable.
PanelSource ParsePanel(std::string name, std::string file, std::string_view text,
                       std::vector<SourceError>& errors) {
    PanelSource p;
    p.name = std::move(name);
    p.file = std::move(file);
    // Offsets count from the start of the whole source; a position found in the body needs pos
    // added first.
    auto fail = [&](std::size_t offset, std::string message) {
        errors.push_back({p.file, LineAt(text, offset), std::move(message)});
    };
    const std::string s(text);
    std::size_t pos = 0;
    // Skips white space, reads the element that must stand there and moves pos behind it. If the
    // element is absent or not closed, pos stays where it was and the text remains part of the
    // body.
    auto element = [&](std::string_view tag, bool required) -> std::optional<std::string> {
        std::size_t b = pos;
        while (b < s.size() && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
        const std::string open = "<" + std::string(tag) + ">", close = "</" + std::string(tag) + ">";
        if (s.compare(b, open.size(), open) != 0) {
            if (required) fail(b, "the panel must begin with " + open);
            return std::nullopt;
        }
        const std::size_t e = s.find(close, b);
        if (e == std::string::npos) {
            fail(b, open + " is not closed");
            return std::nullopt;
        }
        pos = e + close.size();
        return Trim(std::string_view(s).substr(b + open.size(), e - b - open.size()));
    };
    if (auto title = element("title", true)) p.title = *title;
    // This catches an empty title element as well; when the element is absent, the message comes
    // in addition to the one from above.
    if (p.title.empty()) fail(0, "the panel has no title");
    if (auto index = element("index", false)) {
        std::size_t start = 0;
        // Terms are separated by semicolons, and the text after the last one counts too. Empty
        // terms are dropped, so "a; ; b;" gives a and b.
        while (start <= index->size()) {
            std::size_t end = index->find(';', start);
            if (end == std::string::npos) end = index->size();
            std::string term = Trim(std::string_view(*index).substr(start, end - start));
            if (!term.empty()) p.indexTerms.push_back(std::move(term));
            start = end + 1;
        }
    }
    p.body = s.substr(pos);
    // RenderBody turns positions in the body back into source lines from this number.
    p.bodyLine = LineAt(text, pos);
    for (const char* tag : {"<title>", "<index>"})
        if (p.body.find(tag) != std::string::npos)
            fail(pos + p.body.find(tag), std::string(tag) + " belongs at the top");

    for (auto it = std::sregex_iterator(p.body.begin(), p.body.end(), FormulaElement());
         it != std::sregex_iterator(); ++it) {
        const std::size_t offset = pos + static_cast<std::size_t>(it->position());
        std::string unknown;
        auto attrs = Attributes((*it)[1].str(), &unknown);
        if (!unknown.empty()) fail(offset, "formula attribute \"" + unknown + "\" is not q, when or lhs");
        if (!attrs.count("q")) fail(offset, "formula without q=\"...\"");
        Formula f;
        // A missing attribute reads as an empty string: without "when" the formula has no
        // condition, and without "lhs" the words of its quantity are used.
        f.quantity = attrs["q"];
        f.when = Unescape(attrs["when"]);
        f.lhs = attrs["lhs"];
        f.expression = Unescape(Trim((*it)[2].str()));
        f.line = LineAt(text, offset);
        // A formula with a faulty attribute is stored all the same, because RenderBody pairs
        // formulas with their elements by position, and a gap would shift those that follow.
        p.formulas.push_back(std::move(f));
    }
    static const std::regex kHref(R"re(href\s*=\s*"([^"]*)")re");
    for (auto it = std::sregex_iterator(p.body.begin(), p.body.end(), kHref); it != std::sregex_iterator();
         ++it) {
        // links and linkLines grow together, so one index gives a link and its source line.
        p.links.push_back((*it)[1].str());
        p.linkLines.push_back(LineAt(text, pos + static_cast<std::size_t>(it->position())));
    }
    return p;
}

// FillPlaceholders escapes the values it inserts, and Unescape then makes the whole title plain
// text, fit for tables and lists. It has to be escaped again before it goes into a page.
std::string RenderTitle(const PanelSource& panel, std::vector<SourceError>& errors) {
    return Unescape(FillPlaceholders(panel.title, [&](std::size_t, std::string message) {
        errors.push_back({panel.file, 1, "title: " + message});
    }));
}

std::string RenderBody(const PanelSource& panel, std::vector<SourceError>& errors) {
    auto lineOf = [&](std::size_t offset) { return panel.bodyLine - 1 + LineAt(panel.body, offset); };
    // Formulas first, so that their expressions are not taken for placeholders.
    std::string out;
    std::size_t last = 0;
    std::size_t index = 0;
    for (auto it = std::sregex_iterator(panel.body.begin(), panel.body.end(), FormulaElement());
         it != std::sregex_iterator(); ++it, ++index) {
        // The text between two formulas is copied as it stands; its placeholders are filled at the
        // end, together with those in a formula's left side.
        out += panel.body.substr(last, static_cast<std::size_t>(it->position()) - last);
        std::vector<std::string> problems;
        if (index < panel.formulas.size()) out += RenderFormula(panel.formulas[index], problems);
        for (std::string& p : problems)
            errors.push_back({panel.file, lineOf(static_cast<std::size_t>(it->position())), std::move(p)});
        last = static_cast<std::size_t>(it->position() + it->length());
    }
    out += panel.body.substr(last);
    // The offset counts in the text with its formulas already written out, whose lines may no
    // longer match the source. Placeholder errors are therefore reported at the first line of the
    // body.
    return FillPlaceholders(out, [&](std::size_t, std::string message) {
        errors.push_back({panel.file, panel.bodyLine, std::move(message)});
    });
}

// Puts the title into both the head and the heading, and neither title nor body is escaped here,
// so both must arrive as finished HTML. A line end is added after the body only when it lacks one.
std::string PanelPage(std::string_view title, std::string_view body) {
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><title>";
    page += title;
    page += "</title></head>\n<body>\n<h1>";
    page += title;
    page += "</h1>\n";
    page += body;
    if (page.empty() || page.back() != '\n') page += '\n';
    page += "</body></html>\n";
    return page;
}

namespace {

// Reads `text` with grammar rule `rule`: with the values of `e`, or only checking it when `e`
// is nullptr. The tokens are left in `tokens` for writing the text out.
template <typename R>
std::optional<R> Read(std::string_view text, const Estimate* e, std::optional<R> (Parser::*rule)(),
                      std::string* error, std::vector<Token>* tokens = nullptr) {
    std::vector<Token> t;
    if (!Tokenize(text, t, error)) return std::nullopt;
    // The list is copied before the parser takes it over, because Render still needs it
    // afterwards.
    if (tokens) *tokens = t;
    Parser parser(std::move(t), e);
    auto v = (parser.*rule)();
    // Tokenize writes to error itself, while the parser keeps its message, which is fetched here.
    if (!v && error) *error = parser.error();
    return v;
}

// Checks the text by its grammar rule before writing it out, so RenderTokens meets only
// well-formed lists, in which config is always followed by its operator and codes.
template <typename R>
std::optional<std::string> Render(std::string_view text, std::optional<R> (Parser::*rule)(),
                                  std::string* error) {
    std::vector<Token> tokens;
    // This asks whether there is a result, not whether it is true: without an estimate "f5 > 0"
    // comes out false, yet it is well formed and gets rendered.
    if (!Read(text, nullptr, rule, error, &tokens)) return std::nullopt;
    return RenderTokens(tokens);
}

}  // namespace

// A malformed text gives nothing and its reason in error, which may be null.
std::optional<double> EvaluateExpression(std::string_view expression, const Estimate& e, std::string* error) {
    return Read(expression, &e, &Parser::Expression, error);
}

std::optional<bool> EvaluateCondition(std::string_view condition, const Estimate& e, std::string* error) {
    return Read(condition, &e, &Parser::Condition, error);
}

std::optional<std::string> RenderExpression(std::string_view expression, std::string* error) {
    return Render(expression, &Parser::Expression, error);
}

std::optional<std::string> RenderCondition(std::string_view condition, std::string* error) {
    return Render(condition, &Parser::Condition, error);
}

// Lists the fields whose values the text names, each once, in order of first appearance. Storages
// such as s5 are not included. The grammar is not checked, and a text that cannot be split into
// tokens gives an empty list.
std::vector<int> FieldsRead(std::string_view text) {
    std::vector<Token> tokens;
    std::vector<int> fields;
    if (!Tokenize(text, tokens, nullptr)) return fields;
    for (const Token& t : tokens)
        if (t.kind == Token::Field && std::find(fields.begin(), fields.end(), t.field) == fields.end())
            fields.push_back(t.field);
    return fields;
}

// Accepts three forms: "storage:5" for the storage of a field, "ctotal" for a whole total, and
// "ctotal:5" for the part of a total that belongs to one field. The word before the colon must
// match exactly, without spaces, while the number may have spaces around it.
std::optional<Quantity> ParseQuantity(std::string_view text, std::string* error) {
    Quantity q;
    std::string_view head = text, tail;
    if (auto colon = text.find(':'); colon != std::string_view::npos) {
        head = text.substr(0, colon);
        tail = text.substr(colon + 1);
    }
    // The second test catches a colon with nothing behind it: "ctotal:" is an error and does not
    // pass as the whole total.
    if (!tail.empty() || text.find(':') != std::string_view::npos) {
        const std::string t = Trim(tail);
        if (t.empty() || !std::all_of(t.begin(), t.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            if (error) *error = "\"" + std::string(tail) + "\" is not a field number";
            return std::nullopt;
        }
        q.field = std::stoi(t);
        if (!IsUsedField(q.field)) {
            if (error) *error = "field " + t + " is not a field of the program";
            return std::nullopt;
        }
    }
    if (head == "storage") {
        // A negative field means that no number was given. Storage needs one, while for a total it
        // makes the difference between the whole and a part.
        if (q.field < 0) {
            if (error) *error = "storage names its field: storage:N";
            return std::nullopt;
        }
        q.kind = Quantity::Kind::Storage;
        return q;
    }
    if (!FindTotal(head)) {
        if (error) *error = "\"" + std::string(head) + "\" is neither storage nor a total";
        return std::nullopt;
    }
    q.total = std::string(head);
    q.kind = q.field < 0 ? Quantity::Kind::Total : Quantity::Kind::PartOfTotal;
    return q;
}

// An unknown name gives nothing. Otherwise the member pointer of the table entry picks the figure
// out of e.
std::optional<double> TotalValue(const Estimate& e, std::string_view total) {
    const TotalName* t = FindTotal(total);
    if (!t) return std::nullopt;
    return e.*(t->member);
}

// The total is looked up without a test, so q.total must be a name from kTotals, as ParseQuantity
// guarantees for the quantities it returns.
std::string QuantityWords(const Quantity& q) {
    switch (q.kind) {
        case Quantity::Kind::Storage: return "Storage of " + Label(q.field);
        case Quantity::Kind::Total: return std::string(FindTotal(q.total)->words);
        case Quantity::Kind::PartOfTotal:
            return std::string(FindTotal(q.total)->words) + " for " + Label(q.field);
    }
    return {};
}

std::string_view QuantityUnit(const Quantity& q) {
    if (q.kind == Quantity::Kind::Storage) return "K";
    // A part of a total has the unit of that total, so only storage is decided without the table.
    return FindTotal(q.total)->blocks ? "" : "K";
}

}  // namespace kalmir::help
