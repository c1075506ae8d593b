// netprobe: resets a LAN adapter through the NetBIOS interface and shows how many
// sessions, commands and names it was defined with at load time, how many are in use
// and how many are still free.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "console.h"
#include "control_block.h"
#include "netbios_module.h"
#include "report.h"

namespace {

// Exit statuses; 0 only when the adapter was reset and its counts shown.
enum ExitStatus : int {
    kTested = 0,
    kVersionShown = 0,  // --version
    kResetRefused = 1,
    kUsage = 2,
    kCannotLoad = 3,
    kNoEntry = 4,
    kOutputFailed = 5,
};

struct Arguments {
    enum class Kind { Adapter, SyntaxWanted, BadAdapter, BadParameters, VersionWanted };
    Kind kind = Kind::Adapter;
    int adapter = 0;
};

Arguments read_arguments(int argc, char** argv) {
    if (argc < 2) {
        return {};
    }
    // The one word longer than a digit that is taken, as every program of the system takes it.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        return {Arguments::Kind::VersionWanted, 0};
    }
    if (argc > 2 || std::strlen(argv[1]) > 1) {
        return {Arguments::Kind::BadParameters, 0};
    }
    const char c = argv[1][0];
    if (c >= '0' && c <= '9') {
        return {Arguments::Kind::Adapter, c - '0'};
    }
    if (c == '?') {
        return {Arguments::Kind::SyntaxWanted, 0};
    }
    // An empty argument is no adapter number either.
    return {Arguments::Kind::BadAdapter, 0};
}

netprobe::ResetReply reply_of(const netbios::ControlBlock& block) {
    netprobe::ResetReply reply;
    reply.available = {block.name[netbios::kReplyAvailableSessions],
                       block.name[netbios::kReplyAvailableCommands],
                       block.name[netbios::kReplyAvailableNames]};
    reply.defined = {block.name[netbios::kReplyDefinedSessions], block.name[netbios::kReplyDefinedCommands],
                     block.name[netbios::kReplyDefinedNames]};
    return reply;
}

// The RESET that asks for the most the interface can give: 255 of each.
netbios::ControlBlock reset_block(int adapter) {
    netbios::ControlBlock block{};
    block.command = netbios::kCommandReset;
    block.call_name[netbios::kRequestSessions] = 255;
    block.call_name[netbios::kRequestCommands] = 255;
    block.call_name[netbios::kRequestNames] = 255;
    block.adapter = static_cast<std::uint8_t>(adapter);
    return block;
}

// Writes what was gathered. Output that cannot be written (a full disk, a closed
// descriptor) is said on standard error, since standard output is what failed.
bool written(netprobe::Text& out) {
    const int error = out.flush();
    if (error != 0) {
        std::fprintf(stderr, "netprobe: cannot write to standard output: %s\n", std::strerror(error));
    }
    return error == 0;
}

int finish(netprobe::Text& out, ExitStatus status) {
    return written(out) ? status : kOutputFailed;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    netprobe::Text out(netprobe::detect_style());

    const Arguments args = read_arguments(argc, argv);
    // The version alone, on one line, with no banner around it: for scripts and bug reports.
    if (args.kind == Arguments::Kind::VersionWanted) {
        out.put("netprobe " NETPROBE_VERSION "\n");
        return finish(out, kVersionShown);
    }
    netprobe::write_banner(out, "NETPROBE");
    switch (args.kind) {
        case Arguments::Kind::Adapter:
        case Arguments::Kind::VersionWanted: break;
        case Arguments::Kind::SyntaxWanted: netprobe::write_syntax(out); return finish(out, kUsage);
        case Arguments::Kind::BadAdapter:
            netprobe::write_error(out, "Incorrect adapter number parameter.");
            return finish(out, kUsage);
        case Arguments::Kind::BadParameters:
            netprobe::write_error(out, "Incorrect parameters.");
            netprobe::write_syntax(out);
            return finish(out, kUsage);
    }
    // The banner is out before the library runs, whatever the library does; when it
    // cannot be shown, neither could the counts, so the adapter is left alone.
    if (!written(out)) {
        return kOutputFailed;
    }

    const netprobe::NetbiosModule module = netprobe::load_netbios(netprobe::kNetbiosModule);
    if (module.failure == netprobe::NetbiosModule::Failure::CannotLoad) {
        netprobe::write_error(
            out, "The NetBIOS DLL (LANBIOS.DLL) cannot be loaded (rc=" + module.loader_error + ").");
        return finish(out, kCannotLoad);
    }
    if (module.failure == netprobe::NetbiosModule::Failure::NoEntry) {
        netprobe::write_error(out,
                              "Cannot find the NetBIOS entry point in the NetBIOS DLL (LANBIOS.DLL) (rc=" +
                                  module.loader_error + ").");
        return finish(out, kNoEntry);
    }

    netbios::ControlBlock block = reset_block(args.adapter);
    const std::uint16_t rc = module.entry(&block);
    if (rc != netbios::kOk && rc != netbios::kResourcesNotAvailable) {
        char message[256];
        if (rc == netbios::kInvalidAdapter) {
            std::snprintf(message, sizeof message,
                          "The provided adapter number (%d) is not valid.\n"
                          "Verify that the adapter is present, or correct the value and try "
                          "again.",
                          args.adapter);
        } else {
            std::snprintf(message, sizeof message,
                          "A bad return code (rc=%d) was received when\n"
                          "calling NetBIOS to reset the provided adapter %d.",
                          static_cast<int>(rc), args.adapter);
        }
        netprobe::write_error(out, message);
        return finish(out, kResetRefused);
    }

    const netprobe::ResetReply reply = reply_of(block);
    // Give the resources back; the counts are already taken, so its answer does not matter.
    block.local_session = 1;
    module.entry(&block);

    netprobe::write_results(out, args.adapter, reply);
    return finish(out, kTested);
}
