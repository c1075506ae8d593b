/*
 * Runs a private cupsd under a temporary folder and records the bytes its queues send to a
 * loopback TCP port. The PrintServer constructor checks the machine, lays out the folder,
 * redirects this process's CUPS settings, starts the daemon and returns once its socket accepts
 * connections or problem_ says why not. Queues are then added with the port of a CaptureListener,
 * so a printed job travels from the client through the daemon to the listener's thread, where
 * WaitFor picks it up. Jobs gives the daemon's own view of the same job. The child's pid is the
 * state that Pause, Stop and the destructor share.
 */
#include "print_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "run_process.h"

extern char** environ;

namespace kalmir::test {
namespace {

namespace fs = std::filesystem;

// Full paths, because posix_spawn does not search PATH and the access check must look at the same
// file that is run later.
constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kLpoptions = "/usr/bin/lpoptions";
constexpr auto kStartLimit = std::chrono::seconds(10);

// The flush comes before the result is read, so an error in writing buffered text counts too. A
// failed open leaves the stream failed, which also ends in false.
bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

// Connecting proves more than finding the socket file, which exists from bind on, before the
// server listens.
bool CanConnect(const std::string& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address was zeroed and the last byte is never copied over, so the path stays terminated.
    // A path such as /tmp/kalmir-print-XXXXXX/cups.sock has 34 characters and fits.
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::string PrintServerUnavailable() {
    if (::geteuid() != 0)
        return "the print service of the tests runs only as root (it runs its backends as lp)";
    for (const char* tool : {kCupsd, kLpadmin, kLpoptions})
        if (::access(tool, X_OK) != 0)
            return std::string(tool) + " is missing (scripts/install-deps installs it)";
    // The PrintServer constructor uses the result of the same lookup without a null check and
    // relies on this test having passed.
    if (!::getpwnam("lp")) return "there is no user lp for the print service's backends";
    return {};
}

// ---------------------------------------------------------------------------------------

CaptureListener::CaptureListener() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one it chose.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 8) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    // Set before the thread starts, so port() needs no lock. If any step above failed, the port
    // stays 0 and no thread runs.
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
}

CaptureListener::~CaptureListener() {
    {
        // The lock must be released before the join, since Run takes the same mutex to read stop_
        // and could otherwise never finish.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    if (thread_.joinable()) thread_.join();
    // Closed only after the join, because the thread polls this descriptor until it ends.
    if (listenFd_ >= 0) ::close(listenFd_);
}

// One connection at a time, as a printer takes one job at a time. Every wait is short, so
// the listener notices when it is to stop.
void CaptureListener::Run() {
    auto stopping = [this] {
        std::lock_guard lock(mutex_);
        return stop_;
    };
    while (!stopping()) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::string data;
        while (!stopping()) {
            pollfd q{fd, POLLIN, 0};
            // Waiting here first keeps read from blocking on a silent peer, so a stop is noticed
            // after about 100 ms at the latest.
            if (::poll(&q, 1, 100) <= 0) continue;
            char buffer[65536];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            // Both end of stream and a read error end the connection; what arrived until then is
            // kept. A connection that carried nothing adds an empty string and counts for WaitFor.
            if (got <= 0) break;
            data.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(fd);
        {
            std::lock_guard lock(mutex_);
            received_.push_back(std::move(data));
        }
        changed_.notify_all();
    }
}

std::vector<std::string> CaptureListener::WaitFor(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return received_.size() >= count; });
    // Returns copies and leaves received_ whole, so a later call starts again from the first
    // connection. With count 3 and only two received at the limit, the minimum is 2 and both are
    // returned.
    return {received_.begin(),
            received_.begin() + static_cast<std::ptrdiff_t>(std::min(count, received_.size()))};
}

// ---------------------------------------------------------------------------------------

