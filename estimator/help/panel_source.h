#pragma once
// The sources of the help panels and how they become the pages of the help library.
//
// A panel source is a small HTML file, one per panel: a <title>, optional <index> terms
// separated by ";", and the body. The body may name facts that the program itself holds, so
// that a panel never repeats a number by hand:
//
//   {{label:N}}       the label of field N, as its window shows it
//   {{range:N}}       the limits of field N as the windows apply them, with the fields they
//                     follow ("from TOLVs to 255 × TOLVs; ...")
//   {{default:N}}     the default of field N (with the node types or the field it follows)
//   {{checking:N}}    when the window checks the limits of field N: as you type, or only
//                     when you leave the field
//   {{string:ID}}     string resource ID (an equation note, a message)
//   {{equation:N}}    the equation line of field N as the info line shows it, with its
//   {{equation:N:C}}  constants; C names the node type where the constants depend on it
//   {{cost:NAME}}     a cost of the program's cost table (cost_table.h), as its number
//   {{figure:D:EXPRESSION}}    EXPRESSION worked out with D decimals on an estimate at the
//   {{figure:D:C:EXPRESSION}}  defaults of node type C (Network Node when not given), for the
//                     worked examples: "{{figure:2:100 * ActivatedDependentLU / 1024}} K"
//
// and formulas, which a test evaluates against the calculations:
//
//   <formula q="QUANTITY" when="CONDITION" lhs="TEXT">EXPRESSION</formula>
//
// QUANTITY is storage:N (the storage figure of field N), a total (majcommon, majprivate,
// netcommon, netprivate, sesscommon, sessprivate, dyncommon, dynprivate, appncommon,
// appnprivate, totalcommon, totalprivate, ctotal, ctotalb, ptotal, ptotalb, DSDBtotal,
// TRSDBtotal), or TOTAL:N, the part of a total that field N accounts for (nothing where the
// condition does not hold). EXPRESSION uses numbers, the costs of the cost table by their
// names (DefinedPU, shown as its number), fN for the value of field N, sN for its storage
// figure, the totals by their names, + - * / and parentheses, int(x) for the whole part of x,
// max(a, b) and min(a, b). A panel names every cost it quotes, so that none is written twice.
// CONDITION is a list of comparisons joined by "and": "config in 1,5", "config = 3",
// "config != 3" or two expressions compared with = != < > <= >=. The page shows the formula
// with the fields' labels, its condition in words, and × for *.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalmir {
class Estimate;
}

namespace kalmir::help {

struct SourceError {
    std::string file;
    int line = 0;
    std::string message;
};

struct Formula {
    std::string quantity;
    std::string when;
    std::string expression;
    std::string lhs;  // replaces the quantity's own words when given
    int line = 0;
};

struct PanelSource {
    std::string name;  // "640", "using"
    std::string file;  // where it came from, for messages
    std::string title;
    std::vector<std::string> indexTerms;
    std::string body;
    int bodyLine = 1;  // line of the file where the body starts
    std::vector<Formula> formulas;
    std::vector<std::string> links;  // every href of the body
    std::vector<int> linkLines;      // and the line of each
};

// Reads one panel source; adds to `errors` what is wrong with it.
PanelSource ParsePanel(std::string name, std::string file, std::string_view text,
                       std::vector<SourceError>& errors);

// The body of the page: placeholders filled, formulas written out. Adds to `errors` every
// placeholder or formula that cannot be filled.
std::string RenderBody(const PanelSource& panel, std::vector<SourceError>& errors);
// The title with its placeholders filled, as plain text.
std::string RenderTitle(const PanelSource& panel, std::vector<SourceError>& errors);

// The range and the default of field N, as {{range:N}} and {{default:N}} write them.
std::string RangeText(int n);
std::string DefaultText(int n);
// When the limits of field N are checked, as {{checking:N}} writes it.
std::string CheckingText(int n);

// Two entries that would lead the index to this panel under the same words: the title and
// the index terms compared by their letters and digits alone, in any case, with the word
// "message" left out. Entries the same but for case are not reported: the index lists them
// once. Nothing when every entry reads differently.
std::optional<std::pair<std::string, std::string>> AlikeIndexEntries(std::string_view title,
                                                                     const std::vector<std::string>& terms);

// The whole page of a panel.
std::string PanelPage(std::string_view title, std::string_view body);

// Text escaped for HTML.
std::string EscapeHtml(std::string_view text);

// Expressions and conditions of the formulas. Each returns nullopt and sets `error` when the
// text is not one.
std::optional<double> EvaluateExpression(std::string_view expression, const Estimate& e, std::string* error);
std::optional<bool> EvaluateCondition(std::string_view condition, const Estimate& e, std::string* error);
std::optional<std::string> RenderExpression(std::string_view expression, std::string* error);
std::optional<std::string> RenderCondition(std::string_view condition, std::string* error);
// The fields an expression or condition reads.
std::vector<int> FieldsRead(std::string_view text);

// A formula's quantity.
struct Quantity {
    enum class Kind { Storage, Total, PartOfTotal };
    Kind kind = Kind::Storage;
    std::string total;  // Total and PartOfTotal
    int field = -1;     // Storage and PartOfTotal
};
std::optional<Quantity> ParseQuantity(std::string_view text, std::string* error);
// The value of a total of the estimate, by its name.
std::optional<double> TotalValue(const Estimate& e, std::string_view total);
// The words a page shows for the quantity ("Storage of DIRSIZE"), and its unit ("K" or "").
std::string QuantityWords(const Quantity& q);
std::string_view QuantityUnit(const Quantity& q);

}  // namespace kalmir::help
