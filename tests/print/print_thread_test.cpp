// The printing thread against a real print service: what arrives at the printer, the jobs
// the service keeps, the default printer, and the failures a user must be told about.

#include "print_thread.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "print_server.h"
#include "reports.h"
#include "temp_folder.h"

namespace kalmir::print {
namespace {

using namespace std::chrono_literals;
using test::CaptureListener;
using test::PrintServer;

// Generous bounds: they only keep a fault from hanging the test.
constexpr auto kLimit = 30s;

struct DoneEvent {
    std::string jobName;
    int jobId = 0;
    bool printed = false;
};

class Recorder : public PrintEvents {
public:
    void Settled(const PrinterStatus& s) override {
        std::lock_guard lock(mutex_);
        settled_.push_back(s);
        changed_.notify_all();
    }
    void Error(const std::string& text) override {
        std::lock_guard lock(mutex_);
        errors_.push_back(text);
        changed_.notify_all();
    }
    void Done(const std::string& jobName, int jobId, bool printed) override {
        std::lock_guard lock(mutex_);
        done_.push_back({jobName, jobId, printed});
        changed_.notify_all();
    }
    std::vector<DoneEvent> WaitDone(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kLimit, [&] { return done_.size() >= count; });
        return done_;
    }
    std::vector<std::string> errors() {
        std::lock_guard lock(mutex_);
        return errors_;
    }
    std::vector<PrinterStatus> settled() {
        std::lock_guard lock(mutex_);
        return settled_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PrinterStatus> settled_;
    std::vector<std::string> errors_;
    std::vector<DoneEvent> done_;
};

#define SKIP_WITHOUT_PRINT_SERVER()                                                  \
    do {                                                                             \
        const std::string why = test::PrintServerUnavailable();                      \
        if (!why.empty()) GTEST_SKIP() << "no print service for this test: " << why; \
    } while (false)

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The report's row of Defined PUs, to tell in a few words which report arrived.
std::string DefinedPUsRow(const std::string& report) {
    const std::size_t at = report.find("Defined PUs");
    return at == std::string::npos ? " no Defined PUs row" : report.substr(at, report.find('\n', at) - at);
}

std::string WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A server with one queue `q1` on a listener, the server's default, and a printing thread
// that has found it.
struct OnePrinter {
    PrintServer server;
    CaptureListener listener;
    Recorder events;
    std::unique_ptr<PrintThread> thread;
    bool ready = false;
    explicit OnePrinter(std::chrono::milliseconds timeout = 10s) {
        std::string why;
        if (!server.problem().empty() || !server.AddQueue("q1", listener.port(), &why) ||
            !server.SetServerDefault("q1", &why)) {
            ADD_FAILURE() << server.problem() << why;
            return;
        }
        thread = std::make_unique<PrintThread>(events, timeout);
        thread->PMGPrintOpen();
        const PrinterStatus status = thread->WaitSettled(kLimit);
        ready = status.state == PrinterStatus::State::Ready && status.printer == "q1";
        EXPECT_TRUE(ready) << status.reason;
    }
};

std::string SummaryAndBreakdown() {
    Estimate e;
    e.config = NodeType::NetworkNode;
    e.InitializeValues();
    e.RecalculateAtStartUp();
    return ReportText(e, REPORT_BOTH, "Weekly sizing", ReportTime{2024, 3, 9, 14, 5});
}

TEST(PrintPieces, EndAtALineFeedOrAtThe79thByte) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> pieces;
    };
    const std::string b79(79, 'b');
    const std::string c80(80, 'c');
    const Case cases[] = {
        {"short lines", "\rab\n\rcd\n\f", {"\rab\n", "\rcd\n", "\f"}},
        {"79 bytes and its line feed", b79 + "\n", {b79, "\n"}},
        {"a 200-byte line",
         std::string(200, 'a') + "\n",
         {std::string(79, 'a'), std::string(79, 'a'), std::string(42, 'a') + "\n"}},
        {"80 bytes without a line end", c80, {std::string(79, 'c'), "c"}},
        {"empty lines and bytes of every kind",
         std::string("\n\n\0\r\f\xff", 6),
         {"\n", "\n", std::string("\0\r\f\xff", 4)}},
        {"empty file", "", {}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        std::fwrite(tc.file.data(), 1, tc.file.size(), f);
        std::rewind(f);
        std::vector<std::string> got;
        std::string piece;
        while (ReadPiece(f, piece)) got.push_back(piece);
        std::fclose(f);
        EXPECT_EQ(got, tc.pieces);
    }
}

// Every request arrives whole and unchanged, as one job named as the request says, in the
// order the requests were posted, also when the end is posted right after them.
TEST(PrintThread, RequestsPrintInPostingOrderEachAsOneJobByteForByte) {
    SKIP_WITHOUT_PRINT_SERVER();
    OnePrinter p;
    ASSERT_TRUE(p.ready);
    const std::string dir = p.server.folder();
    struct Request {
        std::string jobName;
        std::string bytes;
    };
    const std::vector<Request> requests = {
        {"$$both99.dat", SummaryAndBreakdown()},
        {"$$sum99.dat", "\r" + std::string(200, 'x') + "\n\r" + std::string(79, 'y') + "\n\f"},
        {"long line without end.txt", std::string(81, 'z')},
    };
    Recorder& events = p.events;
    PrintThread& thread = *p.thread;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const std::string path = WriteFile(dir + "/request" + std::to_string(i), requests[i].bytes);
        ASSERT_TRUE(thread.PMGPrintFile(path, requests[i].jobName));
    }
    // The program's exit: what was posted before it is still printed, whole.
    thread.PMGClosePrinter();
    EXPECT_FALSE(thread.PMGPrintFile(dir + "/request0", "after the end"));

