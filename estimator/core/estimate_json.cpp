/*
 * Turns an estimate into JSON text and reads such text back, refusing input that the estimate's
 * own rules would alter. Reading has two stages: the text becomes a tree of values that remember
 * their lines, then a decoder checks that tree against the field table and fills a UserData. Both
 * stages stop at the first problem by throwing, and DecodeEstimateJson turns the exception into a
 * message, so a caller gets a complete result or none. Writing walks the same field table that the
 * decoder requires in full, so a written estimate has an entry for each used field.
 */
#include "estimate_json.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "atomic_file.h"
#include "config_texts.h"
#include "file_io.h"
#include "file_texts.h"
#include "format.h"
#include "node_type.h"
#include "planning_texts.h"
#include "string_table.h"
#include "sweep.h"
#include "validation.h"

namespace kalmir {
namespace {

namespace pt = planning_text;

// --- A small JSON reader that keeps the line of every value ----------------------------

struct JsonValue {
    // Tells which of the other members holds the value; those that do not apply keep their
    // defaults.
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    int line = 0;
    bool boolean = false;
    std::string text;  // a string's contents, or a number as written
    std::vector<JsonValue> items;
    struct Member {
        std::string key;
        int line;
        // Held by pointer because JsonValue is still incomplete here and cannot be a direct
        // member.
        std::unique_ptr<JsonValue> value;
    };
    // A list rather than a map, so that a repeated name survives parsing and the decoder can
    // refuse it with its line.
    std::vector<Member> members;
};

// Knows the line but not the name of the input, which DecodeEstimateJson adds when it catches
// this.
struct SyntaxError {
    int line;
    std::string what;
};

// A recursive descent reader whose methods all advance the shared pos_. Only Blanks counts lines,
// which suffices because a raw newline inside a string is refused as a control character. It keeps
// a view, so the text must outlive it, while the values it returns own copies.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    JsonValue Document() {
        // A UTF-8 byte order mark is taken as an editor's mark, not as content.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        JsonValue v = Value(0);
        Blanks();
        if (pos_ != text_.size()) Fail("text after the end of the estimate's object");
        return v;
    }

private:
    // The outermost value has depth 0, so one at depth 32 is still read and one at 33 is refused.
    // This bounds the recursion of Value, and with it the stack that nested input can use.
    static constexpr int kMaxDepth = 32;

    // Reports the line reached so far, which can lie below the line where the faulty value began.
    [[noreturn]] void Fail(std::string what) { throw SyntaxError{line_, std::move(what)}; }

