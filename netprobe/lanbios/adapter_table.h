// The stand-in's adapters at run time: what each offers and what this process holds.
#pragma once

#include "control_block.h"
#include "lanbios/adapter_config.h"

#include <array>
#include <cstdint>
#include <map>

namespace lanbios {

class AdapterTable {
public:
    explicit AdapterTable(AdapterMap adapters);

    // Carries out one NetBIOS command; sets the block's return and completion codes.
    std::uint16_t execute(netbios::ControlBlock& block);

    // What the last RESET on `adapter` gave this process (zero after a release).
    std::array<std::uint8_t, kResourceCount> held(std::uint8_t adapter) const;

private:
    struct Adapter {
        AdapterConfig config;
        std::array<std::uint8_t, kResourceCount> held{};
    };

    std::uint16_t reset(netbios::ControlBlock& block);

    std::map<std::uint8_t, Adapter> adapters_;
};

}  // namespace lanbios