    const std::vector<DoneEvent> done = events.WaitDone(requests.size());
    ASSERT_EQ(done.size(), requests.size());
    const std::vector<std::string> arrived = p.listener.WaitFor(requests.size(), kLimit);
    ASSERT_EQ(arrived.size(), requests.size());
    const std::vector<test::ServerJob> jobs = p.server.WaitForCompletedJobs(requests.size(), kLimit);
    ASSERT_EQ(jobs.size(), requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE(requests[i].jobName);
        EXPECT_TRUE(done[i].printed);
        EXPECT_EQ(done[i].jobName, requests[i].jobName);
        EXPECT_EQ(done[i].jobId, jobs[i].id);
        EXPECT_EQ(jobs[i].title, requests[i].jobName);
        EXPECT_EQ(jobs[i].printer, "q1");
        EXPECT_TRUE(jobs[i].completed);
        EXPECT_EQ(arrived[i], requests[i].bytes);
    }
    EXPECT_TRUE(events.errors().empty());
}

// A request prints the report as it was when it was posted, also when the same report file
// is written again while earlier requests wait: three summaries posted while the service is
// held still arrive as they were written, each once.
TEST(PrintThread, EachRequestPrintsTheReportAsItWasWhenPosted) {
    SKIP_WITHOUT_PRINT_SERVER();
    struct Case {
        const char* name;
        std::uint16_t printtype;
        std::string typed;
        std::string jobName;
    };
    const Case cases[] = {
        {"printer only, the temporary file", PRINT_PRINTER, "", "$$sum99.dat"},
        {"file and printer, the same typed name", PRINT_FILE_AND_PRINTER, "weekly.rep", "weekly.rep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnePrinter p;
        ASSERT_TRUE(p.ready);
        Estimate e;
        e.config = NodeType::NetworkNode;
        e.InitializeValues();
        e.RecalculateAtStartUp();
        const std::string typed = c.typed.empty() ? "" : p.server.folder() + "/" + c.typed;
        std::vector<std::string> posted;
        p.server.Pause(true);
        for (std::int32_t definedPUs : {111, 222, 333}) {
            e.fieldlst[48].Value = definedPUs;
            const ReportFileResult written =
                CreateFile(e, REPORT_SUMMARY, c.printtype, typed, "", ReportTime{2024, 3, 9, 14, 5});
            ASSERT_TRUE(written) << written.message;
            posted.push_back(ReadAll(written.path));
            ASSERT_TRUE(p.thread->PMGPrintFile(written.path, c.jobName));
        }
        p.server.Pause(false);
        ASSERT_NE(posted[0], posted[1]);
        ASSERT_NE(posted[1], posted[2]);

        const std::vector<DoneEvent> done = p.events.WaitDone(posted.size());
        ASSERT_EQ(done.size(), posted.size());
        for (const DoneEvent& d : done) EXPECT_TRUE(d.printed);
        const std::vector<std::string> arrived = p.listener.WaitFor(posted.size(), kLimit);
        ASSERT_EQ(arrived.size(), posted.size());
        for (std::size_t i = 0; i < posted.size(); ++i)
            EXPECT_TRUE(arrived[i] == posted[i])
                << "request " << i << " posted with" << DefinedPUsRow(posted[i]) << " arrived with"
                << DefinedPUsRow(arrived[i]);
        EXPECT_TRUE(p.events.errors().empty());
        TempFolder::Instance().RemoveAll();
    }
}

// The default printer is the one the user chose with lpoptions -d, else the server's; with
// none, the thread tells "no printer" from "no print service".
TEST(PrintThread, SettlesTheDefaultPrinterOrWhyThereIsNone) {
    SKIP_WITHOUT_PRINT_SERVER();
    PrintServer server;
    ASSERT_EQ(server.problem(), "");
    CaptureListener listener;
    using State = PrinterStatus::State;
    struct Step {
        const char* name;
        std::function<bool(std::string*)> change;
        State state;
        std::string printer;
        int printers;
    };
    const std::vector<Step> steps = {
        {"no printers at all", [](std::string*) { return true; }, State::NoPrinter, "", 0},
        {"two printers, no default",
         [&](std::string* why) {
             return server.AddQueue("q1", listener.port(), why) &&
                    server.AddQueue("q2", listener.port(), why);
         },
         State::NoPrinter, "", 2},
        {"the server's default", [&](std::string* why) { return server.SetServerDefault("q1", why); },
         State::Ready, "q1", 0},
        {"the user's default wins", [&](std::string* why) { return server.SetUserDefault("q2", why); },
         State::Ready, "q2", 0},
        {"print service stopped", [&](std::string*) { return server.Stop(); }, State::NoService, "", 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::string why;
        ASSERT_TRUE(step.change(&why)) << why;
        Recorder events;
        PrintThread thread(events);
        EXPECT_EQ(thread.Status().state, State::Starting);
        thread.PMGPrintOpen();
        const PrinterStatus s = thread.WaitSettled(kLimit);
        EXPECT_EQ(s.state, step.state) << s.reason;
        EXPECT_EQ(s.printer, step.printer);
        if (step.state == State::NoPrinter) {
            EXPECT_EQ(s.printers, step.printers);
        }
        if (step.state == State::NoService) {
            EXPECT_NE(s.reason.find(server.socketPath()), std::string::npos) << s.reason;
        }
        // Without a printer nothing is taken that could be lost.
        if (step.state != State::Ready) {
            EXPECT_FALSE(thread.PMGPrintFile("/dev/null", "x"));
        }
        thread.PMGClosePrinter();
        ASSERT_EQ(events.settled().size(), 1u);
        EXPECT_EQ(events.settled().front().state, step.state);
    }
}

// A printing thread that cannot be started says so and why, once, and takes no request
// that would be lost. The system refuses the thread: in a child process, as a user that
// may run no more processes.
TEST(PrintThread, ThreadThatCannotStartSaysWhyAndTakesNoRequest) {
    const auto child = [] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0) std::_Exit(3);
        Recorder events;
        PrintThread thread(events);
        thread.PMGPrintOpen();
        const PrinterStatus s = thread.Status();
        const std::vector<PrinterStatus> settled = events.settled();
        const bool told = s.state == PrinterStatus::State::NoThread && !s.reason.empty() &&
                          settled.size() == 1 && settled[0].state == PrinterStatus::State::NoThread &&
                          settled[0].reason == s.reason;
        const bool refused = !thread.PMGPrintFile("/dev/null", "$$sum99.dat") && events.errors().empty();
        thread.PMGClosePrinter();
        std::fprintf(stderr, "state %d, reason \"%s\"\n", static_cast<int>(s.state), s.reason.c_str());
        std::_Exit(told && refused ? 0 : 1);
    };
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "state 4, reason \".+\"");
}

