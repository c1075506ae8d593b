#pragma once
// The system's print service as the printing thread sees it: the user's default printer and
// one job at a time on it. The default is the one `lpstat -d` shows (lpoptions, LPDEST and
// PRINTER, then the server's default; CUPS_SERVER chooses the server). Every call talks to
// the service with a bounded wait, so a service that stops answering gives an error instead
// of a hang. Use one object from one thread only.

#include <chrono>
#include <string>
#include <string_view>

typedef struct _http_s http_t;
typedef struct cups_dest_s cups_dest_t;
typedef struct _cups_dinfo_s cups_dinfo_t;

namespace kalmir::print {

struct PrinterLookup {
    enum class Result {
        Found,      // `name` is the default printer
        NoDefault,  // the service answered: `printers` destinations, none of them the default
        NoService,  // the service cannot be reached; `reason` says why
    };
    Result result = Result::NoService;
    std::string name;
    std::string reason;
    int printers = 0;
};

class PrintService {
public:
    explicit PrintService(std::chrono::milliseconds timeout);
    ~PrintService();
    PrintService(const PrintService&) = delete;
    PrintService& operator=(const PrintService&) = delete;

    // Finds the default printer; every job goes to the printer found here.
    PrinterLookup FindDefault();
    const std::string& printerName() const { return printer_; }

    // One job on the default printer. Each returns false with the reason in `reason`, also
    // when the service did not answer in time or the connection failed.
    // StartDoc creates the job named `jobName` and opens its one document: text when the printer
    // takes text, else raw bytes. RawData sends bytes unchanged; no bytes send nothing, because an
    // empty write would end the document on the service's side. EndDoc ends the document and
    // succeeds only once the service has confirmed that.
    bool StartDoc(const std::string& jobName, std::string* reason);
    bool RawData(std::string_view bytes, std::string* reason);
    bool EndDoc(std::string* reason);
    // Withdraws the job started last, if it was created, so that a job that failed part way
    // is not left open or printed half.
    void AbortDoc();
    // The service's number of the job started last; 0 before a job was created.
    int jobId() const { return job_; }
    // The service did not answer in time during the look-up or the job started last.
    bool timedOut() const { return timedOut_; }

private:
    http_t* Connect(std::string* reason, std::chrono::milliseconds wait);
    // The connection cannot be trusted any more: a wait ran out or it failed.
    bool Lost(http_t* http) const;
    std::string Reason(http_t* http) const;
    void Release();

    std::chrono::milliseconds timeout_;
    cups_dest_t* dest_ = nullptr;
    std::string printer_;
    http_t* http_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
    int job_ = 0;
    bool documentOpen_ = false;
    bool timedOut_ = false;
};

}  // namespace kalmir::print
