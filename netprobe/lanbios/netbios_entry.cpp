// libLANBIOS: the NETBIOS entry of the stand-in library. Its adapters come from the
// file named by LANBIOS_CONFIG, else from the system configuration file; the file is
// read at the first call and kept for the life of the process.
#include "control_block.h"
#include "lanbios/adapter_config.h"
#include "lanbios/adapter_table.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#ifndef LANBIOS_DEFAULT_CONFIG
#define LANBIOS_DEFAULT_CONFIG "/etc/lanbios.conf"
#endif

namespace {

std::mutex table_mutex;
bool table_read = false;
std::optional<lanbios::AdapterTable> table;

std::string config_path() {
    const char* configured = std::getenv("LANBIOS_CONFIG");
    return configured != nullptr && *configured != '\0' ? configured : LANBIOS_DEFAULT_CONFIG;
}

// A configuration that cannot be used is reported once, on stderr, and every command
// then fails with "device driver open error": the adapters do not exist until the
// file is mended.
void read_table() {
    table_read = true;
    std::string error;
    std::optional<lanbios::AdapterMap> adapters = lanbios::load_config_file(config_path(), error);
    if (!adapters) {
        std::fprintf(stderr, "libLANBIOS: %s\n", error.c_str());
        return;
    }
    table.emplace(std::move(*adapters));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::uint16_t NETBIOS(
    netbios::ControlBlock* block) {
    if (block == nullptr) {
        return netbios::kInvalidBlockAddress;
    }
    std::lock_guard<std::mutex> lock(table_mutex);
    if (!table_read) {
        read_table();
    }
    if (!table) {
        block->return_code = static_cast<std::uint8_t>(netbios::kDriverOpenError);
        block->completion_code = static_cast<std::uint8_t>(netbios::kDriverOpenError);
        return netbios::kDriverOpenError;
    }
    return table->execute(*block);
}
