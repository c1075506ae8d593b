// The atomic writer: what it refuses to replace, how it follows links, what a replaced
// file keeps, and that a failed, killed or concurrent write never damages the old file.

#include "atomic_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "scratch_dir.h"

namespace kalmir {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

constexpr uid_t kNobody = 65534;

// The names in a folder, sorted.
std::set<std::string> Entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

mode_t LinkMode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Runs `body` in a child process and returns how it ended: its exit status, or 128 plus the
// signal that ended it.
int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A child that gives up root for the unprivileged user first.
int AsNobody(const std::function<int()>& body) {
    return InChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 99;
        return body();
    });
}

void Mkfifo(const std::string& p) {
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
}

void MakeSocket(const std::string& p) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(p.size(), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(s);
}

TEST(AtomicFile, RefusesWhatIsNoRegularFileAndLeavesItAsItWas) {
    test::ScratchDir dir;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    WriteFileBytes(dir / "regular", "kept");
    const int regularFd = ::open((dir / "regular").c_str(), O_RDONLY);
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;  // makes `name` in the folder
        std::string message;
    };
    const Case cases[] = {
        {"folder", [](const std::string& p) { fs::create_directory(p); },
         "cannot be replaced: it is a folder, not a regular file"},
        {"fifo", Mkfifo, "cannot be replaced: it is a FIFO (named pipe), not a regular file"},
        {"socket", MakeSocket, "cannot be replaced: it is a socket, not a regular file"},
        // A device node of its own (root may make one): never /dev/null itself.
        {"null", [](const std::string& p) { ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)); },
         "cannot be replaced: it is a character device, not a regular file"},
        {"link-to-fifo", [&](const std::string& p) { fs::create_symlink("fifo", p); },
         "cannot be replaced: it is a FIFO (named pipe), not a regular file"},
        {"dangling", [](const std::string& p) { fs::create_symlink("no-such-file", p); },
         "cannot be written: it is a symbolic link to a file that does not exist"},
        {"dangling-folder", [](const std::string& p) { fs::create_symlink("no-such-folder/file", p); },
         "cannot be written: it is a symbolic link to a file that does not exist"},
        {"pipe-descriptor",
         [&](const std::string& p) { fs::create_symlink("/proc/self/fd/" + std::to_string(pipeFds[1]), p); },
         "cannot be written: it leads to an open file descriptor under /proc"},
        {"file-descriptor",
         [&](const std::string& p) { fs::create_symlink("/proc/self/fd/" + std::to_string(regularFd), p); },
         "cannot be written: it leads to an open file descriptor under /proc"},
    };
    std::set<std::string> expected = {"regular"};
    for (const Case& c : cases) {
        const std::string path = dir / c.name;
        c.make(path);
        const mode_t before = LinkMode(path);
        if (before == 0) continue;  // no device node without root
        expected.insert(c.name);
        for (bool unnamed : {true, false}) {
            const FileResult r = WriteFileAtomically(path, "new contents", AtomicWriteOptions{unnamed});
            EXPECT_FALSE(r.ok) << c.name;
            EXPECT_EQ(r.message.rfind(path + ": " + c.message, 0), 0u) << r.message;
            EXPECT_EQ(LinkMode(path), before) << c.name;
        }
    }
    // A descriptor link given directly, and the standard output's name.
    for (const std::string& path :
         {"/proc/self/fd/" + std::to_string(pipeFds[1]), std::string("/dev/stdout")}) {
        const FileResult r = WriteFileAtomically(path, "x");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, path +
                                 ": cannot be written: it leads to an open file descriptor under /proc, not "
                                 "to a file in a folder");
    }
    EXPECT_EQ(ReadFileBytes(dir / "regular"), "kept");
    EXPECT_EQ(Entries(dir.path()), expected);  // no temporary file left
    ::close(regularFd);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

