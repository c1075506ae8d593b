/*
 * Runs the print queue: callers post files to it, and one thread sends each to the default printer
 * as its own job. PMGPrintFile opens the file on the caller's thread and queues it. PMGPrintThread
 * looks up the printer, publishes the outcome through Settle, then takes messages until CLOSE. One
 * mutex guards the queue, the status and the started_ and accepting_ flags, and one condition
 * variable announces changes to both queue and status. PMGPrintOpen must come before the first
 * request, because until then accepting_ is false and requests are turned away.
 */
#include "print_thread.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "file_texts.h"
#include "format.h"
#include "print_service.h"
#include "print_texts.h"

namespace kalmir::print {
namespace {

std::string WithReason(const std::string& text, const std::string& reason) {
    return Format(print_text::kWithReason, text, reason);
}

// The report file for reading, or null with the reason in *error. Not blocking keeps a name
// that is a FIFO from holding up the poster; the reads on the printing thread then wait as
// usual.
std::FILE* OpenForPrinting(const std::string& path, int* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    std::FILE* f = nullptr;
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) f = ::fdopen(fd, "rb");
    // On success the stream owns the descriptor. On failure errno is saved before close, which may
    // change it.
    if (!f) {
        *error = errno;
        ::close(fd);
    }
    return f;
}

}  // namespace

bool ReadPiece(std::FILE* f, std::string& piece) {
    piece.clear();
    int c = 0;
    // The size is tested before getc, so a full piece takes no byte that belongs to the next one.
    // A line of 100 bytes and its line feed gives pieces of 79 and 22 bytes.
    while (piece.size() < kPieceMax && (c = std::getc(f)) != EOF) {
        piece.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    return !piece.empty();
}

PrintThread::PrintThread(PrintEvents& events, std::chrono::milliseconds timeout)
    : events_(events), timeout_(timeout) {}

PrintThread::~PrintThread() {
    PMGClosePrinter();
}

void PrintThread::PMGPrintOpen() {
    {
        std::lock_guard lock(mutex_);
        if (started_) return;
        started_ = true;
        // Set before the thread exists: requests can then queue during the printer look-up, and a
        // thread that finds no printer cannot have its false overwritten here.
        accepting_ = true;
    }
    try {
        thread_ = std::thread([this] { PMGPrintThread(); });
    } catch (const std::system_error& e) {
        {
            std::lock_guard lock(mutex_);
            accepting_ = false;
        }
        PrinterStatus status;
        status.state = PrinterStatus::State::NoThread;
        status.reason = e.what();
        Settle(status);
    }
}

void PrintThread::PMGClosePrinter() {
    {
        std::lock_guard lock(mutex_);
        // Queued under the same lock that clears accepting_, so CLOSE is posted once and no
        // request can land behind it. A second call, such as the destructor's, adds nothing.
        if (accepting_) queue_.push_back({Message::CLOSE, {}, {}, {}, 0});
        accepting_ = false;
    }
    changed_.notify_all();
    // A thread cannot join itself, so a call made on the printing thread returns without waiting.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool PrintThread::PMGPrintFile(const std::string& path, const std::string& jobName) {
    {
        std::lock_guard lock(mutex_);
        if (!accepting_) return false;
    }
    Message m{Message::PRINT_FILE, path, jobName, {}, 0};
    m.file.reset(OpenForPrinting(path, &m.openError));
    {
        std::lock_guard lock(mutex_);
        // Checked again because the lock was released while the file was opened. A request refused
        // here closes its file when m goes out of scope.
        if (!accepting_) return false;
        queue_.push_back(std::move(m));
    }
    // Waiters for the queue and for the status share changed_, so waking only one could wake the
    // wrong one.
    changed_.notify_all();
    return true;
}

PrinterStatus PrintThread::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

PrinterStatus PrintThread::WaitSettled(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // When the limit runs out first, the status returned is still Starting.
    changed_.wait_for(lock, limit, [this] { return status_.state != PrinterStatus::State::Starting; });
    return status_;
}

void PrintThread::Settle(const PrinterStatus& status) {
    {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    changed_.notify_all();
    // Called without the lock, so a handler may call Status(), which takes the same mutex.
    events_.Settled(status);
}

void PrintThread::PMGPrintThread() {
    PrintService service(timeout_);
    const PrinterLookup found = service.FindDefault();
    PrinterStatus status;
    switch (found.result) {
        case PrinterLookup::Result::Found:
            status.state = PrinterStatus::State::Ready;
            status.printer = found.name;
            break;
        case PrinterLookup::Result::NoDefault:
            status.state = PrinterStatus::State::NoPrinter;
            status.printers = found.printers;
            break;
        case PrinterLookup::Result::NoService:
            status.state = PrinterStatus::State::NoService;
            status.reason = found.reason;
            break;
    }
    if (status.state != PrinterStatus::State::Ready) {
        // Without a printer the thread ends at once; nothing posted so far may be lost unseen.
        {
            std::lock_guard lock(mutex_);
            accepting_ = false;
        }
        Settle(status);
        // With accepting_ already false nothing more can be queued, so this one pass reaches every
        // request posted during the look-up.
        RefuseQueued([&status](const Message& m) {
            return status.reason.empty() ? Format(print_text::kNoPrinterForRequest, m.path) : status.reason;
        });
        return;
    }
    Settle(status);

    for (;;) {
        Message m;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !queue_.empty(); });
            m = std::move(queue_.front());
            queue_.pop_front();
        }
        if (m.kind == Message::CLOSE) break;
        const bool unanswered = PrintFile(service, m);
        // While requests are still accepted, a time-out fails only its own request and the next
        // one tries the service again.
        if (unanswered && Closing()) {
            // The program is ending and the service does not answer: the rest would each wait
            // for it again.
            RefuseQueued([&service](const Message& q) {
                return Format(print_text::kOnPrinter, service.printerName(),
                              Format(print_text::kNotPrintedAfterTimeOut, q.jobName));
            });
            break;
        }
    }
}

