#include "files/settings_format.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <vector>

#include "files/file_name.h"

namespace kalmir::gui {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsLineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// One logical line of the file: from `start` to `end`, with the first '=' outside quotes.
struct Line {
    std::size_t start = 0, end = 0, equals = kNone;
};

// The next line from `pos` on, passing over blank lines and comments; false at the end. A
// quoted part may hold line ends, a backslash takes the next character (so a backslash at
// the end of a line carries the value on), and a semicolon outside quotes ends the line.
bool NextLine(std::string_view t, std::size_t& pos, Line& line) {
    for (;;) {
        while (pos < t.size() && IsLineSpace(t[pos])) ++pos;
        if (pos >= t.size()) return false;
        if (t[pos] == ';') {
            while (pos < t.size() && t[pos] != '\n' && t[pos] != '\r') ++pos;
            continue;
        }
        break;
    }
    line = Line{pos, pos, kNone};
    bool quoted = false;
    std::size_t i = pos;
    while (i < t.size()) {
        const char c = t[i];
        if ((c == '\n' || c == '\r' || c == ';') && !quoted) break;
        if (c == '=' && !quoted && line.equals == kNone) line.equals = i;
        if (c == '"') quoted = !quoted;
        ++i;
        if (c == '\\' && i < t.size()) {
            const char next = t[i++];
            if (i < t.size() && ((next == '\n' && t[i] == '\r') || (next == '\r' && t[i] == '\n'))) ++i;
        }
    }
    line.end = pos = i;
    return true;
}

// A key or section name as the file writes it: '\' for '/', %HH and %UHHHH for other
// characters; a '%' that starts no such form stands for itself.
QString UnescapeKey(std::string_view raw) {
    const QString s = FileNameFromBytes(raw);
    QString out;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c == QLatin1Char('%') && i + 1 < s.size()) {
            const bool wide = s[i + 1] == QLatin1Char('U');
            const qsizetype first = i + 1 + (wide ? 1 : 0), digits = wide ? 4 : 2;
            int value = 0;
            bool ok = first + digits <= s.size();
            for (qsizetype d = 0; ok && d < digits; ++d) {
                const int h = HexValue(s[first + d]);
                ok = h >= 0;
                value = value * 16 + h;
            }
            if (ok) {
                out += QChar(static_cast<char16_t>(value));
                i = first + digits;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

void EscapeKey(const QString& key, std::string& out) {
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == '.') {
            out += static_cast<char>(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHexDigits[c / 16];
            out += kHexDigits[c % 16];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(c >> shift) & 0xF];
        }
    }
}

void ChopTrailingSpaces(QString& s, qsizetype limit) {
    while (s.size() > limit && (s.back() == QLatin1Char(' ') || s.back() == QLatin1Char('\t'))) s.chop(1);
}

// A value's text as one string, or as a list when it holds a comma outside quotes.
struct Unescaped {
    bool isList = false;
    QString string;
    QStringList list;
};
Unescaped UnescapeValue(std::string_view raw) {
    Unescaped out;
    QString& s = out.string;
    bool quoted = false, valueQuoted = false;
    std::size_t i = 0;
    const auto skipSpaces = [&] {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
    };
    skipSpaces();
    qsizetype chopLimit = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= raw.size()) break;
            const char e = raw[i++];
            static constexpr std::pair<char, char> kEscapes[] = {
                {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'},  {'t', '\t'},
                {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'},
            };
            bool simple = false;
            for (const auto& [name, value] : kEscapes) {
                if (e == name) {
                    s += QLatin1Char(value);
                    simple = true;
                }
            }
            if (simple) {
                chopLimit = s.size();
                continue;
            }
            if ((e == 'x' && i < raw.size() && HexValue(QLatin1Char(raw[i])) >= 0) ||
                (e >= '0' && e <= '7')) {
                // As many digits as follow; the character is the value's last 16 bits.
                const bool hex = e == 'x';
                unsigned value = hex ? 0u : static_cast<unsigned>(e - '0');
                while (i < raw.size()) {
                    const int d = hex ? HexValue(QLatin1Char(raw[i]))
                                      : (raw[i] >= '0' && raw[i] <= '7' ? raw[i] - '0' : -1);
                    if (d < 0) break;
                    value = value * (hex ? 16u : 8u) + static_cast<unsigned>(d);
                    ++i;
                }
                s += QChar(static_cast<char16_t>(value));
            } else if (e == '\n' || e == '\r') {
                // A line carried on: the line end goes, \r\n and \n\r as one.
                if (i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e) ++i;
            }  // any other escaped character is dropped
            chopLimit = s.size();
            continue;
        }
        if (c == '"') {
            ++i;
            valueQuoted = true;
            quoted = !quoted;
            if (!quoted) {
                skipSpaces();
                chopLimit = s.size();
            }
            continue;
        }
        if (c == ',' && !quoted) {
            if (!valueQuoted) ChopTrailingSpaces(s, chopLimit);
            out.isList = true;
            out.list.append(s);
            s.clear();
            valueQuoted = false;
            ++i;
            skipSpaces();
            chopLimit = 0;
            continue;
        }
        std::size_t j = i + 1;
        while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',') ++j;
        s += FileNameFromBytes(raw.substr(i, j - i));
        i = j;
    }
    if (!valueQuoted) ChopTrailingSpaces(s, chopLimit);
    if (out.isList) out.list.append(s);
    return out;
}

