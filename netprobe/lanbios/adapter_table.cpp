#include "lanbios/adapter_table.h"

#include <algorithm>
#include <cstring>

namespace lanbios {

AdapterTable::AdapterTable(AdapterMap adapters) {
    for (auto& [number, config] : adapters) {
        adapters_[number].config = config;
    }
}

std::array<std::uint8_t, kResourceCount> AdapterTable::held(std::uint8_t adapter) const {
    auto found = adapters_.find(adapter);
    return found == adapters_.end() ? std::array<std::uint8_t, kResourceCount>{}
                                    : found->second.held;
}

std::uint16_t AdapterTable::execute(netbios::ControlBlock& block) {
    std::uint16_t rc = block.command == netbios::kCommandReset ? reset(block)
                                                               : netbios::kInvalidCommand;
    block.return_code = static_cast<std::uint8_t>(rc);
    block.completion_code = static_cast<std::uint8_t>(rc);
    return rc;
}

// A RESET with local session 0 gives this process the requested resources (as many as
// are free when fewer are, answering 0x38); any other local session number hands back
// what it holds. Resources held from an earlier RESET are given back first, so a
// repeated RESET never counts them twice.
std::uint16_t AdapterTable::reset(netbios::ControlBlock& block) {
    auto found = adapters_.find(block.adapter);
    if (found == adapters_.end()) {
        return netbios::kInvalidAdapter;
    }
    Adapter& adapter = found->second;
    adapter.held = {};
    if (block.local_session != 0) {
        return netbios::kOk;
    }

    static constexpr std::array<std::size_t, kResourceCount> kRequest = {
        netbios::kRequestSessions, netbios::kRequestCommands, netbios::kRequestNames};
    static constexpr std::array<std::size_t, kResourceCount> kAvailable = {
        netbios::kReplyAvailableSessions, netbios::kReplyAvailableCommands,
        netbios::kReplyAvailableNames};
    static constexpr std::array<std::size_t, kResourceCount> kDefined = {
        netbios::kReplyDefinedSessions, netbios::kReplyDefinedCommands,
        netbios::kReplyDefinedNames};

    std::uint16_t rc = netbios::kOk;
    std::memset(block.name, 0, sizeof block.name);
    for (std::size_t i = 0; i < kResourceCount; ++i) {
        const ResourceCounts& counts = adapter.config.resources[i];
        const std::uint8_t requested = block.call_name[kRequest[i]];
        const std::uint8_t available = counts.available();
        if (requested > available) {
            rc = netbios::kResourcesNotAvailable;
        }
        adapter.held[i] = std::min(requested, available);
        block.name[kAvailable[i]] = available;
        block.name[kDefined[i]] = counts.defined;
    }
    return rc;
}

}  // namespace lanbios
