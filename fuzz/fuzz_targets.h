#pragma once
// The bodies of the fuzz targets, shared by the libFuzzer entry points and the regression
// test that runs every kept input in the normal test build. A fault shows as a sanitizer
// report or a failed check (abort).

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "atomic_file.h"
#include "file_start.h"
#include "host_data.h"
#include "host_data_reference.h"
#include "reports.h"
#include "user_data_file.h"

namespace kalmir::fuzz {

inline void Check(bool ok) {
    if (!ok) std::abort();
}

// kmparser's rules on any text, then the whole transfer, recalculation and report.
inline void HostDataInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HostParse p = ParseHostText(text);
    Check(SameParse(p, ReferenceHostParse(text)));
    Check(p.code <= KMP_NOT_IST1345I);
    // Read as input with no known end, what is no capture is refused within its first five
    // reads, however long it goes on.
    const HostParse endless = ParseHostText(text, true);
    Check(SameParse(endless, ReferenceHostParse(text, true)));
    Check(endless.code == KMP_OK || endless.lines <= 5);
    if (p.code != KMP_OK) return;
    for (int n = 0; n < kFieldCount; ++n) {
        const cmd& c = p.cmdlst[static_cast<std::size_t>(n)];
        Check(c.index == n && c.flag <= 2 && std::memchr(c.result.data(), '\0', c.result.size()) != nullptr);
    }
    Estimate e;
    e.config = HostNodeType(p.cmdlst).value_or(2);
    e.InitializeValues();
    e.RecalculateAtStartUp();
    TransferHostData(e, p.cmdlst);
    // After the range check every used field lies within its limits (field 125 is a yes/no
    // answer and DIRSIZE keeps its default).
    for (const FieldDef& f : FieldDefs()) {
        const record& r = e.fieldlst[static_cast<std::size_t>(f.n)];
        if (f.n != 125) Check(r.Min <= r.Value && r.Value <= r.Max);
    }
    (void)ReportText(e, REPORT_BOTH, "fuzz", ReportTime{1995, 12, 4, 13, 7});
}

// Any bytes as a user data file: refused, or read, written and read back to the same
// records, then calculated and reported.
inline void UserDataInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto decoded = DecodeUserData(std::span(data, size), "fuzz.dat", &problem);
    if (!decoded) {
        Check(!problem.empty());
        return;
    }
    const UserDataImage again = EncodeUserData(decoded->config, decoded->fieldlst);
    const auto round = DecodeUserData(again, "again.dat", &problem);
    Check(round.has_value());
    for (std::size_t n = 0; n < decoded->fieldlst.size(); ++n) {
        const record &a = decoded->fieldlst[n], &b = round->fieldlst[n];
        Check(a.Value == b.Value && a.Max == b.Max && a.Min == b.Min && a.Default == b.Default &&
              a.Oldval == b.Oldval && std::memcmp(&a.Storage, &b.Storage, sizeof a.Storage) == 0 &&
              a.Stype == b.Stype && a.ID == b.ID && a.Dlg == b.Dlg && a.hostdata == b.hostdata &&
              std::strcmp(a.Equation.data(), b.Equation.data()) == 0);
    }
    Estimate e;
    ApplyUserData(e, *decoded);
    (void)ReportText(e, REPORT_BOTH, "fuzz", ReportTime{1995, 12, 4, 13, 7});
    for (int n = 0; n < kFieldCount; ++n) (void)e.EquationLine(n);
    // The values as they stand, taken as values from outside (dependent limits, range check).
    e.hostrange();
    ValidateOutsideValues(e, [](const RangeCorrection&) {});
    e.RecalculateAll();
}

// A folder of the process's own for the writer's files, on a memory file system where there
// is one (flushing to disk there costs nothing); removed at exit.
inline const std::string& WriterFolder() {
    static const std::string folder = [] {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        std::string tmpl = (base / "kalmir-fuzz-XXXXXX").string();
        Check(::mkdtemp(tmpl.data()) != nullptr);
        static const std::string kept = tmpl;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(kept, ignored);
        });
        return tmpl;
    }();
    return folder;
}

inline std::string ReadBack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Any bytes as a real file (a memory file, opened by its name under /proc), through the
// program's readers, which must agree with the same rules on the bytes in memory; then the
// same bytes through the atomic writer, as a new file, over an old one and through a link.
inline void FileReadersInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int fd = ::memfd_create("kalmir-fuzz", MFD_CLOEXEC);
    Check(fd >= 0);
    Check(::write(fd, data, size) == static_cast<ssize_t>(size));
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    // kmparser's read loop, on the whole file and in small blocks (reads then cross block
    // ends at every place).
    const HostParse inMemory = ParseHostText(text);
    HostParse fromFile;
    Check(kmparser(path, fromFile) == inMemory.code && SameParse(fromFile, inMemory));
    Check(::lseek(fd, 0, SEEK_SET) == 0);
    const std::size_t block = 1 + (size > 0 ? data[size - 1] % 97u : 0u);
    Check(kmparser(fd, fromFile, block) == inMemory.code && SameParse(fromFile, inMemory));

    // Open host data refuses a user data file and takes the parser's verdict otherwise.
    HostParse opened;
    const bool userData = HeadBeginsWith(text, "DATA");
    const FileResult host = ReadHostData(path, opened);
    Check(host.ok == (!userData && inMemory.code == KMP_OK));
    Check(host.ok || host.message.rfind(path + ": ", 0) == 0);
    if (host.ok) Check(SameParse(opened, inMemory));

    // The user data reader says what the decoder says about the same bytes.
    UserData read;
    const FileResult user = ReadUserDataFile(path, read);
    std::string problem;
    const auto decoded = DecodeUserData(std::span(data, size), path, &problem);
    Check(user.ok == decoded.has_value());
    if (user.ok)
        Check(EncodeUserData(read.config, read.fieldlst) ==
              EncodeUserData(decoded->config, decoded->fieldlst));
    else
        Check(user.message == problem);
    ::close(fd);

    const std::string& folder = WriterFolder();
    const std::string target = folder + "/target", link = folder + "/link";
    ::unlink(target.c_str());
    (void)::symlink("target", link.c_str());  // there from the first input on
    // A link to no file is never replaced by one.
    Check(!WriteFileAtomically(link, text).ok);
    Check(WriteFileAtomically(target, text).ok);
    Check(ReadBack(target) == text);
    ::chmod(target.c_str(), 0640);
    const std::string reversed(text.rbegin(), text.rend());
    Check(WriteFileAtomically(target, reversed, AtomicWriteOptions{false}).ok);
    Check(ReadBack(target) == reversed);
    Check(WriteFileAtomically(link, text).ok);
    struct stat st {};
    Check(::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    Check(::stat(target.c_str(), &st) == 0 && (st.st_mode & 07777) == 0640);
    Check(ReadBack(target) == text);
    // Nothing else is left in the folder.
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++entries;
    }
    Check(entries == 2);
}

}  // namespace kalmir::fuzz