// Sets an environment variable while the object lives.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A print service that cannot be reached is named with what is wrong with it, not with the
// library's "Host is down", which it gives for every connection that failed.
TEST(PrintThread, UnreachableServiceIsNamedWithWhatIsWrong) {
    char folderName[] = "/tmp/kalmir-print-XXXXXX";
    ASSERT_NE(::mkdtemp(folderName), nullptr);
    const std::string dir = folderName;
    const std::string file = WriteFile(dir + "/plain file", "not a socket");
    // A socket that nothing listens on, and a loopback port that refuses connections.
    const int unixFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un ua{};
    ua.sun_family = AF_UNIX;
    const std::string dead = dir + "/dead.sock";
    std::strncpy(ua.sun_path, dead.c_str(), sizeof ua.sun_path - 1);
    ASSERT_EQ(::bind(unixFd, reinterpret_cast<sockaddr*>(&ua), sizeof ua), 0);
    const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in ia{};
    ia.sin_family = AF_INET;
    ia.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof ia;
    ASSERT_EQ(::bind(tcp, reinterpret_cast<sockaddr*>(&ia), sizeof ia), 0);
    ASSERT_EQ(::getsockname(tcp, reinterpret_cast<sockaddr*>(&ia), &len), 0);
    const std::string refusing = "127.0.0.1:" + std::to_string(ntohs(ia.sin_port));

    struct Case {
        std::string server;
        std::string reason;  // the reason, or how it begins when it ends with "..."
    };
    const Case cases[] = {
        {dir + "/missing.sock", "the socket " + dir + "/missing.sock named by CUPS_SERVER does not exist"},
        {file, file + " named by CUPS_SERVER is not a socket"},
        {dead, "no print service is listening on the socket " + dead + " named by CUPS_SERVER"},
        {refusing,
         "no connection could be made to the print service at " + refusing + " named by CUPS_SERVER"},
        // The library's own reason where it has one.
        {"no-such-host.invalid",
         "the print service at no-such-host.invalid:631 named by CUPS_SERVER cannot be reached: ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        const ScopedEnv server("CUPS_SERVER", c.server);
        Recorder events;
        PrintThread thread(events);
        thread.PMGPrintOpen();
        const PrinterStatus s = thread.WaitSettled(kLimit);
        EXPECT_EQ(s.state, PrinterStatus::State::NoService);
        const std::string start = c.reason.substr(0, c.reason.size() - (c.reason.ends_with("...") ? 3 : 0));
        if (start.size() < c.reason.size()) {
            EXPECT_EQ(s.reason.rfind(start, 0), 0u) << s.reason;
            EXPECT_GT(s.reason.size(), start.size()) << s.reason;
            EXPECT_EQ(s.reason.find("Host is down"), std::string::npos) << s.reason;
        } else {
            EXPECT_EQ(s.reason, c.reason);
        }
    }
    ::close(unixFd);
    ::close(tcp);
    std::filesystem::remove_all(dir);
}

// A request posted before the thread found out that there is no printer is refused aloud,
// never dropped.
TEST(PrintThread, RequestPostedBeforeNoPrinterWasFoundIsReported) {
    SKIP_WITHOUT_PRINT_SERVER();
    PrintServer server;
    ASSERT_EQ(server.problem(), "");
    Recorder events;
    PrintThread thread(events);
    thread.PMGPrintOpen();
    const bool taken = thread.PMGPrintFile(server.folder() + "/report", "$$sum99.dat");
    thread.WaitSettled(kLimit);
    thread.PMGClosePrinter();
    if (taken) {
        const std::vector<DoneEvent> done = events.WaitDone(1);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_FALSE(done[0].printed);
        ASSERT_EQ(events.errors().size(), 1u);
        EXPECT_EQ(events.errors()[0].rfind("Printer Error!", 0), 0u);
    } else {
        EXPECT_TRUE(events.errors().empty());
    }
}

// A queue that refuses text (its driver takes raw data only) gets the report as raw data,
// unchanged.
TEST(PrintThread, QueueThatRefusesTextGetsTheReportRaw) {
    SKIP_WITHOUT_PRINT_SERVER();
    PrintServer server;
    ASSERT_EQ(server.problem(), "");
    CaptureListener listener;
    std::string why;
    ASSERT_TRUE(server.AddRawOnlyQueue("raw1", listener.port(), &why)) << why;
    ASSERT_TRUE(server.SetServerDefault("raw1", &why)) << why;
    Recorder events;
    PrintThread thread(events);
    thread.PMGPrintOpen();
    ASSERT_EQ(thread.WaitSettled(kLimit).state, PrinterStatus::State::Ready);
    const std::string bytes = SummaryAndBreakdown();
    ASSERT_TRUE(thread.PMGPrintFile(WriteFile(server.folder() + "/report", bytes), "$$both99.dat"));
    const std::vector<DoneEvent> done = events.WaitDone(1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].printed) << (events.errors().empty() ? "" : events.errors()[0]);
    EXPECT_EQ(listener.WaitFor(1, kLimit), std::vector<std::string>{bytes});
}