// The numbers of "@Name(a b c)", when there are `count` of them.
std::vector<int> Arguments(const QString& s, qsizetype open, qsizetype count) {
    const QStringList parts = s.mid(open + 1, s.size() - open - 2).split(QLatin1Char(' '));
    if (parts.size() != count) return {};
    std::vector<int> out;
    for (const QString& p : parts) out.push_back(p.toInt());
    return out;
}

QVariant StringToVariant(const QString& s) {
    if (!s.startsWith(QLatin1Char('@'))) return s;
    if (s.endsWith(QLatin1Char(')'))) {
        if (s.startsWith(QLatin1String("@ByteArray("))) return s.mid(11, s.size() - 12).toLatin1();
        if (s.startsWith(QLatin1String("@Rect("))) {
            if (const auto a = Arguments(s, 5, 4); !a.empty()) return QRect(a[0], a[1], a[2], a[3]);
        } else if (s.startsWith(QLatin1String("@Size("))) {
            if (const auto a = Arguments(s, 5, 2); !a.empty()) return QSize(a[0], a[1]);
        } else if (s.startsWith(QLatin1String("@Point("))) {
            if (const auto a = Arguments(s, 6, 2); !a.empty()) return QPoint(a[0], a[1]);
        } else if (s == QLatin1String("@Invalid()") || s.startsWith(QLatin1String("@Variant(")) ||
                   s.startsWith(QLatin1String("@DateTime("))) {
            return {};
        }
    }
    if (s.startsWith(QLatin1String("@@"))) return s.mid(1);
    return s;
}

// A string as the file writes it: escapes for what the reading would take otherwise, quotes
// around what holds a separator or begins or ends with a space. A character that no UTF-8
// can hold (a byte of a file name that is not UTF-8, half of a pair) is written as its
// \x escape; a digit after an escape is escaped too, so that it does not join the escape.
void EscapeString(const QString& str, std::string& out) {
    const std::size_t start = out.size();
    bool needsQuotes = false, escapeNextIfHex = false;
    const auto hexEscape = [&out](char16_t c) {
        out += "\\x";
        out += QByteArray::number(c, 16).toStdString();
    };
    for (qsizetype i = 0; i < str.size(); ++i) {
        const char16_t c = str[i].unicode();
        if (c == ';' || c == ',' || c == '=') needsQuotes = true;
        if (escapeNextIfHex && HexValue(str[i]) >= 0) {
            hexEscape(c);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
            case '\0':
                out += "\\0";
                escapeNextIfHex = true;
                break;
            case '\a': out += "\\a"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\v': out += "\\v"; break;
            case '"':
            case '\\':
                out += '\\';
                out += static_cast<char>(c);
                break;
            default:
                if (str[i].isHighSurrogate() && i + 1 < str.size() && str[i + 1].isLowSurrogate()) {
                    out += FileNameBytes(str.mid(i, 2));
                    ++i;
                } else if (c <= 0x1F || str[i].isSurrogate()) {
                    hexEscape(c);
                    escapeNextIfHex = true;
                } else {
                    out += FileNameBytes(QString(str[i]));
                }
        }
    }
    if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, 1, '"');
        out += '"';
    }
}

