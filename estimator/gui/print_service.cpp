#include "print_service.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "format.h"
#include "print_texts.h"

namespace kalmir::print {
namespace {

constexpr const char* kCupsLibrary = "libcups.so.2";

// The print service's client library, loaded by the first look-up (on the printing thread)
// instead of with the program: most runs never print, and the library comes with its own
// (encryption, Kerberos, service discovery), whose loading was a large part of the time to
// the first window.
struct CupsLibrary {
    std::string problem;  // why it cannot be used; empty when it can
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
    decltype(&::httpError) httpError = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo = nullptr;
    decltype(&::cupsCreateDestJob) cupsCreateDestJob = nullptr;
    decltype(&::cupsCheckDestSupported) cupsCheckDestSupported = nullptr;
    decltype(&::cupsStartDestDocument) cupsStartDestDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::cupsFinishDestDocument) cupsFinishDestDocument = nullptr;
    decltype(&::httpGetState) httpGetState = nullptr;
    decltype(&::cupsCancelDestJob) cupsCancelDestJob = nullptr;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo = nullptr;
};

const CupsLibrary& Cups() {
    static const CupsLibrary library = [] {
        CupsLibrary lib;
        void* handle = ::dlopen(kCupsLibrary, RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* error = ::dlerror();
            lib.problem = Format(print_text::kNoServiceLibrary, error ? error : kCupsLibrary);
            return lib;
        }
        auto Resolve = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
            if (!function && lib.problem.empty()) lib.problem = Format(print_text::kNoServiceLibrary, name);
        };
        Resolve(lib.cupsServer, "cupsServer");
        Resolve(lib.ippPort, "ippPort");
        Resolve(lib.cupsEncryption, "cupsEncryption");
        Resolve(lib.httpConnect2, "httpConnect2");
        Resolve(lib.httpSetTimeout, "httpSetTimeout");
        Resolve(lib.httpError, "httpError");
        Resolve(lib.cupsLastErrorString, "cupsLastErrorString");
        Resolve(lib.cupsLastError, "cupsLastError");
        Resolve(lib.cupsGetNamedDest, "cupsGetNamedDest");
        Resolve(lib.cupsFreeDests, "cupsFreeDests");
        Resolve(lib.httpClose, "httpClose");
        Resolve(lib.cupsGetDests2, "cupsGetDests2");
        Resolve(lib.cupsCopyDestInfo, "cupsCopyDestInfo");
        Resolve(lib.cupsCreateDestJob, "cupsCreateDestJob");
        Resolve(lib.cupsCheckDestSupported, "cupsCheckDestSupported");
        Resolve(lib.cupsStartDestDocument, "cupsStartDestDocument");
        Resolve(lib.cupsWriteRequestData, "cupsWriteRequestData");
        Resolve(lib.cupsFinishDestDocument, "cupsFinishDestDocument");
        Resolve(lib.httpGetState, "httpGetState");
        Resolve(lib.cupsCancelDestJob, "cupsCancelDestJob");
        Resolve(lib.cupsFreeDestInfo, "cupsFreeDestInfo");
        return lib;
    }();
    return library;
}

}  // namespace
namespace {

constexpr const char* kDocumentFormat = "document-format";
constexpr std::chrono::milliseconds kCancelWaitAfterTimeOut{250};

bool Succeeded(ipp_status_t status) {
    return status < IPP_STATUS_REDIRECTION_OTHER_SITE;
}

// Why no connection could be made to the service at `server` (a socket when it begins with
// "/"). The library says "Host is down" for every connection that failed, so a socket is
// looked at here; for a server, the library's reason is kept where it has a better one.
std::string Unreachable(const std::string& server, int port) {
    namespace pt = print_text;
    const char* env = std::getenv("CUPS_SERVER");
    const std::string_view named = env && *env ? pt::kNamedByCupsServer : std::string_view{};
    const char* last = Cups().cupsLastErrorString();
    const std::string library =
        last && *last && std::string_view(last) != std::strerror(EHOSTDOWN) ? last : std::string();
    if (server.empty() || server[0] != '/') {
        if (library.empty()) return Format(pt::kNoConnection, server, port, named);
        return Format(pt::kServerUnreachable, server, port, named, library);
    }
    struct stat st {};
    if (::stat(server.c_str(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT) return Format(pt::kSocketMissing, server, named);
        return Format(pt::kSocketUnreachable, server, named, std::strerror(error));
    }
    if (!S_ISSOCK(st.st_mode)) return Format(pt::kNotASocket, server, named);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (server.size() >= sizeof address.sun_path)
        return Format(pt::kSocketUnreachable, server, named, std::strerror(ENAMETOOLONG));
    std::memcpy(address.sun_path, server.data(), server.size());
    int error = 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = errno;
    } else {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) error = errno;
        ::close(fd);
    }
    if (error == ECONNREFUSED) return Format(pt::kNoListener, server, named);
    // Unreachable for another reason, which the system tells; or reachable by now.
    const bool failed = error != 0 && error != EAGAIN && error != EINPROGRESS;
    return Format(pt::kSocketUnreachable, server, named,
                  failed            ? std::string(std::strerror(error))
                  : library.empty() ? std::string(pt::kServiceGaveNoReason)
                                    : library);
}