PrintServer::PrintServer() {
    problem_ = PrintServerUnavailable();
    if (!problem_.empty()) return;
    // An array rather than a pointer to a literal, because mkdtemp writes the final name into it.
    char tmpl[] = "/tmp/kalmir-print-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        problem_ = std::string("mkdtemp: ") + std::strerror(errno);
        return;
    }
    folder_ = tmpl;
    socket_ = folder_ + "/cups.sock";
    const passwd* lp = ::getpwnam("lp");
    // The server's backends run as lp, so these directories are given to that user. mkdtemp made
    // the parent accessible to its owner alone; the chmod after the loop lets lp pass through it.
    for (const char* sub : {"etc", "spool", "cache", "state", "tmp", "log", "home"}) {
        const std::string dir = folder_ + "/" + sub;
        ::mkdir(dir.c_str(), 0755);
        if (::chown(dir.c_str(), lp->pw_uid, lp->pw_gid) != 0) {
        }
    }
    ::chmod(folder_.c_str(), 0755);

    // The open policy lets lpadmin change queues without a password, and abort-job ends a job
    // whose backend fails instead of leaving it to hold up the queue.
    const std::string conf = folder_ + "/etc/cupsd.conf";
    const std::string files = folder_ + "/etc/cups-files.conf";
    // Everything allowed to the local clients; the only way in is the socket in the folder.
    const bool written =
        WriteFile(conf, "Listen " + socket_ +
                            "\n"
                            "LogLevel warn\n"
                            "WebInterface No\n"
                            "Browsing No\n"
                            "DefaultAuthType None\n"
                            "ErrorPolicy abort-job\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                            "  </Limit>\n</Policy>\n") &&
        WriteFile(files,
                  "User lp\nGroup lp\n"
                  "ServerRoot " +
                      folder_ + "/etc\nCacheDir " + folder_ + "/cache\nRequestRoot " + folder_ +
                      "/spool\nTempDir " + folder_ + "/tmp\nStateDir " + folder_ + "/state\nPrintcap " +
                      folder_ + "/state/printcap\nErrorLog " + folder_ + "/log/error_log\nAccessLog " +
                      folder_ + "/log/access_log\nPageLog " + folder_ + "/log/page_log\n");
    if (!written) {
        problem_ = "cannot write the configuration in " + folder_;
        return;
    }

    // The whole process prints here from now on.
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    ::setenv("CUPS_SERVERROOT", (folder_ + "/etc").c_str(), 1);
    ::setenv("HOME", (folder_ + "/home").c_str(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    // CUPS keeps this setting per thread, so it covers the calling thread, while later threads
    // take theirs from CUPS_SERVER.
    cupsSetServer(socket_.c_str());

    // A dry run first, so that a configuration error arrives as text in problem_ rather than as a
    // daemon that merely exits.
    const ProcessResult checked = RunProcess(kCupsd, {"-t", "-c", conf, "-s", files});
    if (checked.status != 0) {
        problem_ = "cupsd -t refuses the configuration: " + checked.out + checked.err;
        return;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string out = folder_ + "/log/cupsd.out";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions run in the order added: standard output must already be the log file when
    // standard error is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The -f keeps cupsd in the foreground, so pid_ is the server itself and can be signalled and
    // waited for. argv points into these strings, which must stay unchanged until the spawn.
    std::vector<std::string> args = {kCupsd, "-f", "-c", conf, "-s", files};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid_, kCupsd, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, hence strerror(spawned) and not errno.
    if (spawned != 0) {
        pid_ = -1;
        problem_ = std::string("cannot start cupsd: ") + std::strerror(spawned);
        return;
    }
    const auto until = std::chrono::steady_clock::now() + kStartLimit;
    while (!CanConnect(socket_)) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child has been reaped and its pid may be reused, so Stop must not signal it.
            pid_ = -1;
            problem_ = "cupsd ended at once; see " + out;
            return;
        }
        // Here pid_ stays set: the child still runs, and the destructor stops it.
        if (std::chrono::steady_clock::now() > until) {
            problem_ = "cupsd did not open " + socket_;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

PrintServer::~PrintServer() {
    // A process held by SIGSTOP does not act on SIGTERM until it continues, so without this the
    // waitpid in Stop would block for good.
    Pause(false);
    Stop();
    if (!folder_.empty()) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

// The first element is the program and the rest its arguments, so args must not be empty. *why is
// written only on failure.
bool PrintServer::Run(const std::vector<std::string>& args, std::string* why) {
    const std::string& tool = args.front();
    const ProcessResult r = RunProcess(tool, {args.begin() + 1, args.end()});
    if (r.status == 0) return true;
    if (why) *why = tool + ": " + r.out + r.err;
    return false;
}

bool PrintServer::AddQueue(const std::string& name, int port, std::string* why) {
    const std::string uri = "socket://127.0.0.1:" + std::to_string(port) + "/?snmp=false";
    // The -E has to follow -p: there it enables the queue and makes it accept jobs, while before
    // it would ask for encryption.
    return Run({kLpadmin, "-p", name, "-E", "-v", uri}, why);
}

bool PrintServer::AddRawOnlyQueue(const std::string& name, int port, std::string* why) {
    // The smallest driver description the server takes; its one filter line says the
    // printer takes raw data and nothing the server could convert to it.
    const std::string ppd = folder_ + "/" + name + ".ppd";
    // Page sizes are in points of 1/72 inch: 595 by 842 is about 210 by 297 mm, which is A4.
    const bool written = WriteFile(ppd,
                                   "*PPD-Adobe: \"4.3\"\n"
                                   "*FormatVersion: \"4.3\"\n"
                                   "*FileVersion: \"1.0\"\n"
                                   "*LanguageVersion: English\n"
                                   "*LanguageEncoding: ISOLatin1\n"
                                   "*PCFileName: \"RAWONLY.PPD\"\n"
                                   "*Manufacturer: \"Test\"\n"
                                   "*Product: \"(Test)\"\n"
                                   "*ModelName: \"Raw only\"\n"
                                   "*ShortNickName: \"Raw only\"\n"
                                   "*NickName: \"Raw only\"\n"
                                   "*PSVersion: \"(3010.000) 0\"\n"
                                   "*LanguageLevel: \"3\"\n"
                                   "*ColorDevice: False\n"
                                   "*DefaultColorSpace: Gray\n"
                                   "*FileSystem: False\n"
                                   "*Throughput: \"1\"\n"
                                   "*cupsFilter2: \"application/vnd.cups-raw application/vnd.cups-raw 0 -\"\n"
                                   "*OpenUI *PageSize: PickOne\n"
                                   "*DefaultPageSize: A4\n"
                                   "*PageSize A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                                   "*CloseUI: *PageSize\n"
                                   "*DefaultImageableArea: A4\n"
                                   "*ImageableArea A4: \"0 0 595 842\"\n"
                                   "*DefaultPaperDimension: A4\n"
                                   "*PaperDimension A4: \"595 842\"\n");
    if (!written) {
        if (why) *why = "cannot write " + ppd;
        return false;
    }
    const std::string uri = "socket://127.0.0.1:" + std::to_string(port) + "/?snmp=false";
    return Run({kLpadmin, "-p", name, "-E", "-v", uri, "-P", ppd}, why);
}

bool PrintServer::SetServerDefault(const std::string& name, std::string* why) {
    return Run({kLpadmin, "-d", name}, why);
}

// CUPS_SERVERROOT and HOME both point into the folder by now, so the saved default does not touch
// the machine's own settings.
bool PrintServer::SetUserDefault(const std::string& name, std::string* why) {
    return Run({kLpoptions, "-d", name}, why);
}

std::vector<ServerJob> PrintServer::Jobs() {
    std::vector<ServerJob> out;
    http_t* http =
        httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    // An unreachable server gives the same empty list as a server without jobs.
    if (!http) return out;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    // The strings are copied before cupsFreeJobs releases them. Cancelled and aborted jobs are in
    // the list too, with completed false.
    for (int i = 0; i < count; ++i)
        out.push_back({jobs[i].id, jobs[i].title ? jobs[i].title : "", jobs[i].dest ? jobs[i].dest : "",
                       jobs[i].state == IPP_JSTATE_COMPLETED});
    cupsFreeJobs(count, jobs);
    httpClose(http);
    std::sort(out.begin(), out.end(), [](const ServerJob& a, const ServerJob& b) { return a.id < b.id; });
    return out;
}

std::vector<ServerJob> PrintServer::WaitForCompletedJobs(std::size_t count, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<ServerJob> jobs = Jobs();
        // Jobs beyond count must be completed as well: with count 2 and three jobs, one of them
        // aborted, this waits out the limit and returns all three. Callers therefore have to check
        // the result.
        const bool done = jobs.size() >= count && std::all_of(jobs.begin(), jobs.end(),
                                                              [](const ServerJob& j) { return j.completed; });
        if (done || std::chrono::steady_clock::now() > until) return jobs;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool PrintServer::Stop() {
    if (pid_ <= 0) return false;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Waits without a limit and reaps the child. True means it has ended, whatever its exit
    // status; a second call returns false.
    const bool ended = ::waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return ended;
}

void PrintServer::Pause(bool paused) {
    if (pid_ > 0) ::kill(pid_, paused ? SIGSTOP : SIGCONT);
}

}  // namespace kalmir::test
