/*
 * Converts between an estimate's field table and the fixed-size user data image, and moves that
 * image to and from disk. Loading runs from path to descriptor, byte buffer and checked UserData,
 * and only then into the estimate, which is recalculated. Saving builds the whole image in memory
 * before the atomic writer gets it. PutRecord, GetRecord and SaveImage depend on the same byte
 * offsets, so a change of layout must reach all three.
 */
#include "user_data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "estimate_json.h"
#include "field_ids.h"
#include "file_io.h"
#include "file_start.h"
#include "file_texts.h"
#include "format.h"

namespace kalmir {
namespace {

namespace ft = file_text;

// Four signature bytes and the configuration byte come first. Record n starts at 5 + 126 * n, so
// the last one (149) starts at 18779 and ends exactly at 18905.
constexpr std::size_t kRecordsOffset = 5;

// Little-endian stores and loads.
template <typename U>
void Put(std::uint8_t* p, U v) {
    // Shifting makes the stored order independent of the host's: the 16-bit value 0x1234 becomes
    // the bytes 34 12.
    for (std::size_t i = 0; i < sizeof(U); ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
template <typename U>
U Get(const std::uint8_t* p) {
    U v = 0;
    // Each byte is widened to U before the shift; as a plain int it could not be shifted by up to
    // 56 bits for the 64-bit figure.
    for (std::size_t i = 0; i < sizeof(U); ++i) v = static_cast<U>(v | (static_cast<U>(p[i]) << (8 * i)));
    return v;
}

void PutRecord(std::uint8_t* p, const record& r, std::int32_t oldval) {
    Put<std::uint32_t>(p + 0, static_cast<std::uint32_t>(r.Value));
    Put<std::uint32_t>(p + 4, static_cast<std::uint32_t>(r.Max));
    Put<std::uint32_t>(p + 8, static_cast<std::uint32_t>(r.Min));
    Put<std::uint32_t>(p + 12, static_cast<std::uint32_t>(r.Default));
    Put<std::uint32_t>(p + 16, static_cast<std::uint32_t>(oldval));
    // The bit pattern is copied, not converted, so the figure comes back from GetRecord exactly as
    // it was.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &r.Storage, sizeof bits);
    Put<std::uint64_t>(p + 20, bits);
    Put<std::uint16_t>(p + 28, r.Stype);
    Put<std::uint16_t>(p + 30, r.ID);
    Put<std::uint16_t>(p + 32, r.Dlg);
    Put<std::uint16_t>(p + 34, r.hostdata);
    // The text up to its terminator (at most 89 characters, so that the terminator always
    // fits); every byte after it is zero.
    std::uint8_t* eq = p + 36;
    std::memset(eq, 0, kEquationSize);
    for (std::size_t i = 0; i + 1 < kEquationSize && r.Equation[i] != '\0'; ++i)
        eq[i] = static_cast<std::uint8_t>(r.Equation[i]);
}

record GetRecord(const std::uint8_t* p) {
    record r;
    r.Value = static_cast<std::int32_t>(Get<std::uint32_t>(p + 0));
    r.Max = static_cast<std::int32_t>(Get<std::uint32_t>(p + 4));
    r.Min = static_cast<std::int32_t>(Get<std::uint32_t>(p + 8));
    r.Default = static_cast<std::int32_t>(Get<std::uint32_t>(p + 12));
    r.Oldval = static_cast<std::int32_t>(Get<std::uint32_t>(p + 16));
    const std::uint64_t bits = Get<std::uint64_t>(p + 20);
    std::memcpy(&r.Storage, &bits, sizeof bits);
    r.Stype = Get<std::uint16_t>(p + 28);
    r.ID = Get<std::uint16_t>(p + 30);
    r.Dlg = Get<std::uint16_t>(p + 32);
    r.hostdata = Get<std::uint16_t>(p + 34);
    // All bytes are taken as they stand, possibly without a terminator; RecordProblem must accept
    // the record before its text is used as a string.
    std::memcpy(r.Equation.data(), p + 36, kEquationSize);
    return r;
}

// The problem of record n, or an empty string.
std::string RecordProblem(const std::string& name, int n, const record& r) {
    // Tested ahead of the unused-slot exit below, so the text of an unused slot must be terminated
    // too.
    if (std::memchr(r.Equation.data(), '\0', kEquationSize) == nullptr)
        return Format(ft::kUserUnterminatedEquation, name, n);
    const FieldDef* f = FindFieldDef(n);
    if (!f) return {};  // an unused slot carries no meaning
    // Field 140, for example, must carry ID 640; the session manager answer is the one exception,
    // with 0.
    const int id = n == kSessionManagerApplications ? 0 : 500 + n;
    if (r.ID != id) return Format(ft::kUserWrongId, name, n, unsigned{r.ID}, id);
    if (r.Dlg != f->dlg) return Format(ft::kUserWrongDlg, name, n, unsigned{r.Dlg}, unsigned{f->dlg});
    if (r.Stype != f->stype)
        return Format(ft::kUserWrongStype, name, n, unsigned{r.Stype}, unsigned{f->stype});
    if (r.hostdata > 1) return Format(ft::kUserHostFlag, name, n, unsigned{r.hostdata});
    // Several storage figures are shown as stored, without a calculation of their own.
    if (!std::isfinite(r.Storage))
        return Format(ft::kUserStorageNotFinite, name, n,
                      std::isnan(r.Storage) ? ft::kNotANumber
                      : r.Storage > 0       ? ft::kPlusInfinity
                                            : ft::kMinusInfinity);
    if (r.Min > r.Max) return Format(ft::kUserReversedLimits, name, n, r.Min, r.Max);
    // Every figure within the widest limits the program can give the field, so that no
    // product of the calculations can leave the 32-bit range.
    const Limits w = WidestLimits(n);
    // The comparison is with the widest limits, not the record's own: with Min 1, Max 10 and Value
    // 50 a record still passes if w reaches 50. Both ends are inclusive, and the first figure
    // outside is the one reported.
    const struct {
        std::string_view what;
        std::int32_t v;
    } checks[] = {{ft::kUserMinimum, r.Min},
                  {ft::kUserMaximum, r.Max},
                  {ft::kUserValue, r.Value},
                  {ft::kUserDefault, r.Default},
                  {ft::kUserOldval, r.Oldval}};
    for (const auto& c : checks)
        if (c.v < w.min || c.v > w.max)
            return Format(ft::kUserBeyondLimits, name, n, c.what, c.v, w.min, w.max);
    return {};
}

// Returns a copy, because a later strerror call may overwrite the library's buffer.
std::string ErrnoText(int err) {
    return std::strerror(err);
}

}  // namespace

UserDataImage EncodeUserData(NodeType config, const std::array<record, kFieldCount>& fields) {
    UserDataImage img{};
    std::memcpy(img.data(), "DATA", 4);
    img[4] = static_cast<std::uint8_t>(CodeOf(config) & 0xFF);
    for (std::size_t n = 0; n < fields.size(); ++n)
        PutRecord(img.data() + kRecordsOffset + n * kUserRecordSize, fields[n], fields[n].Oldval);
    return img;
}

UserDataImage SaveImage(const Estimate& e) {
    UserDataImage img = EncodeUserData(e.config, e.fieldlst);
    // Offset 16 is where PutRecord put Oldval. With Value 7 and Oldval 5 the image holds 7 in both
    // places, while the estimate keeps its 5.
    for (std::size_t n = 0; n < e.fieldlst.size(); ++n)
        Put<std::uint32_t>(img.data() + kRecordsOffset + n * kUserRecordSize + 16,
                           static_cast<std::uint32_t>(e.fieldlst[n].Value));
    return img;
}

std::optional<UserData> DecodeUserData(std::span<const std::uint8_t> bytes, const std::string& name,
                                       std::string* problem) {
    // Every refusal leaves through here. The caller may pass a null `problem`, and on success the
    // string is not touched.
    auto refuse = [&](std::string text) -> std::optional<UserData> {
        if (problem) *problem = std::move(text);
        return std::nullopt;
    };
    // This must come first: the exact size is what keeps the signature, the configuration byte and
    // every record offset below inside the buffer.
    if (bytes.size() != kUserDataSize)
        return refuse(Format(ft::kUserWrongSize, name, static_cast<long long>(bytes.size())));
    if (std::memcmp(bytes.data(), "DATA", 4) != 0) return refuse(Format(ft::kUserWrongSignature, name));
    const std::optional<NodeType> type = NodeTypeOfCode(bytes[4]);
    if (!type) return refuse(Format(ft::kUserWrongConfig, name, unsigned{bytes[4]}));
    UserData data;
    data.config = *type;
    for (int n = 0; n < kFieldCount; ++n) {
        record r = GetRecord(bytes.data() + kRecordsOffset + static_cast<std::size_t>(n) * kUserRecordSize);
        std::string p = RecordProblem(name, n, r);
        if (!p.empty()) return refuse(std::move(p));
        // Every figure is calculated again from the values. A field without a calculation of
        // its own would otherwise show whatever a damaged file holds as its figure, outside
        // every total; a file the program wrote holds "no figure" there.
        r.Storage = kNoStorage;
        data.fieldlst[static_cast<std::size_t>(n)] = r;
    }
    return data;
}

FileResult ReadUserDataFile(const std::string& path, UserData& out) {
    FileResult opened;
    const int fd = OpenFileForReading(path, opened);
    if (fd < 0) return opened;
    // The other overload leaves the descriptor open, so it is closed here whether or not the
    // contents were accepted.
    FileResult r = ReadUserDataFile(fd, path, out);
    ::close(fd);
    return r;
}

FileResult ReadUserDataFile(int fd, const std::string& name, UserData& out) {
    // One byte more than a user data file holds tells a longer file from a complete one.
    std::vector<std::uint8_t> buf(kUserDataSize + 1);
    const ssize_t got = ReadFully(fd, buf.data(), buf.size());
    if (got < 0) return {false, Format(ft::kReadError, name, ErrnoText(errno))};
    struct stat st {};
    long long size = got;
    // A short read gives its own length for the message. A full buffer of 18906 bytes only proves
    // that the file is longer, so fstat supplies the real size; if that fails, 18906 is reported.
    if (static_cast<std::size_t>(got) > kUserDataSize && ::fstat(fd, &st) == 0) size = st.st_size;
    if (static_cast<std::size_t>(got) != kUserDataSize)
        return {false, Format(ft::kUserWrongSize, name, size)};
    std::string problem;
    // The span leaves out the extra probe byte, since the decoder demands the exact size.
    auto data = DecodeUserData(std::span(buf.data(), kUserDataSize), name, &problem);
    if (!data) return {false, problem};
    // Assigned only after every record has passed, so a failed read leaves `out` as it was.
    out = *data;
    return {};
}

void ApplyUserData(Estimate& e, const UserData& data) {
    e.config = data.config;
    e.fieldlst = data.fieldlst;
    // Needed after every load: decoding has reset each Storage to kNoStorage, and the
    // configuration and records must both be in place before the figures are worked out.
    e.RecalculateAll();
}

FileResult LoadUserData(const std::string& path, Estimate& e) {
    UserData data;
    FileResult r = ReadUserDataFile(path, data);
    if (r) ApplyUserData(e, data);
    return r;
}

FileResult WriteUserDataFile(const std::string& path, const Estimate& e) {
    const UserDataImage img = SaveImage(e);
    return WriteFileAtomically(path, img);
}

// Run before the write instead of after it, this would lose the previous Undo values even if the
// write then failed.
void MarkSaved(Estimate& e) {
    for (auto& r : e.fieldlst) r.Oldval = r.Value;
}

bool IsUserDataFile(const std::string& path) {
    // A file whose first line can't be read counts as no match and goes on to the JSON test. Only
    // the beginning is examined, so true does not promise that the contents decode; DecodeUserData
    // refuses the JSON form.
    if (FirstLineBeginsWith(path, "DATA").value_or(false)) return true;
    // The same estimate as JSON text.
    const std::optional<std::string> head = ReadFileHead(path, 64);
    return head && BeginsAsEstimateJson(*head);
}

}  // namespace kalmir
