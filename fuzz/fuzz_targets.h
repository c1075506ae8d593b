#pragma once
// The bodies of the fuzz targets, shared by the libFuzzer entry points and the regression
// test that runs every kept input in the normal test build. A fault shows as a sanitizer
// report or a failed check (abort).

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "atomic_file.h"
#include "cli_inputs.h"
#include "cli_load.h"
#include "estimate_json.h"
#include "file_start.h"
#include "file_texts.h"
#include "format.h"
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
    // The same text from a file read in blocks of a size the input chooses: a read split
    // between blocks, or too near a block's end for the parser's shortcuts, parses the same.
    if (const int fd = ::memfd_create("capture", MFD_CLOEXEC); fd >= 0) {
        Check(::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
        Check(::lseek(fd, 0, SEEK_SET) == 0);
        HostParse blocks;
        const std::size_t block = size == 0 ? 1 : 1 + data[size - 1] % 97;
        Check(kmparser(fd, blocks, block) == p.code && SameParse(blocks, p));
        ::close(fd);
    }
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
    e.config = HostNodeType(p.cmdlst).value_or(NodeType::NetworkNode);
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

// The estimate as JSON text: any text is refused with a message naming the file and a line,
// or read into records that, written again, read back into the same records and give the
// same user data file.
inline void EstimateJsonInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto decoded = DecodeEstimateJson(text, "fuzz.json", &problem);
    if (!decoded) {
        Check(problem.rfind("fuzz.json: ", 0) == 0);
        return;
    }
    Estimate e;
    ApplyUserData(e, *decoded);
    const std::string again = EstimateJsonText(e);
    const auto round = DecodeEstimateJson(again, "again.json", &problem);
    Check(round.has_value() && round->config == decoded->config);
    Estimate back;
    ApplyUserData(back, *round);
    Check(SaveImage(back) == SaveImage(e));
    (void)ReportText(e, REPORT_BOTH, "fuzz", ReportTime{1995, 12, 4, 13, 7});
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

// The number of names in a folder.
inline std::size_t EntryCount(const std::string& folder) {
    std::size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++entries;
    }
    return entries;
}

// The same bytes as standard input that is a pipe: input with no known end, which must have
// all four header lines; a user data file is refused by its first bytes.
inline void StandardInput(std::string_view text) {
    int fds[2] = {-1, -1};
    Check(::pipe2(fds, O_CLOEXEC) == 0);
    if (text.size() > 65536) (void)::fcntl(fds[1], F_SETPIPE_SZ, static_cast<int>(text.size()));
    const bool fits = ::fcntl(fds[1], F_GETPIPE_SZ) >= static_cast<int>(text.size());
    if (fits && !text.empty())
        Check(::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()));
    ::close(fds[1]);
    if (fits) {
        const std::string name(file_text::kStandardInput);
        HostParse piped;
        const FileResult read = ReadHostData(fds[0], name, piped);
        const HostParse endless = ReferenceHostParse(text, true);
        Check(read.ok || read.message.rfind(name + ": ", 0) == 0);
        if (HeadBeginsWith(text, "DATA"))
            Check(!read.ok && read.message == Format(file_text::kHostIsUserData, name));
        else
            Check(read.ok == (endless.code == KMP_OK) && piped.code == endless.code &&
                  (!read.ok || SameParse(piped, endless)));
    }
    ::close(fds[0]);
}

