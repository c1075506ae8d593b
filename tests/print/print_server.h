#pragma once
// A real print service for the printing tests: a cupsd of the test's own in a temporary
// folder (its configuration, spool, state and logs all there, listening only on a Unix
// socket there), and a loopback listener that plays the printer: a queue whose device is
// socket://127.0.0.1:PORT sends each job to it as one connection.
//
// The server needs root (it runs its backends as the user lp). The constructor points this
// process at the server (CUPS_SERVER, CUPS_SERVERROOT, HOME; LPDEST and PRINTER unset), so
// that threads started afterwards print there and nothing reaches the machine's own
// printers.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kalmir::test {

// What keeps the print service from running here, or empty when it can run.
std::string PrintServerUnavailable();

// Accepts connections on 127.0.0.1 (a free port) and keeps what each one carried.
class CaptureListener {
public:
    CaptureListener();
    ~CaptureListener();
    CaptureListener(const CaptureListener&) = delete;
    CaptureListener& operator=(const CaptureListener&) = delete;

    int port() const { return port_; }
    // The bytes of the first `count` connections that ended, in the order they began;
    // fewer when they have not all ended within `limit`.
    std::vector<std::string> WaitFor(std::size_t count, std::chrono::milliseconds limit);

private:
    void Run();

    int listenFd_ = -1;
    int port_ = 0;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> received_;
    std::thread thread_;
};

struct ServerJob {
    int id = 0;
    std::string title;
    std::string printer;
    bool completed = false;
};

class PrintServer {
public:
    PrintServer();   // starts the server; see problem()
    ~PrintServer();  // stops it and removes its folder
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    // Empty when the server runs, else what went wrong.
    const std::string& problem() const { return problem_; }
    const std::string& folder() const { return folder_; }
    const std::string& socketPath() const { return socket_; }

    // A raw queue `name` whose device is the listener on `port`; false with the output of
    // lpadmin in *why.
    bool AddQueue(const std::string& name, int port, std::string* why = nullptr);
    // The same with a driver that takes raw print data only: the queue refuses text.
    bool AddRawOnlyQueue(const std::string& name, int port, std::string* why = nullptr);
    // The server's default destination (lpadmin -d).
    bool SetServerDefault(const std::string& name, std::string* why = nullptr);
    // The user's default destination (lpoptions -d), which wins over the server's.
    bool SetUserDefault(const std::string& name, std::string* why = nullptr);

    // Every job the server knows, oldest first.
    std::vector<ServerJob> Jobs();
    // Waits until the server holds `count` jobs and all of them are completed.
    std::vector<ServerJob> WaitForCompletedJobs(std::size_t count, std::chrono::milliseconds limit);

    // Stops the server by its pid, as a stopped service; true when it ended.
    bool Stop();
    // Holds the server still (SIGSTOP) or lets it go on (SIGCONT): a service that stops
    // answering.
    void Pause(bool paused);

private:
    bool Run(const std::vector<std::string>& args, std::string* why);

    std::string problem_;
    std::string folder_;
    std::string socket_;
    pid_t pid_ = -1;
};

}  // namespace kalmir::test
