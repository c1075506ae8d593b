// RESET as the stand-in answers it: the reply bytes, the return codes, giving resources
// and taking them back.
#include "control_block.h"
#include "lanbios/adapter_config.h"
#include "lanbios/adapter_table.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Held = std::array<std::uint8_t, lanbios::kResourceCount>;

// Builds a table from configuration text. ASSERT macros cannot be used in a function that returns
// a value, so a parse error is recorded as a failure and an empty table is returned; the calling
// test then runs on with no adapters.
lanbios::AdapterTable table_of(const char* text) {
    std::string error;
    auto adapters = lanbios::parse_config(text, "t", error);
    if (!adapters) {
        ADD_FAILURE() << error;
        return lanbios::AdapterTable({});
    }
    return lanbios::AdapterTable(std::move(*adapters));
}

// Makes a RESET that asks for resources: the counts go in the first three bytes of the call name,
// and the zeroed block leaves the local session at 0. Tests set the session to 1 afterwards to
// turn the same block into a release.
netbios::ControlBlock reset(std::uint8_t adapter, std::uint8_t sessions, std::uint8_t commands,
                            std::uint8_t names) {
    netbios::ControlBlock block{};
    block.command = netbios::kCommandReset;
    block.adapter = adapter;
    block.call_name[0] = sessions;
    block.call_name[1] = commands;
    block.call_name[2] = names;
    // Whatever the name field held before, the reply replaces it.
    for (auto& byte : block.name) {
        // No expected reply contains 0xAA, so a byte the table failed to write shows up, and so
        // does a reply written where none is due.
        byte = 0xAA;
    }
    return block;
}

// Names separate the pool from the defined count: 9 in the pool less 1 used leaves 8 free, whereas
// the defined 8 less 1 would leave 7.
constexpr const char* kAdapters =
    "adapter 2\n"
    "sessions 12 used 2\n"   // 10 free
    "commands 20 used 0\n"   // 20 free
    "names 8 used 1 pool 9\n";  // 8 free

// What the table should hold afterwards is listed apart from the request, because the two differ
// when the adapter runs short.
struct ResetCase {
    const char* name;
    std::array<std::uint8_t, 3> request;
    std::uint16_t rc;
    Held granted;
};

// Each resource is granted separately, up to what is free. Asking for 10, 21 and 8 with 10, 20 and
// 8 free returns the shortage code, yet the adapter still holds 10, 20 and 8.
TEST(LanbiosReset, GrantsWhatIsFreeAndSaysWhenItIsNotEnough) {
    const std::vector<ResetCase> cases = {
        {"request below what is free", {3, 4, 5}, netbios::kOk, {3, 4, 5}},
        {"request exactly what is free", {10, 20, 8}, netbios::kOk, {10, 20, 8}},
        {"one resource short", {10, 21, 8}, netbios::kResourcesNotAvailable, {10, 20, 8}},
        {"everything", {255, 255, 255}, netbios::kResourcesNotAvailable, {10, 20, 8}},
        {"nothing", {0, 0, 0}, netbios::kOk, {0, 0, 0}},
    };
    for (const ResetCase& c : cases) {
        // A new table for each case, so that nothing held from an earlier case affects the next.
        lanbios::AdapterTable table = table_of(kAdapters);
        netbios::ControlBlock block = reset(2, c.request[0], c.request[1], c.request[2]);

        EXPECT_EQ(table.execute(block), c.rc) << c.name;

        EXPECT_EQ(block.return_code, c.rc) << c.name;
        EXPECT_EQ(block.completion_code, c.rc) << c.name;
        // Bytes 0 to 2 give what was free before this grant and bytes 8 to 10 what is defined; the
        // others are zero. The request has no influence on them, so one reply serves all the
        // cases.
        const std::array<std::uint8_t, 16> reply = {10, 20, 8, 0, 0, 0, 0, 0,
                                                    12, 20, 8, 0, 0, 0, 0, 0};
        EXPECT_EQ(std::to_array(block.name), reply) << c.name;
        EXPECT_EQ(table.held(2), c.granted) << c.name;
    }
}