TEST(AtomicFile, FollowsLinksToTheFileAndKeepsThem) {
    test::ScratchDir dir;
    fs::create_directory(dir / "data");
    fs::create_directory(dir / "links");
    WriteFileBytes(dir / "data/estimate.dat", "old");
    ::chmod((dir / "data/estimate.dat").c_str(), 0640);
    fs::create_symlink("../data/estimate.dat", dir / "links/direct");
    fs::create_symlink("direct", dir / "links/chain");
    fs::create_symlink(dir / "data", dir / "links/folder");

    for (const char* via : {"links/direct", "links/chain", "links/folder/estimate.dat"}) {
        for (bool unnamed : {true, false}) {
            const std::string text = std::string("through ") + via + (unnamed ? " unnamed" : " named");
            const FileResult r = WriteFileAtomically(dir / via, text, AtomicWriteOptions{unnamed});
            ASSERT_TRUE(r.ok) << r.message;
            EXPECT_EQ(ReadFileBytes(dir / "data/estimate.dat"), text);
        }
    }
    EXPECT_TRUE(S_ISLNK(LinkMode(dir / "links/direct")));
    EXPECT_TRUE(S_ISLNK(LinkMode(dir / "links/chain")));
    EXPECT_EQ(LinkMode(dir / "data/estimate.dat") & 07777, 0640u);
    EXPECT_EQ(Entries(dir / "data"), std::set<std::string>{"estimate.dat"});
    EXPECT_EQ(Entries(dir / "links"), (std::set<std::string>{"chain", "direct", "folder"}));
}

TEST(AtomicFile, NewFilesAndLongNames) {
    test::ScratchDir dir;
    const mode_t old = ::umask(022);
    for (std::size_t length : {1u, 249u, 255u}) {
        for (bool unnamed : {true, false}) {
            const std::string name = std::string(length - 1, unnamed ? 'u' : 'n') + "x";
            const FileResult r = WriteFileAtomically(dir / name, name, AtomicWriteOptions{unnamed});
            ASSERT_TRUE(r.ok) << length << ": " << r.message;
            EXPECT_EQ(ReadFileBytes(dir / name), name);
            EXPECT_EQ(LinkMode(dir / name) & 07777, 0644u);
            // And once more over itself.
            ASSERT_TRUE(WriteFileAtomically(dir / name, "again", AtomicWriteOptions{unnamed}).ok);
            EXPECT_EQ(ReadFileBytes(dir / name), "again");
            fs::remove(dir / name);
            EXPECT_TRUE(Entries(dir.path()).empty()) << length;
        }
    }
    ::umask(old);
    EXPECT_EQ(WriteFileAtomically(dir / "no/such/folder/e.dat", "x").message,
              dir / "no/such/folder/e.dat" + ": cannot be created: No such file or directory");
    EXPECT_EQ(WriteFileAtomically("", "x").message, ": cannot be created: No such file or directory");
}

