#include "creation_date.h"

#include <QList>
#include <cstdio>
#include <ctime>
#include <optional>

namespace kalmir {
namespace {

constexpr long long kLastSecond = 253402300799LL;  // 9999-12-31 23:59:59: four digits of year
constexpr qsizetype kEntryLength = 20;             // "oooooooooo ggggg n" and a two-byte end of line

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void SkipSpace(const QByteArray& b, qsizetype& at) {
    while (at < b.size() && IsSpace(b[at])) ++at;
}

// The unsigned number after any white space at `at`, which moves past it; `start` tells
// where its digits begin.
std::optional<qint64> Number(const QByteArray& b, qsizetype& at, qsizetype* start = nullptr) {
    SkipSpace(b, at);
    const qsizetype first = at;
    qint64 value = 0;
    while (at < b.size() && IsDigit(b[at])) {
        if (at - first == 15) return std::nullopt;  // no offset of ours is that long
        value = value * 10 + (b[at] - '0');
        ++at;
    }
    if (at == first) return std::nullopt;
    if (start) *start = first;
    return value;
}

// The keyword after any white space at `at`, which moves past it.
bool Keyword(const QByteArray& b, qsizetype& at, const char* word) {
    SkipSpace(b, at);
    const QByteArray w(word);
    if (b.mid(at, w.size()) != w) return false;
    at += w.size();
    return true;
}

struct Entry {
    qint64 object;
    qsizetype at;   // where its ten digits of offset stand
    qint64 offset;  // for an object in use
    bool used;
};

// The entries of the cross-reference table at `at`, up to its trailer, where `at` is left.
std::optional<QList<Entry>> ReadTable(const QByteArray& b, qsizetype& at) {
    if (!Keyword(b, at, "xref")) return std::nullopt;
    QList<Entry> entries;
    for (;;) {
        qsizetype next = at;
        if (Keyword(b, next, "trailer")) {
            at = next;
            return entries;
        }
        const std::optional<qint64> first = Number(b, at);
        const std::optional<qint64> count = Number(b, at);
        if (!first || !count) return std::nullopt;
        SkipSpace(b, at);
        for (qint64 i = 0; i < *count; ++i, at += kEntryLength) {
            if (at + kEntryLength > b.size()) return std::nullopt;
            const char* e = b.constData() + at;
            qint64 offset = 0;
            for (int d = 0; d < 10; ++d) {
                if (!IsDigit(e[d])) return std::nullopt;
                offset = offset * 10 + (e[d] - '0');
            }
            if (e[10] != ' ' || e[16] != ' ' || (e[17] != 'n' && e[17] != 'f')) return std::nullopt;
            entries.append({*first + i, at, offset, e[17] == 'n'});
        }
    }
}

QByteArray TenDigits(qint64 offset) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010lld", static_cast<long long>(offset));
    return QByteArray(digits, 10);
}

QByteArray PdfDate(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char date[64];
    std::snprintf(date, sizeof date, "D:%04d%02d%02d%02d%02d%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return QByteArray(date);
}

}  // namespace

bool SetCreationDate(QByteArray& pdf, long long seconds) {
    if (seconds < 0 || seconds > kLastSecond) return false;
    if (pdf.contains("<x:xmpmeta") || pdf.contains("/Metadata")) return false;

    // startxref gives where the one cross-reference table stands.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0) return false;
    qsizetype at = startxref + qsizetype(sizeof "startxref" - 1);
    qsizetype digitsAt = 0;
    const std::optional<qint64> tableAt = Number(pdf, at, &digitsAt);
    if (!tableAt || *tableAt >= startxref) return false;
    const qsizetype digitsLength = at - digitsAt;
    at = *tableAt;
    const std::optional<QList<Entry>> table = ReadTable(pdf, at);
    if (!table) return false;

    // The trailer names the information dictionary; no earlier table may give offsets too.
    const QByteArray trailer = pdf.mid(at, startxref - at);
    if (trailer.contains("/Prev") || trailer.contains("/XRefStm")) return false;
    const qsizetype infoKey = trailer.indexOf("/Info");
    if (infoKey < 0) return false;
    qsizetype t = infoKey + 5;
    const std::optional<qint64> infoObject = Number(trailer, t);
    const std::optional<qint64> infoGeneration = Number(trailer, t);
    if (!infoObject || !infoGeneration || !Keyword(trailer, t, "R")) return false;
    const Entry* info = nullptr;
    for (const Entry& e : *table)
        if (e.object == *infoObject && e.used) info = &e;
    if (!info || info->offset >= *tableAt) return false;

    // The date in that object: a literal string with nothing escaped.
    at = info->offset;
    if (Number(pdf, at) != infoObject || Number(pdf, at) != infoGeneration || !Keyword(pdf, at, "obj"))
        return false;
    const qsizetype end = pdf.indexOf("endobj", at);
    const qsizetype key = pdf.indexOf("/CreationDate", at);
    if (end < 0 || key < 0 || key > end) return false;
    at = key + qsizetype(sizeof "/CreationDate" - 1);
    if (!Keyword(pdf, at, "(")) return false;
    const qsizetype valueAt = at;
    const qsizetype close = pdf.indexOf(')', valueAt);
    if (close < 0 || close > end) return false;
    const QByteArray old = pdf.mid(valueAt, close - valueAt);
    if (old.contains('\\') || old.contains('(')) return false;

    const QByteArray date = PdfDate(seconds);
    const qsizetype delta = date.size() - old.size();
    auto moved = [&](qsizetype offset) { return offset > valueAt ? offset + delta : offset; };
    QByteArray out = pdf;
    out.replace(valueAt, old.size(), date);
    for (const Entry& e : *table)
        if (e.used) out.replace(moved(e.at), 10, TenDigits(moved(e.offset)));
    out.replace(moved(digitsAt), digitsLength, QByteArray::number(qint64(moved(*tableAt))));
    pdf = out;
    return true;
}

}  // namespace kalmir