TEST(PrintThread, FileThatCannotBeOpenedIsReportedAndTheNextOnePrints) {
    SKIP_WITHOUT_PRINT_SERVER();
    OnePrinter p;
    ASSERT_TRUE(p.ready);
    Recorder& events = p.events;
    PrintThread& thread = *p.thread;
    const std::string missing = p.server.folder() + "/no such report";
    const std::string present = WriteFile(p.server.folder() + "/report", "\rafter\n\f");
    ASSERT_TRUE(thread.PMGPrintFile(missing, "no such report"));
    ASSERT_TRUE(thread.PMGPrintFile(present, "report"));
    const std::vector<DoneEvent> done = events.WaitDone(2);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_FALSE(done[0].printed);
    EXPECT_EQ(done[0].jobId, 0);
    ASSERT_EQ(events.errors().size(), 1u);
    EXPECT_EQ(events.errors()[0], "Unable to Open " + missing + "\n\nNo such file or directory");
    EXPECT_TRUE(done[1].printed);
    EXPECT_EQ(p.listener.WaitFor(1, kLimit), std::vector<std::string>{"\rafter\n\f"});
    const std::vector<test::ServerJob> jobs = p.server.WaitForCompletedJobs(1, kLimit);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "report");
}

// SIGPIPE held back on this thread while the object lives.
struct PipeSignalBlocked {
    sigset_t set{};
    PipeSignalBlocked() {
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
    }
    ~PipeSignalBlocked() {
        // A signal left pending by the writes below is taken here, before unblocking.
        timespec none{0, 0};
        while (sigtimedwait(&set, nullptr, &none) == SIGPIPE) {
        }
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
};

// A report that the printing thread reads from a pipe the test writes, so that the test
// chooses the moment of the job at which the print service stops. Hold SIGPIPE back while
// writing: the printing thread stops reading when the job fails.
class PipedReport {
public:
    explicit PipedReport(const std::string& path) : path_(path) {
        if (::mkfifo(path.c_str(), 0600) != 0) return;
        // The request opens the pipe when it is posted; its writer must be there by then, or
        // the printing thread would read an empty file. A reader of the test's own lets the
        // writer open without waiting.
        keeper_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (keeper_ >= 0) fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    }
    ~PipedReport() {
        Close();
        if (keeper_ >= 0) ::close(keeper_);
    }
    PipedReport(const PipedReport&) = delete;
    PipedReport& operator=(const PipedReport&) = delete;