// A failure of any step that changes the file system, as a full disk or a failing device
// gives it, leaves the old file whole (or no file where there was none) and nothing else
// behind, and the message names the file and the system's reason; only a folder that cannot be
// flushed comes after the new file is in place, and its message says so. A step a write does
// not take (the mode of a new file, the rename of an unnamed new one) cannot fail it.
TEST(AtomicFile, AFailureAtAnyStepKeepsTheOldFileAndLeavesNothingBehind) {
    test::ScratchDir dir;
    const std::string path = dir / "estimate.dat";
    const std::string io = std::strerror(EIO);
    const std::string noTemporary = "cannot be replaced: no temporary file can be created in its folder " +
                                    dir.path() +
                                    ", where the new contents are written before they take the old "
                                    "file's place: ";
    const std::string notFlushed = "was written, but its folder could not be flushed to disk: " + io;
    struct Row {
        WriteStep step;
        int err;
        // The message after "PATH: ", or empty when the file is written: for a new file with
        // an unnamed and a named temporary file, then for an old file replaced the same ways.
        std::array<std::string, 4> outcome;
    };
    const Row rows[] = {
        {WriteStep::CreateTemporary,
         EIO,
         {"cannot be created: " + io, "cannot be created: " + io, noTemporary + io, noTemporary + io}},
        {WriteStep::SetMode, EIO, {"", "", "cannot be written: " + io, "cannot be written: " + io}},
        {WriteStep::WriteContents,
         ENOSPC,
         {"cannot be written: No space left on device", "cannot be written: No space left on device",
          "cannot be written: No space left on device", "cannot be written: No space left on device"}},
        {WriteStep::SyncContents,
         EIO,
         {"cannot be written: " + io, "cannot be written: " + io, "cannot be written: " + io,
          "cannot be written: " + io}},
        {WriteStep::LinkName, EIO, {"cannot be created: " + io, "", noTemporary + io, ""}},
        // A name that is taken again at every try is given up after a few.
        {WriteStep::LinkName,
         EEXIST,
         {"cannot be replaced: another program changed it at the same time; nothing was written", "",
          noTemporary + std::strerror(EEXIST), ""}},
        {WriteStep::Rename,
         EIO,
         {"", "cannot be created: " + io, "cannot be replaced: " + io, "cannot be replaced: " + io}},
        {WriteStep::SyncFolder, EIO, {notFlushed, notFlushed, notFlushed, notFlushed}},
    };
    for (const Row& row : rows) {
        for (int way = 0; way < 4; ++way) {
            const bool replace = way >= 2, unnamed = way % 2 == 0;
            SCOPED_TRACE(std::to_string(static_cast<int>(row.step)) + " " + std::strerror(row.err) +
                         (replace ? " replace" : " new") + (unnamed ? " unnamed" : " named"));
            ::unlink(path.c_str());
            if (replace) {
                WriteFileBytes(path, "old");
                ::chmod(path.c_str(), 0640);
            }
            AtomicWriteOptions options(unnamed);
            options.fault = [&](WriteStep step) { return step == row.step ? row.err : 0; };
            const FileResult r = WriteFileAtomically(path, "new", options);
            const std::string& outcome = row.outcome[static_cast<std::size_t>(way)];
            EXPECT_EQ(r.ok, outcome.empty());
            EXPECT_EQ(r.message, outcome.empty() ? "" : path + ": " + outcome);
            const bool written = outcome.empty() || outcome == notFlushed;
            if (written || replace) {
                EXPECT_EQ(ReadFileBytes(path), written ? "new" : "old");
            } else {
                EXPECT_FALSE(fs::exists(path));
            }
            if (replace) {
                EXPECT_EQ(LinkMode(path) & 07777, 0640u);
            }
            EXPECT_EQ(Entries(dir.path()),
                      (written || replace ? std::set<std::string>{"estimate.dat"} : std::set<std::string>{}));
        }
    }
}

// A write that fails half way (the file size limit stands in for a full disk) and a write
// that is killed half way (the same limit, with its signal) both leave the old file whole;
// a killed write into an unnamed file leaves no temporary file either.
TEST(AtomicFile, FailedAndKilledWritesKeepTheOldFile) {
    test::ScratchDir dir;
    const std::string target = dir / "report.txt";
    const std::string big(20000, 'n');
    for (bool unnamed : {true, false}) {
        for (bool killed : {false, true}) {
            WriteFileBytes(target, "old report");
            const int status = InChild([&] {
                const rlimit limit{4096, 4096};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                if (!killed) ::signal(SIGXFSZ, SIG_IGN);
                const FileResult r = WriteFileAtomically(target, big, AtomicWriteOptions{unnamed});
                if (r.ok) return 1;
                return r.message == target + ": cannot be written: File too large" ? 0 : 2;
            });
            EXPECT_EQ(status, killed ? 128 + SIGXFSZ : 0) << unnamed << killed;
            EXPECT_EQ(ReadFileBytes(target), "old report");
            if (unnamed || !killed) {
                EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"report.txt"}) << unnamed << killed;
            }
            for (const auto& name : Entries(dir.path()))
                if (name != "report.txt") {
                    // The named fallback's only trace of a killed write: a short name.
                    EXPECT_EQ(name.rfind(".kalmir-", 0), 0u) << name;
                    EXPECT_EQ(name.size(), 14u);
                    fs::remove(dir / name);
                }
        }
    }
}