bool PrintThread::Closing() const {
    std::lock_guard lock(mutex_);
    return !accepting_;
}

void PrintThread::RefuseQueued(const std::function<std::string(const Message&)>& why) {
    std::deque<Message> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(queue_);
    }
    for (const Message& m : left) {
        // A CLOSE taken along needs no report: both callers end the thread right after this.
        if (m.kind != Message::PRINT_FILE) continue;
        events_.Error(WithReason(std::string(print_text::kPrinterError), why(m)));
        events_.Done(m.jobName, 0, false);
    }
}

bool PrintThread::PrintFile(PrintService& service, Message& m) {
    std::FILE* f = m.file.get();
    if (!f) {
        events_.Error(WithReason(Format(print_text::kUnableToOpen, m.path), std::strerror(m.openError)));
        events_.Done(m.jobName, 0, false);
        return false;
    }
    std::string reason;
    bool failed = !service.StartDoc(m.jobName, &reason);  // PMGStartPrinting
    if (!failed) failed = !service.RawData({}, &reason);  // PMGSendBlank
    if (!failed) {
        std::string piece;
        while (ReadPiece(f, piece)) {
            if (!service.RawData(piece, &reason)) {  // PMGSendTextToPrinter
                failed = true;
                break;
            }
        }
        // ReadPiece returns false for the end of the file and for a read error alike; ferror tells
        // them apart.
        if (!failed && std::ferror(f)) {
            failed = true;
            reason = Format(file_text::kReadError, m.path, std::strerror(errno));
        }
    }
    m.file.reset();
    // PMGEndPrinting, after an error too; the first reason is the one the user is told.
    if (service.jobId() > 0) {
        std::string endReason;
        if (!service.EndDoc(&endReason) && !failed) {
            failed = true;
            reason = endReason;
        }
    }
    // Read before AbortDoc, so Done reports the job's number whatever withdrawing does to it.
    const int job = service.jobId();
    if (failed) {
        service.AbortDoc();
        events_.Error(WithReason(std::string(print_text::kPrinterError), reason));
    }
    events_.Done(m.jobName, job, !failed);
    // The time-out need not be the first failure: a read error followed by an EndDoc that times
    // out also gives true.
    return failed && service.timedOut();
}

}  // namespace kalmir::print