// The print service as the user is told of it: its socket, or its server and port.
std::string ServiceName() {
    const std::string server = Cups().cupsServer();
    if (!server.empty() && server[0] == '/') return server;
    return server + ":" + std::to_string(Cups().ippPort());
}

// A wait on the service that ran out: give up instead of waiting again.
int GiveUp(http_t* /*http*/, void* user) {
    *static_cast<bool*>(user) = true;
    return 0;
}

}  // namespace

PrintService::PrintService(std::chrono::milliseconds timeout) : timeout_(timeout) {}

PrintService::~PrintService() {
    Release();
    if (dest_) Cups().cupsFreeDests(1, dest_);
}

// One connection to the print service that CUPS_SERVER (or the client configuration) names;
// every wait on it gives up after `wait`.
http_t* PrintService::Connect(std::string* reason, std::chrono::milliseconds wait) {
    http_t* http = Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC,
                                       Cups().cupsEncryption(), 1, static_cast<int>(wait.count()), nullptr);
    if (!http) {
        if (reason) *reason = Unreachable(Cups().cupsServer(), Cups().ippPort());
        return nullptr;
    }
    Cups().httpSetTimeout(http, static_cast<double>(wait.count()) / 1000.0, GiveUp, &timedOut_);
    return http;
}

// The library returns its last status after a wait that ran out, the success of the call
// before; only the connection tells.
bool PrintService::Lost(http_t* http) const {
    return timedOut_ || (http && Cups().httpError(http) != 0);
}

// Why the last call on `http` failed, in the service's own words where it gave them.
std::string PrintService::Reason(http_t* http) const {
    // Once a job exists, a service that goes on again takes what it received as the whole
    // document and may print it, and the cancel may not have reached it.
    if (timedOut_)
        return std::string(job_ > 0 ? print_text::kServiceTimedOutWithJob : print_text::kServiceTimedOut);
    const ipp_status_t status = Cups().cupsLastError();
    const char* message = Cups().cupsLastErrorString();
    if (http && Cups().httpError(http) != 0) return std::strerror(Cups().httpError(http));
    if (!Succeeded(status) && message && *message) return message;
    return std::string(print_text::kServiceGaveNoReason);
}

PrinterLookup PrintService::FindDefault() {
    PrinterLookup found;
    job_ = 0;  // a look-up belongs to no job
    timedOut_ = false;
    if (!Cups().problem.empty()) {
        found.reason = Cups().problem;
        return found;
    }
    http_t* http = Connect(&found.reason, timeout_);
    if (!http) return found;
    dest_ = Cups().cupsGetNamedDest(http, nullptr, nullptr);
    if (dest_ && Lost(http)) {
        Cups().cupsFreeDests(1, dest_);
        dest_ = nullptr;
    }
    if (dest_) {
        printer_ = dest_->name;
        if (dest_->instance) printer_ += std::string("/") + dest_->instance;
        found.result = PrinterLookup::Result::Found;
        found.name = printer_;
        Cups().httpClose(http);
        return found;
    }
    // No default: either the service has no printer to offer, or it did not answer at all.
    // Only the list of its destinations tells which; a service that let the look-up run out
    // of time is not asked again.
    cups_dest_t* dests = nullptr;
    const int count = Lost(http) ? 0 : Cups().cupsGetDests2(http, &dests);
    const ipp_status_t status = Cups().cupsLastError();
    const bool answered =
        !Lost(http) && (count > 0 || Succeeded(status) || status == IPP_STATUS_ERROR_NOT_FOUND);
    if (answered) {
        found.result = PrinterLookup::Result::NoDefault;
        found.printers = count;
    } else {
        found.reason = Format(print_text::kOnPrinter, ServiceName(), Reason(http));
    }
    Cups().cupsFreeDests(count, dests);
    Cups().httpClose(http);
    return found;
}