// Readers of a file that is being replaced again and again see the old contents or the new
// ones, never a mixture or a short file; writers at once leave one of their files whole.
TEST(AtomicFile, ConcurrentWritersAndReadersSeeWholeFiles) {
    test::ScratchDir dir;
    const std::string target = dir / "shared.dat";
    std::vector<std::string> contents;
    for (char c : {'a', 'b', 'c', 'd'}) contents.push_back(std::string(200000, c));
    ASSERT_TRUE(WriteFileAtomically(target, contents[0]).ok);
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::thread reader([&] {
        while (!done) {
            const std::string seen = ReadFileBytes(target);
            if (std::find(contents.begin(), contents.end(), seen) == contents.end()) ++bad;
        }
    });
    std::vector<std::thread> writers;
    std::mutex mutex;
    std::vector<std::string> failures;
    for (std::size_t w = 0; w < contents.size(); ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 25; ++i)
                if (FileResult r = WriteFileAtomically(target, contents[w], AtomicWriteOptions{i % 2 == 0});
                    !r) {
                    std::lock_guard lock(mutex);
                    failures.push_back(r.message);
                }
        });
    for (auto& t : writers) t.join();
    done = true;
    reader.join();
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(failures, std::vector<std::string>{});
    const std::string last = ReadFileBytes(target);
    EXPECT_NE(std::find(contents.begin(), contents.end(), last), contents.end());
    EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"shared.dat"});
}

// As root, another user's file stays theirs, and a setuid or setgid bit is not carried over.
TEST(AtomicFile, RootKeepsOwnerGroupAndModeButNoSetIdBits) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    test::ScratchDir dir;
    for (bool unnamed : {true, false}) {
        const std::string target = dir / "theirs.dat";
        WriteFileBytes(target, "theirs");
        ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(target.c_str(), 06754), 0);
        ASSERT_TRUE(WriteFileAtomically(target, "replaced", AtomicWriteOptions{unnamed}).ok);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_gid, kNobody);
        EXPECT_EQ(st.st_mode & 07777, 0754u);
        EXPECT_EQ(ReadFileBytes(target), "replaced");
    }
}

// A file the user may not write is refused although the folder would let the user replace
// it; a file the user may write is replaced.
TEST(AtomicFile, AFileTheUserMayNotWriteIsRefused) {
    test::ScratchDir dir;
    const bool root = ::geteuid() == 0;
    ::chmod(dir.path().c_str(), 0777);
    const std::string locked = dir / "locked.dat", open = dir / "open.dat";
    WriteFileBytes(locked, "locked");
    WriteFileBytes(open, "open");
    ::chmod(locked.c_str(), 0444);
    ::chmod(open.c_str(), 0666);
    auto run = [&](const std::function<int()>& body) { return root ? AsNobody(body) : InChild(body); };
    EXPECT_EQ(run([&] {
                  const FileResult r = WriteFileAtomically(locked, "new");
                  return !r.ok && r.message == locked + ": cannot be written: Permission denied" ? 0 : 1;
              }),
              0);
    EXPECT_EQ(ReadFileBytes(locked), "locked");
    EXPECT_EQ(run([&] { return WriteFileAtomically(open, "new").ok ? 0 : 1; }), 0);
    EXPECT_EQ(ReadFileBytes(open), "new");
}

// A file the user may write, in a folder the user may not write: the new contents cannot
// be put beside it, and the message says that the folder is the reason (the folder of the
// file itself, also when the name given is a link from a folder the user may write).
TEST(AtomicFile, AFolderTheUserMayNotWriteIsNamedAsTheReason) {
    test::ScratchDir dir;
    const bool root = ::geteuid() == 0;
    fs::create_directory(dir / "open");
    ::chmod((dir / "open").c_str(), 0777);
    const std::string target = dir / "theirs.dat", link = dir / "open/link.dat";
    WriteFileBytes(target, "old");
    ::chmod(target.c_str(), 0666);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    // Root writes as another user, whom 0755 keeps out; any other user is kept out of a
    // folder of their own by 0555.
    ::chmod(dir.path().c_str(), root ? 0755 : 0555);
    struct Restore {
        std::string folder;
        ~Restore() { ::chmod(folder.c_str(), 0755); }  // so that the scratch folder can go
    } restore{dir.path()};
    const std::string folder = fs::canonical(dir.path()).string();
    auto run = [&](const std::function<int()>& body) { return root ? AsNobody(body) : InChild(body); };
    for (const std::string& name : {target, link}) {
        for (bool unnamed : {true, false}) {
            SCOPED_TRACE(name + (unnamed ? " unnamed" : " named"));
            const std::string expected =
                name + ": cannot be replaced: no temporary file can be created in its folder " + folder +
                ", where the new contents are written before they take the old file's place: "
                "Permission denied";
            EXPECT_EQ(run([&] {
                          const FileResult r = WriteFileAtomically(name, "new", AtomicWriteOptions{unnamed});
                          if (r.message != expected) std::fprintf(stderr, "%s\n", r.message.c_str());
                          return !r.ok && r.message == expected ? 0 : 1;
                      }),
                      0);
            EXPECT_EQ(ReadFileBytes(target), "old");
        }
    }
    EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"open", "theirs.dat"}));
}

