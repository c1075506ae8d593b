// kalmir-cli with files that are not what they seem: special files as inputs and outputs,
// writes that fail or are killed half way, writers at once, files the user may not write,
// standard input as a capture, and output that cannot be written.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "folder_test.h"
#include "run_process.h"

namespace kalmir::test {
namespace {

namespace fs = std::filesystem;

const std::string kEpoch = "SOURCE_DATE_EPOCH=818082420";

std::string Fixture(const std::string& f) {
    return std::string(KALMIR_FIXTURES) + "/" + f;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

ProcessResult Cli(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return RunProcess(KALMIR_CLI, args, env);
}

// kalmir-cli started by a shell script (its redirections and limits); in the script "$0" is
// kalmir-cli and "$@" the arguments.
ProcessResult Shell(const std::string& script, const std::vector<std::string>& args,
                    const std::vector<std::string>& env = {}) {
    std::vector<std::string> all = {"-c", script, KALMIR_CLI};
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess("/bin/bash", all, env);
}

mode_t LinkMode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

std::set<std::string> Entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class CliFileSafety : public FolderTest {};

TEST_F(CliFileSafety, OutputThatCannotBeWrittenEndsWithStatusOne) {
    const std::string full = "kalmir-cli: standard output: cannot be written: No space left on device\n";
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"--help"}, 1},
        {{"totals", "--config", "nn"}, 1},
        {{"fields", "--config", "en", "--json"}, 1},
        {{"report", "--config", "subarea", "--kind", "both"}, 1},
        {{"sweep", "--config", "nn", "--field", "48", "--from", "100", "--to", "2000", "--step", "100"}, 1},
        // diff keeps 1 for "different": trouble is 2.
        {{"diff", Fixture("user_data/subarea.dat"), Fixture("user_data/subarea.dat")}, 2},
    };
    for (const Case& c : cases) {
        const auto r = Shell("exec \"$0\" \"$@\" >/dev/full", c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.err, full) << c.args[0];
    }
    // Warnings that cannot be written fail too (there is nowhere left to say so).
    const auto r = Shell("exec \"$0\" \"$@\" 2>/dev/full",
                         {"totals", "--json", "--host-data", Fixture("host_data/three_tokens.txt")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\"config\": 2"), std::string::npos);
}

// A FIFO, a device or a folder given as a data file is refused at once; nothing waits for
// a writer or reads endlessly.
TEST_F(CliFileSafety, DataFilesThatAreNoRegularFileAreRefused) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {Path("fifo"), "cannot be read: it is a FIFO (named pipe), not a regular file"},
        {"/dev/zero", "cannot be read: it is a character device, not a regular file"},
        {dir_, "read error: Is a directory"},
    };
    for (const Case& c : cases) {
        for (const char* option : {"--host-data", "--user-data"}) {
            // The time limit only turns a hang into a failure; it is not what is tested.
            const auto r = RunProcess("/usr/bin/timeout", {"60", KALMIR_CLI, "totals", option, c.path});
            EXPECT_EQ(r.status, 1) << option << " " << c.path;
            EXPECT_EQ(r.err, "kalmir-cli: " + c.path + ": " + c.reason + "\n");
        }
    }
}

TEST_F(CliFileSafety, HostDataFromStandardInput) {
    const std::string capture = Fixture("host_data/three_tokens.txt");
    const auto fromFile = Cli({"totals", "--json", "--host-data", capture});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const auto piped = Shell("cat \"$1\" | \"$0\" totals --json --host-data -", {capture});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, fromFile.out);
    EXPECT_NE(piped.err.find(
                  "kalmir-cli: warning: standard input: 2 lines ignored: a field number outside 0 to 149\n"),
              std::string::npos)
        << piped.err;
    // diff takes "-" as a capture on standard input too.
    const auto diff = Shell("exec \"$0\" diff - \"$1\" < \"$1\"", {Fixture("host_data/end_node.txt")});
    EXPECT_EQ(diff.status, 0) << diff.err;
    EXPECT_NE(diff.out.find("A: - (host data)\n"), std::string::npos) << diff.out;
    const auto user = Shell("exec \"$0\" totals --host-data - < \"$1\"", {Fixture("user_data/subarea.dat")});
    EXPECT_EQ(user.status, 1);
    EXPECT_EQ(user.err, "kalmir-cli: standard input: is a user data file, not a host data file\n");
}