TEST(LanbiosReset, SecondResetGivesTheResourcesBack) {
    lanbios::AdapterTable table = table_of(kAdapters);
    netbios::ControlBlock block = reset(2, 255, 255, 255);
    table.execute(block);
    ASSERT_EQ(table.held(2), (Held{10, 20, 8}));

    // Only the local session changes. The counts of 255 set earlier are not taken as a new
    // request: the call succeeds and nothing stays held.
    block.local_session = 1;
    EXPECT_EQ(table.execute(block), netbios::kOk);
    EXPECT_EQ(table.held(2), (Held{0, 0, 0}));
}

TEST(LanbiosReset, RepeatedResetReplacesWhatWasHeld) {
    lanbios::AdapterTable table = table_of(kAdapters);
    netbios::ControlBlock first = reset(2, 255, 255, 255);
    table.execute(first);
    netbios::ControlBlock second = reset(2, 1, 1, 1);

    EXPECT_EQ(table.execute(second), netbios::kOk);
    // Still 10, although the first RESET took all ten sessions: what the adapter already holds
    // counts as free again for a new RESET. The new grant then replaces the old one, leaving 1 of
    // each and not 11 sessions.
    EXPECT_EQ(second.name[0], 10);
    EXPECT_EQ(table.held(2), (Held{1, 1, 1}));
}

TEST(LanbiosReset, RefusesUnknownAdaptersAndCommands) {
    lanbios::AdapterTable table = table_of(kAdapters);
    netbios::ControlBlock unknown_adapter = reset(3, 1, 1, 1);
    EXPECT_EQ(table.execute(unknown_adapter), netbios::kInvalidAdapter);
    EXPECT_EQ(unknown_adapter.return_code, netbios::kInvalidAdapter);
    EXPECT_EQ(unknown_adapter.completion_code, netbios::kInvalidAdapter);
    EXPECT_EQ(unknown_adapter.name[0], 0xAA) << "no reply for an adapter that is not there";

    // Adapter 2 exists and the counts could be met, so the command alone causes the refusal, and
    // nothing may be granted on the way.
    netbios::ControlBlock other_command = reset(2, 1, 1, 1);
    other_command.command = 0x7F;
    EXPECT_EQ(table.execute(other_command), netbios::kInvalidCommand);
    EXPECT_EQ(table.held(2), (Held{0, 0, 0}));
}

// The library itself, loaded the way netprobe loads it. It reads its configuration at
// the first call and keeps it, so this is the only test that loads it in-process.
TEST(LanbiosLibrary, ExportsNetbiosReadingLanbiosConfig) {
    // Must come before the first call through the entry, since a later change of the variable
    // would go unnoticed.
    ASSERT_EQ(setenv("LANBIOS_CONFIG", NETPROBE_FIXTURES "/adapters.conf", 1), 0);
    void* handle = dlopen(LANBIOS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto entry = reinterpret_cast<netbios::Entry>(dlsym(handle, netbios::kEntryName));
    ASSERT_NE(entry, nullptr) << dlerror();

    // A null block is answered through the return value alone, there being no block to write a
    // code into.
    EXPECT_EQ(entry(nullptr), netbios::kInvalidBlockAddress);
    netbios::ControlBlock block = reset(7, 255, 255, 255);
    // More than can be given, so the shortage code is expected; the reply still reports 39
    // sessions free of 40 defined.
    EXPECT_EQ(entry(&block), netbios::kResourcesNotAvailable);
    EXPECT_EQ(block.name[0], 39);
    EXPECT_EQ(block.name[8], 40);
    block.local_session = 1;
    EXPECT_EQ(entry(&block), netbios::kOk);
    netbios::ControlBlock absent = reset(3, 1, 1, 1);
    EXPECT_EQ(entry(&absent), netbios::kInvalidAdapter);
    // Kept loaded, as netprobe keeps it.
}

}  // namespace