// In a sticky folder that everyone may write, a link is followed only when it belongs to the
// writer or to the folder's owner: the kernel's rule (fs.protected_symlinks), which the writer
// applies itself to every link on the path, so that it holds where the kernel's protection is
// off too. Root cannot be made to overwrite its own files through another user's link there,
// nor to create a file through one; every other link is followed as before.
TEST(AtomicFile, AnotherUsersLinkInAStickyFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give links and folders to a second user";
    test::ScratchDir dir;
    ::chmod(dir.path().c_str(), 0755);
    auto folder = [&](const std::string& name, mode_t mode, uid_t owner) {
        fs::create_directory(dir / name);
        ASSERT_EQ(::chmod((dir / name).c_str(), mode), 0);
        ASSERT_EQ(::chown((dir / name).c_str(), owner, static_cast<gid_t>(-1)), 0);
    };
    auto link = [&](const std::string& text, const std::string& name, uid_t owner) {
        ASSERT_EQ(::symlink(text.c_str(), (dir / name).c_str()), 0);
        ASSERT_EQ(::lchown((dir / name).c_str(), owner, static_cast<gid_t>(-1)), 0);
    };
    folder("private", 0700, 0);
    folder("sticky", 01777, 0);
    folder("their-sticky", 01777, kNobody);
    folder("open", 0777, 0);
    folder("group-sticky", 01775, 0);
    link(dir / "precious", "sticky/theirs", kNobody);
    link("../precious", "sticky/mine", 0);
    link("theirs", "sticky/mine-to-theirs", 0);
    link(dir / "private", "sticky/their-folder", kNobody);
    link(dir / "sticky", "mine-to-sticky", 0);
    link("../precious", "their-sticky/theirs", kNobody);
    link("../precious", "open/theirs", kNobody);
    link("../precious", "group-sticky/theirs", kNobody);

    struct Case {
        std::string path;     // written, in the scratch folder
        std::string file;     // what the path leads to
        const char* refusal;  // the message's end when it is refused, else nullptr
    };
    const Case cases[] = {
        {"sticky/theirs", "precious", ": cannot be written: Permission denied"},
        {"sticky/mine-to-theirs", "precious", ": cannot be written: Permission denied"},
        {"mine-to-sticky/theirs", "precious", ": cannot be written: Permission denied"},
        {"sticky/their-folder/secret", "private/secret", ": cannot be written: Permission denied"},
        {"sticky/their-folder/new.txt", "private/new.txt", ": cannot be created: Permission denied"},
        {"sticky/mine", "precious", nullptr},
        {"mine-to-sticky/mine", "precious", nullptr},
        {"their-sticky/theirs", "precious", nullptr},
        {"open/theirs", "precious", nullptr},
        {"group-sticky/theirs", "precious", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WriteFileBytes(dir / "precious", "root's own");
        WriteFileBytes(dir / "private/secret", "root's own");
        const bool existed = fs::exists(dir / c.file);
        const FileResult r = WriteFileAtomically(dir / c.path, "overwritten");
        if (c.refusal) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.message, dir / c.path + c.refusal);
            EXPECT_EQ(fs::exists(dir / c.file), existed);
            if (existed) {
                EXPECT_EQ(ReadFileBytes(dir / c.file), "root's own");
            }
        } else {
            EXPECT_TRUE(r.ok) << r.message;
            EXPECT_EQ(ReadFileBytes(dir / c.file), "overwritten");
        }
    }
    EXPECT_TRUE(S_ISLNK(LinkMode(dir / "sticky/theirs")));
    EXPECT_EQ(Entries(dir / "private"), (std::set<std::string>{"secret"}));
    EXPECT_EQ(Entries(dir / "sticky"),
              (std::set<std::string>{"mine", "mine-to-theirs", "their-folder", "theirs"}));
}

}  // namespace
}  // namespace kalmir
