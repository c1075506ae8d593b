#include "atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

// openat2 with its resolve rules, renameat2 and the file system numbers are Linux's own.
// Elsewhere (the browser edition's file system in memory, which has no /proc and no other
// program at work in it) a plain open and a plain rename serve.
#if defined(__linux__)
#include <linux/magic.h>
#include <linux/openat2.h>
#define KALMIR_HAS_OPENAT2 1
#else
#define KALMIR_HAS_OPENAT2 0
#ifndef PROC_SUPER_MAGIC
#define PROC_SUPER_MAGIC 0x9fa0
#endif
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <optional>
#include <vector>

#include "file_io.h"
#include "file_texts.h"
#include "format.h"

namespace kalmir {
namespace {

namespace ft = file_text;

// A descriptor closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : fd_(o.Release()) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            Reset();
            fd_ = o.Release();
        }
        return *this;
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

std::string ProcFdPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The kernel's rule for links in sticky folders that everyone may write (fs.protected_symlinks):
// such a link is followed only when it belongs to the follower or to the folder's owner.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    if (link.st_uid == ::geteuid()) return true;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return link.st_uid == folder.st_uid;
}

// What the link `name` in `folder` says (an empty name: the link `folder` opened itself), or
// empty (errno set) when it cannot be read.
std::string LinkText(int folder, const char* name) {
    std::vector<char> buf(4096);
    ssize_t n = 0;
    while ((n = ::readlinkat(folder, name, buf.data(), buf.size())) == static_cast<ssize_t>(buf.size()))
        buf.resize(buf.size() * 2);
    if (n <= 0) return {};
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

// The names of a path in order, without the empty ones and ".".
void PushNames(std::string_view path, std::deque<std::string>& names) {
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= path.size();) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view name = path.substr(at, slash - at);
        if (!name.empty() && name != ".") parts.emplace_back(name);
        at = slash + 1;
    }
    names.insert(names.begin(), parts.begin(), parts.end());
}

enum class Walk { Followed, Refused, Changed };

// Goes along `path` one name at a time, on descriptors, as the kernel went to `found`, and
// holds every link on the way to the kernel's rule for sticky folders, which the kernel itself
// applies only where fs.protected_symlinks is set. Changed: the walk did not end at `found`
// (the path changed in between, or cannot be walked again).
Walk WalkLinks(const std::string& path, int found) {
    struct stat want {};
    if (::fstat(found, &want) != 0) return Walk::Changed;
    auto root = [] { return Fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)); };
    Fd at = path.front() == '/' ? root() : Fd(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::deque<std::string> names;
    PushNames(path, names);
    int links = 0;
    while (at && !names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        Fd next(::openat(at.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (!next || ::fstat(next.get(), &st) != 0) return Walk::Changed;
        if (!S_ISLNK(st.st_mode)) {
            at = std::move(next);
            continue;
        }
        struct stat folder {};
        if (::fstat(at.get(), &folder) != 0) return Walk::Changed;
        if (!MayFollow(st, folder)) return Walk::Refused;
        if (++links > 40) return Walk::Changed;  // the kernel's limit
        struct statfs fsInfo {};
        if (::fstatfs(at.get(), &fsInfo) == 0 && fsInfo.f_type == PROC_SUPER_MAGIC) {
            // A link of /proc (/proc/self, a descriptor link) leads where its text may not:
            // the kernel takes this one step. No folder there is sticky.
            at = Fd(::openat(at.get(), name.c_str(), O_PATH | O_CLOEXEC));
            continue;
        }
        const std::string text = LinkText(next.get(), "");
        if (text.empty()) return Walk::Changed;
        PushNames(text, names);
        if (text.front() == '/') at = root();
    }
    struct stat end {};
    if (!at || ::fstat(at.get(), &end) != 0) return Walk::Changed;
    return SameFile(end, want) ? Walk::Followed : Walk::Changed;
}

// The path opened by the kernel, refusing descriptor links under /proc on the way. Where
// openat2 is missing (or filtered), a plain open: a descriptor link is then refused only
// when it leads to no file in a folder (a pipe, a deleted file), else followed like a link.
// Every link the kernel followed is then held to the rule for sticky folders: a link that
// fails it is refused as the kernel refuses it (EACCES); a path that changed between the
// two is EAGAIN, to be looked at afresh.
int OpenResolved(const std::string& path, int flags) {
#if KALMIR_HAS_OPENAT2
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_NO_MAGICLINKS;
    long fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
#else
    long fd = -1;
    errno = ENOSYS;
#endif
    if (fd < 0 && (errno == ENOSYS || errno == EPERM)) fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return -1;
    Fd opened(static_cast<int>(fd));
    switch (WalkLinks(path, opened.get())) {
        case Walk::Followed: return opened.Release();
        case Walk::Refused: errno = EACCES; return -1;
        case Walk::Changed: errno = EAGAIN; return -1;
    }
    return -1;
}

// A folder to create and rename in. Opened for reading where allowed, so that it can be
// flushed; a folder the caller may write but not list is opened as a path only.
struct Folder {
    Fd fd;
    bool syncable = false;
};
std::optional<Folder> OpenFolder(const std::string& dir) {
    Folder f;
    f.fd = Fd(OpenResolved(dir, O_RDONLY | O_DIRECTORY));
    if (f.fd) {
        f.syncable = true;
        return f;
    }
    if (errno != EACCES) return std::nullopt;
    f.fd = Fd(OpenResolved(dir, O_PATH | O_DIRECTORY));
    if (!f.fd) return std::nullopt;
    return f;
}

void SplitPath(const std::string& path, std::string& dir, std::string& base) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        dir = ".";
        base = path;
    } else {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        base = path.substr(slash + 1);
    }
}

