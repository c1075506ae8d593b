/*
 * Opens a shared library, resolves the NetBIOS entry in it and returns either a callable pointer
 * or the stage that failed with the loader's text; callers test the failure before using the
 * entry.
 */
#include "netbios_module.h"

#include <dlfcn.h>

namespace netprobe {
namespace {

std::string last_loader_error() {
    const char* text = dlerror();
    return text != nullptr ? text : "no reason given by the loader";
}

}  // namespace

NetbiosModule load_netbios(const char* module) {
    NetbiosModule result;
    dlerror();
    void* handle = dlopen(module, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        result.failure = NetbiosModule::Failure::CannotLoad;
        result.loader_error = last_loader_error();
        return result;
    }
    // Clears any stale error, so a later text belongs to dlsym.
    dlerror();
    void* symbol = dlsym(handle, netbios::kEntryName);
    if (symbol == nullptr) {
        result.failure = NetbiosModule::Failure::NoEntry;
        result.loader_error = last_loader_error();
        return result;
    }
    result.entry = reinterpret_cast<netbios::Entry>(symbol);
    return result;
}

}  // namespace netprobe
