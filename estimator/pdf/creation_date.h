#pragma once
// The creation date of a PDF report. The PDF writer always dates a document with the local
// time of the moment it writes it; a report made for SOURCE_DATE_EPOCH carries that time
// instead, so that two PDFs of the same report are the same bytes wherever and whenever
// they are made.

#include <QByteArray>

namespace kalmir {

// Sets the creation date of `pdf` to `seconds` since 1970, written in UTC
// ("D:YYYYMMDDHHmmSSZ"), in a document laid out as the PDF writer lays it out: one body,
// one cross-reference table, and the date in the document information dictionary only.
// Every offset that the cross-reference table and startxref give past the date moves by the
// change in length. False, with `pdf` unchanged, for a document laid out otherwise (among
// them one with an XMP metadata packet, whose dates would have to change as well).
bool SetCreationDate(QByteArray& pdf, long long seconds);

}  // namespace kalmir