// Whether `name` in `folder` is, as an entry of its own, the file `st` describes.
bool EntryIs(int folder, const std::string& name, const struct stat& st) {
    struct stat e {};
    return ::fstatat(folder, name.c_str(), &e, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(e, st);
}

// A short temporary name: ".kalmir-" and six letters or digits.
std::string TemporaryName() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::atomic<unsigned> counter{0};
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        const unsigned long long seed = static_cast<unsigned long long>(::getpid()) * 2654435761u ^
                                        static_cast<unsigned long long>(std::time(nullptr)) ^
                                        (counter++ << 16);
        for (std::size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(seed >> (8 * i));
    }
    std::string name = ".kalmir-";
    for (unsigned char r : random) name += kChars[r % (sizeof kChars - 1)];
    return name;
}

// Gives the unnamed file `tmp` the name `name` in `folder`; fails with EEXIST when the name
// exists.
int LinkUnnamed(int tmp, int folder, const std::string& name) {
    if (::linkat(AT_FDCWD, ProcFdPath(tmp).c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return -1;
    // Without /proc; needs CAP_DAC_READ_SEARCH.
    return ::linkat(tmp, "", folder, name.c_str(), AT_EMPTY_PATH);
}

// What one try ends in: done (`result` holds the outcome) or try again, because the name
// changed under the writer between two of its steps.
enum class Outcome { Done, Again };

class Writer {
public:
    Writer(const std::string& path, std::span<const std::uint8_t> bytes, const AtomicWriteOptions& options)
        : path_(path), bytes_(bytes), options_(options) {}

    Outcome Try();
    FileResult result;

private:
    Outcome Fail(std::string_view format, int err) {
        result = {false, Format(format, path_, std::strerror(err))};
        return Outcome::Done;
    }
    // The temporary file beside an existing file cannot be made: the folder is the reason,
    // named as the kernel knows it.
    Outcome FailInFolder(int err) {
        result = {false, Format(ft::kNoTemporaryInFolder, path_, FolderPath(), std::strerror(err))};
        return Outcome::Done;
    }
    std::string FolderPath() const;
    Outcome Refuse(std::string message) {
        result = {false, std::move(message)};
        return Outcome::Done;
    }
    Outcome FindExisting(int target);
    Outcome FindNew();
    Outcome Write();

    // The errno injected for `step`, or 0.
    int Injected(WriteStep step) const { return options_.fault ? options_.fault(step) : 0; }
    // The system call `call` (-1 and errno on failure) for `step`, unless a failure is
    // injected there: then -1 with its errno, and the call is not made.
    template <typename Call>
    auto Sys(WriteStep step, Call call) const -> decltype(call()) {
        if (const int err = Injected(step); err != 0) {
            errno = err;
            return -1;
        }
        return call();
    }

    const std::string& path_;
    std::span<const std::uint8_t> bytes_;
    const AtomicWriteOptions& options_;

    // Where the file goes, and the file it replaces (when `replace`).
    Folder folder_;
    std::string folderPath_;  // as found, for messages
    std::string name_;
    bool replace_ = false;
    struct stat old_ {};
};

std::string Writer::FolderPath() const {
    if (std::string real = LinkText(AT_FDCWD, ProcFdPath(folder_.fd.get()).c_str());
        !real.empty() && real[0] == '/')
        return real;
    return folderPath_;
}

Outcome Writer::Try() {
    folder_ = Folder{};
    replace_ = false;
    Fd target(OpenResolved(path_, O_PATH));
    if (target) {
        const Outcome o = FindExisting(target.get());
        if (o == Outcome::Again || !result) return o;
    } else if (const int err = errno; err == ENOENT) {
        const Outcome o = FindNew();
        if (o == Outcome::Again || !result) return o;
    } else if (err == EAGAIN) {
        return Outcome::Again;
    } else if (err == ELOOP && Fd(::open(path_.c_str(), O_PATH | O_CLOEXEC))) {
        return Refuse(Format(ft::kDescriptorLink, path_));  // a plain open would go through
    } else {
        return Fail(ft::kWriteError, err);
    }
    return Write();
}

// The target exists: only a regular file, and only one the caller may write, is replaced,
// in the folder where the kernel found it.
Outcome Writer::FindExisting(int target) {
    if (::fstat(target, &old_) != 0) return Fail(ft::kWriteError, errno);
    if (!S_ISREG(old_.st_mode))
        return Refuse(Format(ft::kNotRegularReplace, path_, FileKindText(old_.st_mode)));
    // The folder of the name as given, when the name is a regular file itself (no link):
    // the file it names now, should another writer have replaced the one just opened.
    std::string dir, base;
    SplitPath(path_, dir, base);
    auto given = OpenFolder(dir);
    struct stat entry {};
    if (given && ::fstatat(given->fd.get(), base.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(entry.st_mode)) {
        folder_ = std::move(*given);
        folderPath_ = dir;
        name_ = base;
        old_ = entry;
    } else {
        // A link: the real path of the file, as the kernel found it.
        const std::string real = LinkText(AT_FDCWD, ProcFdPath(target).c_str());
        if (real.empty()) return Fail(ft::kWriteError, errno);
        // Anything else than a path ("pipe:[…]", "/memfd:… (deleted)") is a descriptor.
        if (real[0] != '/') return Refuse(Format(ft::kDescriptorLink, path_));
        // Replaced or removed by another program since it was opened: looked at afresh.
        if (::fstat(target, &old_) != 0 || old_.st_nlink == 0) return Outcome::Again;
        SplitPath(real, dir, base);
        auto g = OpenFolder(dir);
        if (!g || !EntryIs(g->fd.get(), base, old_)) return Outcome::Again;
        folder_ = std::move(*g);
        folderPath_ = dir;
        name_ = base;
    }
    // The kernel's verdict on writing this file (permissions, ACLs, a read-only or immutable
    // file), although the rename would only need the folder's permission.
    if (::faccessat(folder_.fd.get(), name_.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        return Fail(ft::kWriteError, errno);
    replace_ = true;
    result = {};
    return Outcome::Done;
}

// No file of that name: it is created in the folder of the path, unless the name is a
// link that leads nowhere.
Outcome Writer::FindNew() {
    std::string dir, base;
    SplitPath(path_, dir, base);
    if (base.empty()) return Fail(ft::kCannotCreate, ENOENT);
    auto f = OpenFolder(dir);
    if (!f) {
        const int err = errno;
        if (err == EAGAIN) return Outcome::Again;
        if (err == ELOOP && Fd(::open(dir.c_str(), O_PATH | O_CLOEXEC)))
            return Refuse(Format(ft::kDescriptorLink, path_));
        return Fail(ft::kCannotCreate, err);
    }
    struct stat e {};
    if (::fstatat(f->fd.get(), base.c_str(), &e, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(e.st_mode)) return Refuse(Format(ft::kDanglingLink, path_));
        return Outcome::Again;  // created meanwhile
    }
    if (errno != ENOENT) return Fail(ft::kCannotCreate, errno);
    folder_ = std::move(*f);
    folderPath_ = dir;
    name_ = base;
    result = {};
    return Outcome::Done;
}

Outcome Writer::Write() {
    const int folder = folder_.fd.get();
    // A replacement is private until it has the old file's owner and mode.
    const mode_t mode = replace_ ? 0600 : 0666;
    Fd tmp;
    std::string tmpName;  // empty while the file has no name
    if (options_.unnamedTemporary) {
        tmp = Fd(Sys(WriteStep::CreateTemporary,
                     [&] { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); }));
        // File systems without unnamed files say so in several ways.
        if (!tmp && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return replace_ ? FailInFolder(errno) : Fail(ft::kCannotCreate, errno);
    }
    const bool unnamed = static_cast<bool>(tmp);
    if (!unnamed) {
        for (int attempt = 0; attempt < 100 && !tmp; ++attempt) {
            tmpName = TemporaryName();
            tmp = Fd(Sys(WriteStep::CreateTemporary, [&] {
                return ::openat(folder, tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                mode);
            }));
            if (!tmp && errno != EEXIST) break;
        }
        if (!tmp) return replace_ ? FailInFolder(errno) : Fail(ft::kCannotCreate, errno);
    }
    auto fail = [&](std::string_view format, int err) {
        tmp.Reset();
        if (!tmpName.empty()) ::unlinkat(folder, tmpName.c_str(), 0);
        return Fail(format, err);
    };

    if (replace_) {
        // Root keeps another user's file theirs; others keep at least the group they may.
        if (::fchown(tmp.get(), old_.st_uid, old_.st_gid) != 0)
            (void)::fchown(tmp.get(), static_cast<uid_t>(-1), old_.st_gid);
        if (Sys(WriteStep::SetMode, [&] { return ::fchmod(tmp.get(), old_.st_mode & 0777); }) != 0)
            return fail(ft::kWriteError, errno);
    }
    int written = Injected(WriteStep::WriteContents);
    if (written == 0) written = WriteFully(tmp.get(), bytes_.data(), bytes_.size());
    if (written != 0) return fail(ft::kWriteError, written);
    if (Sys(WriteStep::SyncContents, [&] { return ::fsync(tmp.get()); }) != 0)
        return fail(ft::kWriteError, errno);

    if (!replace_) {
        int rc = 0;
        if (unnamed) {
            rc = Sys(WriteStep::LinkName, [&] { return LinkUnnamed(tmp.get(), folder, name_); });
        } else {
            rc = Sys(WriteStep::Rename, [&] {
#if KALMIR_HAS_OPENAT2
                return ::renameat2(folder, tmpName.c_str(), folder, name_.c_str(), RENAME_NOREPLACE);
#else
                errno = ENOSYS;
                return -1;
#endif
            });
            if (rc != 0 && (errno == EINVAL || errno == ENOSYS))
                rc = ::renameat(folder, tmpName.c_str(), folder, name_.c_str());
        }
        if (rc != 0) {
            if (errno == EEXIST) {
                fail(ft::kCannotCreate, EEXIST);
                return Outcome::Again;
            }
            return fail(ft::kCannotCreate, errno);
        }
    } else {
        if (unnamed) {
            // A name for the moment of the rename only.
            int rc = -1;
            for (int attempt = 0; attempt < 100 && rc != 0; ++attempt) {
                tmpName = TemporaryName();
                rc = Sys(WriteStep::LinkName, [&] { return LinkUnnamed(tmp.get(), folder, tmpName); });
                if (rc != 0 && errno != EEXIST) break;
            }
            if (rc != 0) {
                const int err = errno;
                tmpName.clear();
                tmp.Reset();
                return FailInFolder(err);
            }
        }
        // The name must still be a regular file (another writer may have replaced the one
        // that was checked by its own) or gone; anything else is looked at afresh.
        struct stat now {};
        if (::fstatat(folder, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 ? !S_ISREG(now.st_mode)
                                                                             : errno != ENOENT) {
            fail(ft::kCannotReplace, EEXIST);
            return Outcome::Again;
        }
        if (Sys(WriteStep::Rename,
                [&] { return ::renameat(folder, tmpName.c_str(), folder, name_.c_str()); }) != 0)
            return fail(ft::kCannotReplace, errno);
    }
    tmpName.clear();  // it is the target now
    tmp.Reset();      // its contents are on disk: fsync succeeded

    if (folder_.syncable && Sys(WriteStep::SyncFolder, [&] { return ::fsync(folder); }) != 0 &&
        errno != EINVAL)
        return Refuse(Format(ft::kFolderNotSynced, path_, std::strerror(errno)));
    result = {};
    return Outcome::Done;
}

}  // namespace

FileResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                               const AtomicWriteOptions& options) {
    if (path.empty()) return {false, Format(ft::kCannotCreate, path, std::strerror(ENOENT))};
    Writer w(path, bytes, options);
    // A name that keeps changing between the steps (another program at work on the same
    // name) is given up after a few tries.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (w.Try() == Outcome::Done) return w.result;
    return {false, Format(ft::kTargetChanged, path)};
}

FileResult WriteFileAtomically(const std::string& path, std::string_view text,
                               const AtomicWriteOptions& options) {
    return WriteFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), options);
}

}  // namespace kalmir