bool PrintService::StartDoc(const std::string& jobName, std::string* reason) {
    Release();
    job_ = 0;
    timedOut_ = false;
    auto fail = [&](http_t* http) {
        if (reason) *reason = Format(print_text::kOnPrinter, printer_, Reason(http));
        return false;
    };
    if (!dest_) {
        if (reason) *reason = Format(print_text::kOnPrinter, ServiceName(), print_text::kServiceGaveNoReason);
        return false;
    }
    std::string why;
    http_ = Connect(&why, timeout_);
    if (!http_) {
        if (reason) *reason = why;
        return false;
    }
    info_ = Cups().cupsCopyDestInfo(http_, dest_);
    if (!info_ || Lost(http_)) return fail(http_);
    int job = 0;
    const ipp_status_t created =
        Cups().cupsCreateDestJob(http_, dest_, info_, &job, jobName.c_str(), 0, nullptr);
    if (job > 0) job_ = job;  // withdrawn by AbortDoc when the rest fails
    if (!Succeeded(created) || job <= 0 || Lost(http_)) return fail(http_);
    // A printer with a driver renders text (form feeds become page breaks); one without
    // takes the bytes as they are.
    const char* format = Cups().cupsCheckDestSupported(http_, dest_, info_, kDocumentFormat, CUPS_FORMAT_TEXT)
                             ? CUPS_FORMAT_TEXT
                             : CUPS_FORMAT_RAW;
    if (Cups().cupsStartDestDocument(http_, dest_, info_, job_, jobName.c_str(), format, 0, nullptr, 1) !=
            HTTP_STATUS_CONTINUE ||
        Lost(http_))
        return fail(http_);
    documentOpen_ = true;
    return true;
}

bool PrintService::RawData(std::string_view bytes, std::string* reason) {
    if (!documentOpen_ || !http_) {
        if (reason) *reason = Format(print_text::kOnPrinter, printer_, print_text::kServiceGaveNoReason);
        return false;
    }
    if (bytes.empty()) return true;
    // A write that ran out of time still answers "continue": the bytes are lost.
    if (Cups().cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
        Lost(http_)) {
        if (reason) *reason = Format(print_text::kOnPrinter, printer_, Reason(http_));
        return false;
    }
    return true;
}

bool PrintService::EndDoc(std::string* reason) {
    if (!documentOpen_ || !http_) {
        if (reason) *reason = Format(print_text::kOnPrinter, printer_, print_text::kServiceGaveNoReason);
        return false;
    }
    documentOpen_ = false;
    const ipp_status_t status = Cups().cupsFinishDestDocument(http_, dest_, info_);
    // Without a reply the status is the one of the request before, so the reply must have
    // been read whole: the connection waits for the next request then.
    const bool answered = !Lost(http_) && Cups().httpGetState(http_) == HTTP_STATE_WAITING;
    const bool ok = answered && Succeeded(status);
    if (!ok && reason) *reason = Format(print_text::kOnPrinter, printer_, Reason(http_));
    Release();
    return ok;
}

void PrintService::AbortDoc() {
    // The connection of the failed document may be unusable; a fresh one carries the cancel.
    Release();
    if (job_ <= 0 || !dest_) return;
    // A service that did not answer the job will not answer the cancel soon either, so the
    // reply is not waited for long. A cancel that does not reach it leaves the job to the
    // service, which may print what it received once it goes on; the reason says so.
    const bool timedOut = timedOut_;
    const auto wait = timedOut ? std::min(timeout_, kCancelWaitAfterTimeOut) : timeout_;
    if (http_t* http = Connect(nullptr, wait)) {
        Cups().cupsCancelDestJob(http, dest_, job_);
        Cups().httpClose(http);
    }
    timedOut_ = timedOut;
}

void PrintService::Release() {
    if (info_) Cups().cupsFreeDestInfo(info_);
    info_ = nullptr;
    if (http_) Cups().httpClose(http_);
    http_ = nullptr;
    documentOpen_ = false;
}

}  // namespace kalmir::print