// Every data file is opened once: its kind (for diff) and its contents come from the same
// descriptor, so what is read is what was looked at.
TEST_F(CliFileSafety, EachDataFileIsOpenedOnce) {
    const std::string user = Path("estimate.dat"), capture = Path("capture.txt");
    fs::copy_file(Fixture("user_data/subarea.dat"), user);
    fs::copy_file(Fixture("host_data/end_node.txt"), capture);
    const std::vector<std::string> commands[] = {
        {"diff", user, capture},
        {"diff", capture, user},
        {"totals", "--user-data", user},
        {"totals", "--host-data", capture},
    };
    for (const auto& args : commands) {
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0) << std::strerror(errno);
        // The closes keep two opens of one file from being merged into one event.
        ASSERT_GE(::inotify_add_watch(watch, dir_.c_str(), IN_OPEN | IN_CLOSE), 0) << std::strerror(errno);
        const auto r = Cli(args);
        EXPECT_LE(r.status, 1) << r.err;
        std::map<std::string, int> opens;
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(p);
                if (ev->len > 0 && (ev->mask & IN_OPEN)) ++opens[ev->name];
                p += sizeof(inotify_event) + ev->len;
            }
        ::close(watch);
        std::map<std::string, int> once;
        for (const std::string& a : args)
            if (a == user || a == capture) once[fs::path(a).filename().string()] = 1;
        EXPECT_EQ(opens, once) << args[0] << " " << args[1] << " " << args[2];
    }
}

// Endless streams that are no capture are refused from their first lines, as a pipe and as
// a device on standard input.
TEST_F(CliFileSafety, EndlessStandardInputThatIsNoCaptureIsRefused) {
    const std::string refused = "kalmir-cli: standard input: is not a valid host data file: line ";
    for (const char* script :
         {"yes '' | exec \"$0\" totals --host-data -", "exec \"$0\" totals --host-data - </dev/zero",
          "cat /dev/zero | exec \"$0\" totals --host-data -",
          "exec \"$0\" totals --host-data - </dev/urandom"}) {
        // The time limit only turns a hang into a failure; it is not what is tested.
        const auto r = RunProcess("/usr/bin/timeout", {"60", "/bin/bash", "-c", script, KALMIR_CLI});
        EXPECT_EQ(r.status, 1) << script;
        EXPECT_EQ(r.err.rfind(refused, 0), 0u) << script << ": " << r.err;
        EXPECT_EQ(r.out, "") << script;
    }
}

// `save -o` and `report -o` never turn a FIFO, a device or a socket into a file, and write
// through a link to the file it names.
TEST_F(CliFileSafety, OutputsThatAreNoRegularFileAreRefused) {
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, Path("socket").c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(s);
    const bool device = ::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        std::string name;
        std::string reason;
    };
    std::vector<Case> cases = {{"fifo", "cannot be replaced: it is a FIFO (named pipe), not a regular file"},
                               {"socket", "cannot be replaced: it is a socket, not a regular file"}};
    if (device) cases.push_back({"null", "cannot be replaced: it is a character device, not a regular file"});
    for (const Case& c : cases) {
        const mode_t before = LinkMode(Path(c.name));
        for (const char* command : {"save", "report"}) {
            const auto r = Cli({command, "--config", "nn", "-o", Path(c.name)});
            EXPECT_EQ(r.status, 1) << command << " " << c.name;
            EXPECT_EQ(r.err, "kalmir-cli: " + Path(c.name) + ": " + c.reason + "\n");
            EXPECT_EQ(LinkMode(Path(c.name)), before) << command << " " << c.name;
        }
    }
    WriteBytes(Path("report.txt"), "old report");
    fs::create_symlink("report.txt", Path("latest"));
    const auto r = Cli({"report", "--config", "nn", "-o", Path("latest")}, {kEpoch});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(S_ISLNK(LinkMode(Path("latest"))));
    EXPECT_EQ(ReadBytes(Path("report.txt")), Cli({"report", "--config", "nn"}, {kEpoch}).out);
}

