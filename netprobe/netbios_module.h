// Finding the NetBIOS entry: the library is loaded at run time by its module name,
// so a site's own NetBIOS library takes the place of the stand-in without relinking.
#pragma once

#include "control_block.h"

#include <string>

namespace netprobe {

inline constexpr const char* kNetbiosModule = "libLANBIOS.so";

struct NetbiosModule {
    enum class Failure { None, CannotLoad, NoEntry };

    Failure failure = Failure::None;
    netbios::Entry entry = nullptr;
    std::string loader_error;  // the loader's own account of the failure
};

// Loads `module` and looks up its NETBIOS entry. The library stays loaded until the
// program ends.
NetbiosModule load_netbios(const char* module);

}  // namespace netprobe
