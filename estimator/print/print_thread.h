#pragma once
// The printing thread: started once at start-up, ended at exit, with a queue of its own.
// The user-interface thread hands it work only by posting requests (print a file; end),
// which it handles strictly in posting order, one at a time, so the user-interface thread
// never waits on printing. Each file goes to the default printer unchanged, as one job: the
// job is started, an empty first send, the file in pieces of at most 79 bytes (each ending
// at a line feed or at the 79th byte), and the job ended, after an error too.
//
// A request prints the report file as it was when the request was posted: the file is opened
// then, on the poster's thread, and the printing thread reads that open file. A report of the
// same name written again meanwhile replaces the name (the writer renames a new file over
// it), not the contents a waiting request holds.
//
// When it starts, the thread looks for the default printer and settles what the Report Type
// dialog may offer; whoever opens the dialog waits for that (Status() leaves Starting).

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kalmir::print {

class PrintService;

// How long the printing thread waits for an answer of the print service, each time.
constexpr std::chrono::milliseconds kServiceWait = std::chrono::seconds(10);

// The longest piece of a file sent to the printer at once.
constexpr std::size_t kPieceMax = 79;

// The next piece of `f`: up to and including the next line feed, at most kPieceMax bytes.
// False at the end of the file (or on a read error, which ferror tells).
bool ReadPiece(std::FILE* f, std::string& piece);

struct PrinterStatus {
    enum class State {
        Starting,   // the thread has not settled yet
        Ready,      // `printer` takes the print requests
        NoPrinter,  // the service has no default printer (`printers` destinations without one)
        NoService,  // the print service cannot be reached (`reason`)
        NoThread,   // the printing thread could not be started (`reason`)
    };
    State state = State::Starting;
    std::string printer;
    std::string reason;
    int printers = 0;
};

// What the printing thread tells about its work. Called on the printing thread (or, when
// the thread could not be started, on the caller's); an implementation hands it on to its
// own thread and must not block.
class PrintEvents {
public:
    virtual ~PrintEvents() = default;
    // The thread has settled what it can offer (once).
    virtual void Settled(const PrinterStatus& status) = 0;
    // A request failed; `text` is the message for the user, naming the file or the printer
    // and the reason.
    virtual void Error(const std::string& text) = 0;
    // A request is finished: `printed` when the whole file went to the printer as job
    // `jobId` (0 when no job was created).
    virtual void Done(const std::string& jobName, int jobId, bool printed) = 0;
};

class PrintThread {
public:
    // `timeout` bounds every wait on the print service.
    explicit PrintThread(PrintEvents& events, std::chrono::milliseconds timeout = kServiceWait);
    ~PrintThread();  // PMGClosePrinter
    PrintThread(const PrintThread&) = delete;
    PrintThread& operator=(const PrintThread&) = delete;

    // Starts the thread (once).
    void PMGPrintOpen();
    // Posts the end: requests posted before it are still printed; then waits for the thread.
    // When a request fails because the print service did not answer in time and the end is
    // posted, the requests still queued are refused instead (each reported), so that the end
    // waits for the service about once, not once for every request.
    void PMGClosePrinter();
    // Opens `path` and posts a request to print it as the job `jobName`. False, with nothing
    // posted, when no thread is there to take it (it could not start, found no printer or has
    // ended). A file that cannot be opened is still posted: the printing thread reports it
    // in its turn, with the reason. Opening never blocks, whatever `path` names.
    bool PMGPrintFile(const std::string& path, const std::string& jobName);

    PrinterStatus Status() const;
    // Waits until the thread has settled (for callers without an event loop of their own).
    PrinterStatus WaitSettled(std::chrono::milliseconds limit) const;

private:
    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    struct Message {
        enum Kind { PRINT_FILE = 11, CLOSE = 3 } kind = CLOSE;
        std::string path;
        std::string jobName;
        std::unique_ptr<std::FILE, CloseFile> file;  // opened when posted
        int openError = 0;                           // errno when it could not be opened
    };

    void PMGPrintThread();
    void Settle(const PrinterStatus& status);
    // True when the request failed because the print service did not answer in time.
    bool PrintFile(PrintService& service, Message& m);
    // Reports every request still queued as not printed, each with `why` it was refused.
    void RefuseQueued(const std::function<std::string(const Message&)>& why);
    bool Closing() const;

    PrintEvents& events_;
    std::chrono::milliseconds timeout_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Message> queue_;
    PrinterStatus status_;
    bool started_ = false;
    bool accepting_ = false;  // requests are taken
    std::thread thread_;
};

}  // namespace kalmir::print