// A write that fails half way (a file size limit, like a full disk) or is killed half way
// (the same limit with its signal) leaves the old file whole and nothing else behind.
TEST_F(CliFileSafety, FailedAndKilledWritesKeepTheOldFile) {
    const std::string target = Path("old");
    // Both write more than the limit of 4 KiB: a report of both kinds, a user data file.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"report", "--config", "subarea", "--kind", "both", "-o", target},
             {"save", "--config", "subarea", "-o", target}}) {
        for (bool killed : {false, true}) {
            WriteBytes(target, "the old file");
            const auto r =
                Shell(std::string(killed ? "" : "trap '' XFSZ; ") + "ulimit -f 4; exec \"$0\" \"$@\"", args);
            EXPECT_EQ(r.signal, killed ? SIGXFSZ : 0) << args[0];
            if (!killed) {
                EXPECT_EQ(r.status, 1);
                EXPECT_EQ(r.err, "kalmir-cli: " + target + ": cannot be written: File too large\n");
            }
            EXPECT_EQ(ReadBytes(target), "the old file") << args[0] << killed;
            EXPECT_EQ(Entries(dir_), std::set<std::string>{"old"}) << args[0] << killed;
        }
    }
}

// Reports written at once by several runs: the file is one whole report, never a mixture.
TEST_F(CliFileSafety, ReportsWrittenAtOnceLeaveOneWholeReport) {
    const std::vector<std::string> descriptions = {"A", std::string(30, 'B'), std::string(60, 'C')};
    std::set<std::string> whole;
    for (const auto& d : descriptions)
        whole.insert(Cli({"report", "--config", "icn", "--kind", "both", "--description", d}, {kEpoch}).out);
    const std::string target = Path("report.txt");
    for (int round = 0; round < 15; ++round) {
        const auto r = Shell(
            "for d in \"$2\" \"$3\" \"$4\"; do \"$0\" report --config icn --kind both --description \"$d\" "
            "-o \"$1\" "
            "& done; wait",
            {target, descriptions[0], descriptions[1], descriptions[2]}, {kEpoch});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(whole.count(ReadBytes(target)), 1u) << "round " << round;
    }
    EXPECT_EQ(Entries(dir_), std::set<std::string>{"report.txt"});
}

// A file the user may not write is refused by both writers, even in a folder the user may
// write (where a rename alone would replace it). As root the runs are made as "nobody".
TEST_F(CliFileSafety, AFileTheUserMayNotWriteIsRefused) {
    ::chmod(dir_.c_str(), 0777);
    const std::string target = Path("locked.txt");
    WriteBytes(target, "locked");
    ::chmod(target.c_str(), 0444);
    auto run = [&](const std::vector<std::string>& args) {
        if (::geteuid() != 0) return Cli(args);
        std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups", KALMIR_CLI};
        all.insert(all.end(), args.begin(), args.end());
        return RunProcess("/usr/bin/setpriv", all);
    };
    if (::geteuid() == 0 && run({"--help"}).status != 0)
        GTEST_SKIP() << "cannot run kalmir-cli as nobody here";
    for (const char* command : {"save", "report"}) {
        const auto r = run({command, "--config", "nn", "-o", target});
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.err, "kalmir-cli: " + target + ": cannot be written: Permission denied\n");
        EXPECT_EQ(ReadBytes(target), "locked");
    }
}

}  // namespace
}  // namespace kalmir::test