    bool ok() const { return fd_ >= 0; }
    bool Post(PrintThread& thread, const std::string& jobName) {
        const bool taken = thread.PMGPrintFile(path_, jobName);
        ::close(keeper_);
        keeper_ = -1;
        return taken;
    }
    // Writes `bytes` whole, unless the reader goes away.
    bool Write(std::string_view bytes) {
        while (!bytes.empty()) {
            pollfd w{fd_, POLLOUT, 0};
            if (::poll(&w, 1, 50) <= 0) continue;
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // Writes until the reader goes away, `enough` bytes went, or `stop` says so (at most for
    // kLimit).
    void Feed(std::size_t enough, const std::function<bool()>& stop) {
        const std::string chunk(4096, 'p');
        std::size_t sent = 0;
        const auto until = std::chrono::steady_clock::now() + kLimit;
        while (sent < enough && !stop() && std::chrono::steady_clock::now() < until) {
            pollfd w{fd_, POLLOUT, 0};
            if (::poll(&w, 1, 50) <= 0) continue;
            const ssize_t n = ::write(fd_, chunk.data(), chunk.size());
            if (n < 0) break;
            sent += static_cast<std::size_t>(n);
        }
    }
    // Waits until the printing thread has read all that was written: it reads only once
    // the job is started.
    bool WaitRead(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int unread = 0;
        while (::ioctl(fd_, FIONREAD, &unread) == 0 && unread > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return unread == 0;
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    std::string path_;
    int keeper_ = -1;
    int fd_ = -1;
};

// The print service stopped while the thread is in the middle of the job. It says so, and
// the thread stays usable for the exit.
TEST(PrintThread, ServiceStoppedWhilePrintingIsReported) {
    SKIP_WITHOUT_PRINT_SERVER();
    OnePrinter p;
    ASSERT_TRUE(p.ready);
    Recorder& events = p.events;
    const PipeSignalBlocked blocked;
    PipedReport report(p.server.folder() + "/report-pipe");
    ASSERT_TRUE(report.ok());
    ASSERT_TRUE(report.Post(*p.thread, "$$brk99.dat"));
    ASSERT_TRUE(report.Write("\rfirst line\n"));
    ASSERT_TRUE(report.WaitRead(kLimit));
    ASSERT_TRUE(p.server.Stop());
    report.Feed(64u << 20, [&] { return !events.errors().empty(); });
    report.Close();

    const std::vector<DoneEvent> done = events.WaitDone(1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].printed);
    ASSERT_EQ(events.errors().size(), 1u);
    EXPECT_EQ(events.errors()[0].rfind("Printer Error!\n\nq1: ", 0), 0u) << events.errors()[0];
    p.thread->PMGClosePrinter();
}

// A service that stops answering at any moment of a job fails the job with that reason
// after the wait, never a hang and never "printed". Once the job exists, the reason says that
// the service may still print what it received when it goes on (it takes that as the whole
// document); the next request prints after it all the same.
TEST(PrintThread, ServiceThatStopsAnsweringFailsTheJob) {
    SKIP_WITHOUT_PRINT_SERVER();
    const PipeSignalBlocked blocked;
    enum class When { BeforeTheJob, AtTheEnd, WhileThePiecesGo };
    const std::pair<const char*, When> cases[] = {
        {"before the job is created", When::BeforeTheJob},
        {"when the end of the job goes", When::AtTheEnd},
        {"while the pieces go, more than the connection holds", When::WhileThePiecesGo},
    };
    for (const auto& [name, when] : cases) {
        SCOPED_TRACE(name);
        OnePrinter p(1s);
        ASSERT_TRUE(p.ready);
        Recorder& events = p.events;
        PipedReport report(p.server.folder() + "/report-pipe");
        ASSERT_TRUE(report.ok());
        if (when == When::BeforeTheJob) p.server.Pause(true);
        ASSERT_TRUE(report.Post(*p.thread, "$$sum99.dat"));
        ASSERT_TRUE(report.Write("\rfirst line\n"));
        if (when != When::BeforeTheJob) {
            ASSERT_TRUE(report.WaitRead(kLimit));
            p.server.Pause(true);
        }
        if (when == When::WhileThePiecesGo)
            report.Feed(64u << 20, [&] { return !events.errors().empty(); });
        else
            report.Write("\rlast line\n\f");
        report.Close();
        const std::vector<DoneEvent> first = events.WaitDone(1);
        p.server.Pause(false);
        ASSERT_EQ(first.size(), 1u);
        EXPECT_FALSE(first[0].printed);
        const std::string why = when == When::BeforeTheJob
                                    ? "the print service did not answer in time"
                                    : "the print service did not answer in time; once it answers again it may "
                                      "still print what it received of this job (lpstat -o shows it, cancel "
                                      "removes it)";
        EXPECT_EQ(events.errors(), std::vector<std::string>{"Printer Error!\n\nq1: " + why});

        // The printer takes jobs in the order the service has them.
        const std::string after = WriteFile(p.server.folder() + "/after", "\rafter\n\f");
        ASSERT_TRUE(p.thread->PMGPrintFile(after, "after"));
        const std::vector<DoneEvent> done = events.WaitDone(2);
        ASSERT_EQ(done.size(), 2u);
        EXPECT_TRUE(done[1].printed);
        if (when == When::BeforeTheJob) {
            EXPECT_EQ(p.listener.WaitFor(1, kLimit), std::vector<std::string>{"\rafter\n\f"});
        } else {
            // What the service received of the failed job may come first.
            std::vector<std::string> got = p.listener.WaitFor(1, kLimit);
            if (!got.empty() && got.back() != "\rafter\n\f") got = p.listener.WaitFor(2, kLimit);
            ASSERT_FALSE(got.empty());
            EXPECT_EQ(got.back(), "\rafter\n\f");
        }
    }
}

// At the exit, a service that does not answer holds the end up by one wait, not by one for
// every request: the request it did not answer fails, and those behind it are refused, each
// named.
TEST(PrintThread, ExitWithAServiceThatDoesNotAnswerRefusesTheRestOfTheQueue) {
    SKIP_WITHOUT_PRINT_SERVER();
    OnePrinter p(1s);
    ASSERT_TRUE(p.ready);
    const std::string report = WriteFile(p.server.folder() + "/report", "\rstill\n\f");
    p.server.Pause(true);
    for (const char* job : {"first", "second", "third"}) ASSERT_TRUE(p.thread->PMGPrintFile(report, job));
    p.thread->PMGClosePrinter();
    p.server.Pause(false);

    const std::vector<DoneEvent> done = p.events.WaitDone(3);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0].jobName, "first");
    EXPECT_EQ(done[1].jobName, "second");
    EXPECT_EQ(done[2].jobName, "third");
    for (const DoneEvent& d : done) EXPECT_FALSE(d.printed) << d.jobName;
    EXPECT_EQ(p.events.errors(),
              (std::vector<std::string>{
                  "Printer Error!\n\nq1: the print service did not answer in time",
                  "Printer Error!\n\nq1: second was not printed: the print service did not answer in time",
                  "Printer Error!\n\nq1: third was not printed: the print service did not answer in time",
              }));
}

// A service that takes requests and never answers is asked for the default printer only,
// not then for its list of printers too: after that wait the answer can only be "no print
// service".
TEST(PrintThread, ServiceThatDoesNotAnswerTheLookupIsAskedOnce) {
    CaptureListener silent;
    const std::string server = "127.0.0.1:" + std::to_string(silent.port());
    const ScopedEnv env("CUPS_SERVER", server);
    Recorder events;
    PrintThread thread(events, 1s);
    thread.PMGPrintOpen();
    const PrinterStatus s = thread.WaitSettled(kLimit);
    thread.PMGClosePrinter();
    EXPECT_EQ(s.state, PrinterStatus::State::NoService);
    EXPECT_EQ(s.reason, server + ": the print service did not answer in time");
    // The thread's connections have ended with it; a second one would be there within the wait.
    std::size_t requests = 0;
    for (const std::string& connection : silent.WaitFor(2, 1s))
        for (std::size_t at = connection.find("POST "); at != std::string::npos;
             at = connection.find("POST ", at + 1))
            ++requests;
    EXPECT_EQ(requests, 1u);
}

}  // namespace
}  // namespace kalmir::print
