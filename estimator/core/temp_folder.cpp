#include "temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "report_texts.h"

namespace kalmir {
namespace {

// The first of the candidate bases that names an existing folder.
std::string BaseFolder() {
    for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* v = std::getenv(var);
        struct stat st {};
        if (v && v[0] == '/' && ::stat(v, &st) == 0 && S_ISDIR(st.st_mode)) return v;
    }
    return "/tmp";
}

}  // namespace

TempFolder& TempFolder::Instance() {
    // Destroyed at normal exit, which removes the folder.
    static TempFolder folder;
    return folder;
}

TempFolder::~TempFolder() {
    RemoveAll();
}

std::optional<std::string> TempFolder::Path(std::string* problem) {
    std::lock_guard lock(mutex_);
    if (!path_.empty()) return path_;
    std::string tmpl = BaseFolder() + "/kalmir-XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // mkdtemp creates the folder with mode 0700.
    if (::mkdtemp(buf.data()) == nullptr) {
        if (problem) *problem = std::strerror(errno);
        return std::nullopt;
    }
    path_ = buf.data();
    return path_;
}

std::optional<std::string> TempFolder::FilePath(const std::string& name, std::string* problem) {
    auto folder = Path(problem);
    if (!folder) return std::nullopt;
    return *folder + "/" + name;
}

void TempFolder::Created(const std::string& path) {
    std::lock_guard lock(mutex_);
    files_.insert(path);
}

void TempFolder::RemoveAll() {
    std::lock_guard lock(mutex_);
    for (const std::string& f : files_) ::unlink(f.c_str());
    files_.clear();
    // Fails, and leaves the folder, when it holds a file the program did not create.
    if (!path_.empty()) ::rmdir(path_.c_str());
    path_.clear();
}

std::string TemporaryReportName(std::uint16_t filetype) {
    if (filetype < 1 || filetype > 3) return {};
    return std::string(report_text::kTemporaryNames[filetype - 1u]);
}

}  // namespace kalmir