// A string value as the toolkit writes one: a leading '@' doubled, so that it reads as text.
QString StringValue(const QString& s) {
    return s.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + s : s;
}

}  // namespace

SettingsEntries ParseSettings(std::string_view t) {
    SettingsEntries out;
    std::size_t pos = t.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    QString section;  // "" for [General], else "name/"
    Line line;
    while (NextLine(t, pos, line)) {
        if (t[line.start] == '[') {
            std::size_t close = t.find(']', line.start);
            if (close == kNone || close >= line.end) close = line.end;
            const QByteArray name =
                QByteArray(t.data() + line.start + 1, qsizetype(close - line.start - 1)).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.mid(1)) + QLatin1Char('/');
            else
                section = UnescapeKey(std::string_view(name.constData(), std::size_t(name.size()))) +
                          QLatin1Char('/');
            continue;
        }
        if (line.equals == kNone) continue;  // no value: nothing to read
        std::size_t keyEnd = line.equals;
        while (keyEnd > line.start && (t[keyEnd - 1] == ' ' || t[keyEnd - 1] == '\t')) --keyEnd;
        const QString key = section + UnescapeKey(t.substr(line.start, keyEnd - line.start));
        out[key] = QByteArray(t.data() + line.equals + 1, qsizetype(line.end - line.equals - 1));
    }
    return out;
}

std::string SettingsText(const SettingsEntries& entries) {
    // Sections in the order of their names, [General] first; keys in order within each.
    std::map<QString, std::map<QString, const QByteArray*>> sections;
    for (const auto& [key, value] : entries) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()][key] = &value;
        else
            sections[key.left(slash)][key.mid(slash + 1)] = &value;
    }
    std::string out;
    for (const auto& [section, keys] : sections) {
        if (!out.empty()) out += '\n';
        std::string name;
        EscapeKey(section, name);
        if (name.empty())
            out += "[General]";
        else if (QString::fromStdString(name).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
            out += "[%General]";
        else
            out += "[" + name + "]";
        out += '\n';
        for (const auto& [key, value] : keys) {
            EscapeKey(key, out);
            out += '=';
            out.append(value->constData(), std::size_t(value->size()));
            out += '\n';
        }
    }
    return out;
}

QVariant DecodeSettingsValue(const QByteArray& raw) {
    const Unescaped u = UnescapeValue(std::string_view(raw.constData(), std::size_t(raw.size())));
    if (!u.isList) return StringToVariant(u.string);
    QStringList list = u.list;
    for (QString& s : list) {
        // A list whose items are not all text (one begins with a single '@') is no list of
        // strings the program wrote.
        if (s.startsWith(QLatin1Char('@')) && !s.startsWith(QLatin1String("@@"))) return {};
        if (s.startsWith(QLatin1String("@@"))) s.remove(0, 1);
    }
    return list;
}

QByteArray EncodeSettingsValue(const QVariant& value) {
    std::string out;
    switch (value.typeId()) {
        case QMetaType::UnknownType: out = "@Invalid()"; break;
        case QMetaType::QStringList: {
            const QStringList list = value.toStringList();
            if (list.isEmpty()) out = "@Invalid()";
            for (qsizetype i = 0; i < list.size(); ++i) {
                if (i > 0) out += ", ";
                EscapeString(StringValue(list[i]), out);
            }
            break;
        }
        case QMetaType::QPoint: {
            const QPoint p = value.toPoint();
            out = QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y()).toStdString();
            break;
        }
        case QMetaType::QSize: {
            const QSize s = value.toSize();
            out = QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height()).toStdString();
            break;
        }
        case QMetaType::QRect: {
            const QRect r = value.toRect();
            out = QStringLiteral("@Rect(%1 %2 %3 %4)")
                      .arg(r.x())
                      .arg(r.y())
                      .arg(r.width())
                      .arg(r.height())
                      .toStdString();
            break;
        }
        default: EscapeString(StringValue(value.toString()), out); break;
    }
    return QByteArray::fromStdString(out);
}

}  // namespace kalmir::gui