// The command line's loader of an estimate from either kind of data file (diff's two
// estimates), with and without --config: the kind by how the file begins, then the verdict
// of that kind's reader, `host` or `user` (read from the same file before).
inline void CliDataFile(const std::string& path, bool userData, const FileResult& host,
                        const HostParse& parse, const FileResult& user) {
    for (const std::optional<NodeType> config :
         {std::optional<NodeType>{}, std::optional<NodeType>{NodeType::NetworkNode}}) {
        Estimate e;
        std::optional<cli::DataFileKind> kind;
        std::string failure;
        bool usage = false;
        try {
            kind = cli::LoadDataFile(e, path, config,
                                     [](const std::string& warning) { Check(!warning.empty()); });
        } catch (const cli::FileFailure& f) {
            failure = f.message;
        } catch (const cli::UsageError& u) {
            failure = u.what();
            usage = true;
        }
        if (userData) {
            Check(kind ? *kind == cli::DataFileKind::UserData && user.ok : !usage && failure == user.message);
            continue;
        }
        // A capture without a node type needs --config.
        const bool typed = config || HostNodeType(parse.cmdlst);
        Check(kind.has_value() == (host.ok && typed));
        if (kind) {
            Check(*kind == cli::DataFileKind::HostData && NodeTypeOfCode(CodeOf(e.config)));
            for (const FieldDef& f : FieldDefs()) {
                const record& r = e.fieldlst[static_cast<std::size_t>(f.n)];
                if (f.n != 125) Check(r.Min <= r.Value && r.Value <= r.Max);
            }
        } else {
            Check(usage == host.ok && (usage || failure == host.message));
        }
    }
}

// A failure of one step of the atomic writer, chosen by the input: the step (or none), the
// errno, and which time the step is asked (a retried step may then succeed the next time).
struct InjectedFault {
    WriteStep step = WriteStep::CreateTemporary;
    int err = 0;
    int at = 1;
    int asked = 0;

    InjectedFault(const std::uint8_t* data, std::size_t size) {
        static constexpr int kErrors[] = {EIO, ENOSPC, EDQUOT, EACCES, EEXIST, EOPNOTSUPP, EINVAL, EROFS};
        const std::uint8_t pick = size > 0 ? data[size / 2] : 0;
        const std::uint8_t more = size > 1 ? data[size / 3] : 0;
        if (pick % 8 == 7) return;  // no failure
        step = static_cast<WriteStep>(pick % 8);
        err = kErrors[(pick / 8) % std::size(kErrors)];
        at = 1 + more % 3;
    }
    AtomicWriteOptions Options(bool unnamed) {
        AtomicWriteOptions o(unnamed);
        o.fault = [this](WriteStep s) { return err != 0 && s == step && ++asked == at ? err : 0; };
        return o;
    }
};

// A write that may fail at an injected step: the name holds the new contents or what it held
// before (`old`, nullopt for no file), and only a folder that could not be flushed comes after
// the new contents are in place.
inline void FaultyWrite(const std::string& path, std::string_view bytes,
                        const std::optional<std::string>& old, InjectedFault& fault, bool unnamed) {
    fault.asked = 0;
    const FileResult r = WriteFileAtomically(path, bytes, fault.Options(unnamed));
    const bool notFlushed =
        !r.ok && r.message == Format(file_text::kFolderNotSynced, path, std::strerror(fault.err));
    Check(r.ok || r.message.rfind(path + ": ", 0) == 0);
    Check(r.ok || fault.err != 0);
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (r.ok || notFlushed)
        Check(exists && ReadBack(path) == bytes);
    else
        Check(old ? exists && ReadBack(path) == *old : !exists);
}

// Any bytes as a real file (a memory file, opened by its name under /proc), through the
// program's readers, which must agree with the same rules on the bytes in memory, also as
// standard input and through the command line's loader; then the same bytes through the
// atomic writer, as a new file, over an old one and through a link, and with a failure
// injected at one of its steps.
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

    // The checks before a file is replaced or opened read its first bytes only.
    const bool isUserData = IsUserDataFile(path), isHostData = IsHostDataFile(path);
    Check(isUserData == userData);
    Check(isHostData == ReferenceBeginsAsCapture(text));
    Check(!(isUserData && isHostData));

    CliDataFile(path, userData, host, opened, user);
    ::close(fd);
    StandardInput(text);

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
    Check(EntryCount(folder) == 2);

    InjectedFault fault(data, size);
    const bool unnamed = size > 2 && (data[size / 4] & 1) != 0;
    FaultyWrite(target, reversed, std::string(text), fault, unnamed);
    Check(::stat(target.c_str(), &st) == 0 && (st.st_mode & 07777) == 0640);
    const std::string fresh = folder + "/fresh";
    FaultyWrite(fresh, text, std::nullopt, fault, unnamed);
    ::unlink(fresh.c_str());
    Check(EntryCount(folder) == 2);
}

}  // namespace kalmir::fuzz
