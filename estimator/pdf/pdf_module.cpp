#include "pdf_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include "format.h"
#include "pdf_texts.h"

namespace kalmir {
namespace {

// The folder of the running executable, with its final slash; empty when it cannot be told.
std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer) return {};
    const std::string_view self(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = self.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(self.substr(0, slash + 1));
}

}  // namespace

FileResult WritePdfReportByModule(std::string_view moduleName, std::string_view installedFolder,
                                  const std::string& path, const std::string& text, std::uint16_t kind,
                                  const std::string& description) {
    // Beside the executable first (a build tree, an unpacked copy), then where it is installed.
    std::string problem;
    void* module = nullptr;
    for (const std::string& folder : {ExecutableFolder(), std::string(installedFolder) + "/"}) {
        if (folder.empty() || folder == "/") continue;
        const std::string file = folder + std::string(moduleName);
        if (::access(file.c_str(), F_OK) != 0) continue;
        if ((module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
        if (const char* error = ::dlerror(); error && problem.empty()) problem = error;
    }
    if (!module)
        return {false,
                Format(pdf_text::kNoPdfModule, path, problem.empty() ? std::string(moduleName) : problem)};
    auto* write = reinterpret_cast<WritePdfReportFunction>(::dlsym(module, kWritePdfReportSymbol));
    if (!write) return {false, Format(pdf_text::kNoPdfModule, path, kWritePdfReportSymbol)};
    FileResult result;
    write(PdfReportRequest{&path, &text, kind, &description}, result);
    // The module stays loaded: cairo and fontconfig keep state that outlives the call.
    return result;
}

}  // namespace kalmir