    void Blanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                ++line_;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                break;
            }
            ++pos_;
        }
    }

    // Blanks are skipped even when the character does not match, so a failure raised next names
    // the line of the unexpected text.
    bool Take(char c) {
        Blanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void Expect(char c, const char* what) {
        if (!Take(c)) Fail(what);
    }

    JsonValue Value(int depth) {
        if (depth > kMaxDepth) Fail("nested too deeply");
        Blanks();
        JsonValue v;
        // Taken after the blanks, so it is the line of the value itself and not of the comma or
        // colon before it.
        v.line = line_;
        if (pos_ >= text_.size()) Fail("the text ends where a value should be");
        const char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            v.kind = JsonValue::Kind::Object;
            // The empty object is settled here because the loop insists on a name. For the same
            // reason a comma before the closing brace is refused.
            if (Take('}')) return v;
            do {
                Blanks();
                // Kept apart from the value's line, since the value may start further down;
                // messages about unknown or repeated names use this one.
                const int keyLine = line_;
                if (pos_ >= text_.size() || text_[pos_] != '"') Fail("a name in double quotes expected");
                std::string key = String();
                Expect(':', "':' expected after a name");
                v.members.push_back({std::move(key), keyLine, std::make_unique<JsonValue>(Value(depth + 1))});
            } while (Take(','));
            Expect('}', "',' or '}' expected");
        } else if (c == '[') {
            ++pos_;
            v.kind = JsonValue::Kind::Array;
            if (Take(']')) return v;
            // After a comma a value must follow, so "[1,]" fails when Value meets the bracket.
            do v.items.push_back(Value(depth + 1));
            while (Take(','));
            Expect(']', "',' or ']' expected");
        } else if (c == '"') {
            v.kind = JsonValue::Kind::String;
            v.text = String();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = JsonValue::Kind::Number;
            // Kept as written: the range depends on the field, which only the decoder knows, and
            // its messages quote the original text.
            v.text = Number();
        } else if (Word("true")) {
            v.kind = JsonValue::Kind::Bool;
            v.boolean = true;
        } else if (Word("false")) {
            v.kind = JsonValue::Kind::Bool;
        } else if (Word("null")) {
            v.kind = JsonValue::Kind::Null;
        } else {
            Fail("a value expected");
        }
        return v;
    }

    // Matches a prefix and does not look at what follows: "truex" reads as true, and the x then
    // fails where a separator or the end is expected.
    bool Word(std::string_view w) {
        if (text_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }

    // The caller has seen a minus sign or a digit at pos_. Checks the form of the number without
    // converting it.
    std::string Number() {
        const std::size_t start = pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            return pos_ - from;
        };
        if (text_[pos_] == '-') ++pos_;
        // A leading zero stands alone, so "012" ends after the 0 and the 1 then fails as a missing
        // separator.
        if (pos_ < text_.size() && text_[pos_] == '0') {
            ++pos_;
        } else if (digits() == 0) {
            Fail("a digit expected");
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (digits() == 0) Fail("a digit expected after '.'");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (digits() == 0) Fail("a digit expected in the exponent");
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    unsigned Hex4() {
        if (pos_ + 4 > text_.size()) Fail("four hexadecimal digits expected after \\u");
        unsigned v = 0;
        const auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, v, 16);
        // Conversion stops quietly at the first character that is no hexadecimal digit, so "12G4"
        // would pass as 0x12 without the test of the end.
        if (ec != std::errc{} || end != text_.data() + pos_ + 4)
            Fail("four hexadecimal digits expected after \\u");
        pos_ += 4;
        return v;
    }

    // Expects a code point that is no surrogate, which String has made sure of. For example U+00E9
    // takes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    static void PutUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Must be called with pos_ on the opening quote, as both callers have checked. Returns the
    // contents with escapes resolved; bytes from 0x80 up are copied unchanged.
    std::string String() {
        ++pos_;  // the opening quote
        std::string out;
        while (true) {
            if (pos_ >= text_.size()) Fail("a string is not closed");
            const char c = text_[pos_++];
            if (c == '"') return out;
            // Without the cast, bytes of UTF-8 sequences would be negative where char is signed
            // and would count as control characters.
            if (static_cast<unsigned char>(c) < 0x20) Fail("a control character inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) Fail("a string is not closed");
            const char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = Hex4();
                    if (cp >= 0xD800 && cp < 0xDC00) {
                        if (!Word("\\u")) Fail("a lone surrogate in \\u escapes");
                        const unsigned low = Hex4();
                        if (low < 0xDC00 || low >= 0xE000) Fail("a lone surrogate in \\u escapes");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp < 0xE000) {
                        Fail("a lone surrogate in \\u escapes");
                    }
                    PutUtf8(out, cp);
                    break;
                }
                default: Fail("an unknown escape in a string");
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// --- Writing ----------------------------------------------------------------------------

void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Used for writing and for checking on reading, so both sides compare the same text.
std::string_view FieldLabel(int n) {
    return LoadString(kLabelBase + n);
}

// --- Reading ----------------------------------------------------------------------------

struct Refusal {
    // Carries a finished message, with name and line already in it, unlike SyntaxError.
    std::string message;
};

// Serves one document: ReadField collects the line of each value in valueLine_, and CheckRules
// needs them afterwards. It holds the name by reference, so the name must outlive it.
class EstimateDecoder {
public:
    explicit EstimateDecoder(const std::string& name) : name_(name) {}

    UserData Decode(const JsonValue& doc) {
        if (doc.kind != JsonValue::Kind::Object) Refuse(Format(pt::kJsonWrongTopLevel, name_, doc.line));
        const auto top = Members(doc, {"format", "version", "node_type", "host_data", "fields"}, -1);
        const JsonValue& format = Need(doc, top, "format", JsonValue::Kind::String, -1);
        if (format.text != pt::kJsonFormatName)
            Refuse(Format(pt::kJsonWrongFormat, name_, format.line, format.text));
        const JsonValue& version = Need(doc, top, "version", JsonValue::Kind::Number, -1);
        // Compared as text, so no conversion or overflow has to be considered.
        if (version.text != std::to_string(pt::kJsonFormatVersion))
            Refuse(Format(pt::kJsonWrongVersion, name_, version.line, version.text));
        const JsonValue& node = Need(doc, top, "node_type", JsonValue::Kind::String, -1);
        UserData data;
        for (const NodeType type : kNodeTypes)
            if (FindConfigText(type)->shortName == node.text) data.config = type;
        if (data.config == NodeType::None)
            Refuse(Format(pt::kJsonWrongNodeType, name_, node.line, node.text));
        const JsonValue& fields = Need(doc, top, "fields", JsonValue::Kind::Array, -1);

        // The records start as a fresh estimate's, then take what the file says of each field.
        Estimate fresh;
        // The node type must be set before InitializeValues, which picks the defaults by it.
        fresh.config = data.config;
        fresh.InitializeValues();
        data.fieldlst = fresh.fieldlst;
        std::map<int, int> lineOf;  // field number -> line of its entry
        // An estimate from a capture carries the capture's mark on every record, the unused
        // ones too; a used field loses its own when it is edited.
        if (top.contains("host_data") && Need(doc, top, "host_data", JsonValue::Kind::Bool, -1).boolean)
            for (int n = 0; n < kFieldCount; ++n)
                if (!IsUsedField(n)) data.fieldlst[static_cast<std::size_t>(n)].hostdata = 1;
        for (const JsonValue& entry : fields.items) ReadField(entry, data, lineOf);
        // The entries may come in any order, but none may be left out. A missing one has no line
        // of its own, so the line of the array is given.
        for (const FieldDef& f : FieldDefs())
            if (!lineOf.contains(f.n))
                Refuse(Format(pt::kJsonFieldMissing, name_, fields.line, f.n, FieldLabel(f.n)));
        // Runs last because the rules relate fields to one another and need the complete set.
        CheckRules(data);
        return data;
    }

private:
    using MemberMap = std::map<std::string, const JsonValue*, std::less<>>;

    [[noreturn]] void Refuse(std::string message) { throw Refusal{std::move(message)}; }

    // A negative number stands for an object not tied to a field and yields no addition to the
    // message.
    std::string Where(int field) const {
        return field < 0 ? std::string() : Format(pt::kJsonUnknownKeyWhere, field);
    }

    // Indexes the members by name, refusing unknown and repeated names. The map points into the
    // parsed tree, which must stay alive while it is used.
    MemberMap Members(const JsonValue& object, std::initializer_list<std::string_view> known, int field) {
        MemberMap map;
        for (const JsonValue::Member& m : object.members) {
            if (std::find(known.begin(), known.end(), m.key) == known.end())
                Refuse(Format(pt::kJsonUnknownKey, name_, m.line, m.key, Where(field)));
            if (!map.emplace(m.key, m.value.get()).second)
                Refuse(Format(pt::kJsonDuplicateKey, name_, m.line, m.key));
        }
        return map;
    }

    // Names the kind that was expected. A number is called a whole number because Need accepts no
    // other; null is never asked for, so it has no wording.
    std::string_view KindName(JsonValue::Kind k) {
        switch (k) {
            case JsonValue::Kind::Object: return pt::kJsonAnObject;
            case JsonValue::Kind::Array: return pt::kJsonAnArray;
            case JsonValue::Kind::String: return pt::kJsonAString;
            case JsonValue::Kind::Number: return pt::kJsonAWholeNumber;
            case JsonValue::Kind::Bool: return pt::kJsonTrueOrFalse;
            case JsonValue::Kind::Null: break;
        }
        return {};
    }

    // Returns a reference into the parsed tree. A missing key is reported at the line of the
    // object, a wrong type at the line of the value.
    const JsonValue& Need(const JsonValue& object, const MemberMap& map, std::string_view key,
                          JsonValue::Kind kind, int field) {
        const auto it = map.find(key);
        if (it == map.end()) Refuse(Format(pt::kJsonMissingKey, name_, object.line, key, Where(field)));
        const JsonValue& v = *it->second;
        if (v.kind != kind || (kind == JsonValue::Kind::Number && !IsWhole(v.text)))
            Refuse(Format(pt::kJsonWrongType, name_, v.line, key, KindName(kind), Where(field)));
        return v;
    }

    // The reader has already checked the form, so looking for these characters is enough. It goes
    // by spelling: 5.0 and 1e3 are refused although their values are whole.
    static bool IsWhole(std::string_view number) {
        return number.find_first_of(".eE") == std::string_view::npos;
    }

    // A whole number within the widest limits of field n; the text as written when it is not.
    std::int32_t Within(const JsonValue& v, int n, std::string_view what) {
        const Limits w = WidestLimits(n);
        // In 64 bits, so that a number too large for a field is still compared with the limits;
        // one beyond 64 bits fails through ec.
        std::int64_t value = 0;
        const auto [end, ec] = std::from_chars(v.text.data(), v.text.data() + v.text.size(), value);
        if (ec != std::errc{} || end != v.text.data() + v.text.size() || value < w.min || value > w.max)
            Refuse(Format(pt::kJsonBeyondWidest, name_, v.line, n, what, v.text, w.min, w.max));
        return static_cast<std::int32_t>(value);
    }

    // The field number is settled first because the later checks and messages depend on it, and
    // the limits are read before the value is held against them.
    void ReadField(const JsonValue& entry, UserData& data, std::map<int, int>& lineOf) {
        if (entry.kind != JsonValue::Kind::Object)
            Refuse(Format(pt::kJsonWrongType, name_, entry.line, "fields", pt::kJsonAnObject, ""));
        const auto map =
            Members(entry, {"field", "label", "value", "min", "max", "default", "host_data"}, -1);
        const JsonValue& number = Need(entry, map, "field", JsonValue::Kind::Number, -1);
        int n = -1;
        const auto [end, ec] =
            std::from_chars(number.text.data(), number.text.data() + number.text.size(), n);
        if (ec != std::errc{} || end != number.text.data() + number.text.size() || !IsUsedField(n))
            Refuse(Format(pt::kJsonFieldNotInput, name_, number.line, number.text));
        // When the number is already there, emplace leaves the first entry in place, so the
        // message can give both lines.
        if (const auto [it, fresh] = lineOf.emplace(n, entry.line); !fresh)
            Refuse(Format(pt::kJsonFieldTwice, name_, entry.line, n, it->second));
        const JsonValue& label = Need(entry, map, "label", JsonValue::Kind::String, n);
        // The label is redundant on purpose of the check: an entry whose number and label disagree
        // is refused instead of filling the wrong field.
        if (label.text != FieldLabel(n))
            Refuse(Format(pt::kJsonWrongLabel, name_, label.line, n, label.text, FieldLabel(n)));
        record& r = data.fieldlst[static_cast<std::size_t>(n)];
        const JsonValue& value = Need(entry, map, "value", JsonValue::Kind::Number, n);
        const JsonValue& min = Need(entry, map, "min", JsonValue::Kind::Number, n);
        const JsonValue& max = Need(entry, map, "max", JsonValue::Kind::Number, n);
        const JsonValue& def = Need(entry, map, "default", JsonValue::Kind::Number, n);
        r.Min = Within(min, n, pt::kJsonMinimum);
        r.Max = Within(max, n, pt::kJsonMaximum);
        r.Default = Within(def, n, pt::kJsonDefault);
        r.Value = Within(value, n, pt::kJsonValue);
        // The value read becomes the checkpoint too, so a freshly read estimate shows no
        // difference for Undo.
        r.Oldval = r.Value;
        if (r.Min > r.Max) Refuse(Format(pt::kJsonReversedLimits, name_, min.line, n, r.Min, r.Max));
        // Field 125 is an answer of 0 or 1 and is tested for just that; the limits given in the
        // entry do not apply to its value.
        if (n == 125 && r.Value != 0 && r.Value != 1)
            Refuse(Format(pt::kJsonAnswer, name_, value.line, r.Value));
        if (n != 125 && (r.Value < r.Min || r.Value > r.Max))
            Refuse(Format(pt::kJsonValueOutside, name_, value.line, n, r.Value, r.Min, r.Max));
        // Remembered because a correction found by CheckRules names only the field, not the place
        // in the text.
        valueLine_[n] = value.line;
        r.hostdata = 0;
        // The mark is optional, and its absence means false, which matches how the writer omits
        // it.
        if (map.contains("host_data"))
            r.hostdata = Need(entry, map, "host_data", JsonValue::Kind::Bool, n).boolean ? 1 : 0;
    }

    // The values as the estimate's rules take them from outside (the limits that one field
    // gives another, the node type's resources, the DIRSIZE rule): a value that these would
    // move was edited out of step with the fields it depends on.
    void CheckRules(const UserData& data) {
        // A copy takes the corrections, so the data to be returned stays as read. It has no
        // display attached, and nothing is shown.
        Estimate probe;
        probe.config = data.config;
        probe.fieldlst = data.fieldlst;
        std::optional<RangeCorrection> first;
        auto note = [&](const RangeCorrection& c) {
            // Later corrections can follow from an earlier one, so the first is the one reported.
            if (!first) first = c;
        };
        probe.hostrange(note);
        ValidateOutsideValues(probe, note);
        if (!first) return;
        const RangeCorrection& c = *first;
        Refuse(Format(pt::kJsonValueMoved, name_, valueLine_[c.field], c.field, c.entered,
                      MovedReason(probe, c), c.corrected));
    }

    const std::string& name_;
    std::map<int, int> valueLine_;
};

}  // namespace

std::string EstimateJsonText(const Estimate& e) {
    std::string out = "{\n  \"format\": ";
    AppendJsonString(out, pt::kJsonFormatName);
    out += ",\n  \"version\": " + std::to_string(pt::kJsonFormatVersion) + ",\n  \"node_type\": ";
    // A node type without a configuration text is written as an empty name.
    AppendJsonString(out, FindConfigText(e.config) ? FindConfigText(e.config)->shortName : "");
    bool fromCapture = false;
    // Unused records get no entry of their own, so their marks shrink to one flag for the whole
    // estimate. One marked record sets it, and Decode puts the mark back on all the unused ones.
    for (int n = 0; n < kFieldCount; ++n)
        if (!IsUsedField(n) && e.fieldlst[static_cast<std::size_t>(n)].hostdata != 0) fromCapture = true;
    if (fromCapture) out += ",\n  \"host_data\": true";
    out += ",\n  \"fields\": [";
    bool first = true;
    for (const FieldDef& f : FieldDefs()) {
        const record& r = e.fieldlst[static_cast<std::size_t>(f.n)];
        // The comma goes before each entry but the first, since JSON allows none after the last.
        out += first ? "\n" : ",\n";
        first = false;
        out += "    {\"field\": " + std::to_string(f.n) + ", \"label\": ";
        AppendJsonString(out, FieldLabel(f.n));
        // Oldval and Storage are not written; on reading, Oldval is set from the value.
        out += ", \"value\": " + std::to_string(r.Value) + ", \"min\": " + std::to_string(r.Min) +
               ", \"max\": " + std::to_string(r.Max) + ", \"default\": " + std::to_string(r.Default);
        if (r.hostdata != 0) out += ", \"host_data\": true";
        out += '}';
    }
    out += "\n  ]\n}\n";
    return out;
}

std::optional<UserData> DecodeEstimateJson(std::string_view text, const std::string& name,
                                           std::string* problem) {
    // The caller may pass no place for the message, and then learns only that the text was
    // refused.
    auto refuse = [&](std::string message) -> std::optional<UserData> {
        if (problem) *problem = std::move(message);
        return std::nullopt;
    };
    if (text.empty()) return refuse(Format(pt::kJsonEmpty, name));
    try {
        // Kept in a variable because the decoder works with pointers into this tree until it
        // returns.
        const JsonValue doc = JsonReader(text).Document();
        return EstimateDecoder(name).Decode(doc);
    } catch (const SyntaxError& e) {
        return refuse(Format(pt::kJsonSyntax, name, e.line, e.what));
    } catch (const Refusal& r) {
        return refuse(r.message);
    }
}

// Leaves the descriptor open for the caller to close, and assigns out only when the whole text was
// accepted.
FileResult ReadEstimateJsonFile(int fd, const std::string& name, UserData& out) {
    // One byte more than the largest estimate read tells a file that is too long.
    std::string text(kEstimateJsonMaxSize + 1, '\0');
    const ssize_t got = ReadFully(fd, text.data(), text.size());
    if (got < 0) return {false, Format(file_text::kReadError, name, std::strerror(errno))};
    if (static_cast<std::size_t>(got) > kEstimateJsonMaxSize)
        return {false, Format(pt::kJsonTooLarge, name, static_cast<long long>(got),
                              static_cast<long long>(kEstimateJsonMaxSize))};
    // Cuts off the unused zero bytes, which the reader would otherwise refuse as text after the
    // object.
    text.resize(static_cast<std::size_t>(got));
    std::string problem;
    auto data = DecodeEstimateJson(text, name, &problem);
    if (!data) return {false, problem};
    out = *data;
    return {};
}

FileResult ReadEstimateJsonFile(const std::string& path, UserData& out) {
    FileResult opened;
    // On failure the reason is in opened, which is then returned as it is.
    const int fd = OpenFileForReading(path, opened);
    if (fd < 0) return opened;
    FileResult r = ReadEstimateJsonFile(fd, path, out);
    ::close(fd);
    return r;
}

FileResult WriteEstimateJsonFile(const std::string& path, const Estimate& e) {
    // The temporary string lives until the call has returned, so the view of it stays valid
    // throughout.
    return WriteFileAtomically(path, std::string_view(EstimateJsonText(e)));
}

// A quick look at the start of a text, skipping the same byte order mark and blanks as the reader.
// An opening brace is enough, so true does not mean that the text will decode; an empty or blank
// start gives false.
bool BeginsAsEstimateJson(std::string_view head) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    const auto at = head.find_first_not_of(" \t\r\n");
    return at != std::string_view::npos && head[at] == '{';
}

}  // namespace kalmir
