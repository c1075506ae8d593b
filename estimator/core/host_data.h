#pragma once
// The host data file: `kmparser`, which reads a capture of the host's display messages into
// the command table, and the transfer of that table into an estimate (node type, unit
// rounding, the copies between the session windows, the dependent limits, the fields that
// never come from the host, the range check and the recalculation).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "estimate.h"
#include "user_data_file.h"
#include "validation.h"

namespace kalmir {

// One entry of the command table.
struct cmd {
    std::uint16_t flag = 0;         // 0 nothing read, 1 numeric value read, 2 text value read
    std::int32_t index = 0;         // the entry's field number
    std::int32_t accu = 0;          // sum of the numeric values read (saturated to 32 bits)
    std::array<char, 11> result{};  // text value, NUL-terminated

    std::string_view text() const;
};
using CommandTable = std::array<cmd, kFieldCount>;

// Why a line was ignored; the order of file_text::kIgnoredReasons.
enum class IgnoredLine : int {
    NotDataLine = 0,  // after line 4, a line whose identifier is not IST1227I
    TooFewTokens,     // a data line without a field number and a value
    TokenTooLong,     // identifier, modifier, field number or value beyond its capacity
    FieldOutOfRange,  // field number outside 0 to 149
    FieldNotUsed,     // a field number the program does not use (entry 99 takes text)
    MixedValue,       // a value with a digit that ends in a non-digit
    NumberForYesNo,   // a number for field 125, which takes YES or another text
};
constexpr int kIgnoredReasons = 7;

// kmparser result codes.
enum : std::uint16_t {
    KMP_OK = 0,
    KMP_CANNOT_OPEN = 1,
    KMP_NOT_ISTS01I = 2,
    KMP_NOT_IST097I = 3,
    KMP_NOT_IST350I = 4,
    KMP_NOT_IST1345I = 5,
    KMP_READ_ERROR = 6,
    KMP_CANCELLED = 7,  // the progress callback asked to stop; nothing was taken over
};

// The progress of a read: the bytes read so far and the size of the file (0 when it has
// none). Returning false stops the read.
using ReadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct HostParse {
    std::uint16_t code = KMP_OK;
    int error = 0;        // errno for codes 1 and 6 (0 for a name that is no regular file)
    std::string problem;  // kmparser(filename), codes 1 and 6: the file and the reason
    CommandTable cmdlst{};
    std::array<long long, kIgnoredReasons> ignored{};
    long long lines = 0;  // reads counted (format rule 1)
};

// The capture is read in blocks of this size.
constexpr std::size_t kHostReadBlock = 64 * 1024;

// kmparser(filename): opens the file once, read-only and without blocking, and reads it
// line by line in a fixed buffer into `out`. A name that opens but is no regular file (a
// FIFO, a device, a folder) is not read: result 6, with the reason in out.problem. Returns
// out.code. `progress` hears after every block how far the read got.
std::uint16_t kmparser(const std::string& filename, HostParse& out, const ReadProgress& progress = {});

// The same rules on an open descriptor, read to its end in blocks of `blockSize` bytes;
// the descriptor stays open.
std::uint16_t kmparser(int fd, HostParse& out, std::size_t blockSize = kHostReadBlock);

// The same rules on text held in memory.
// `endless` parses the text as input with no known end (a pipe or a device), which must
// have all four header lines.
HostParse ParseHostText(std::string_view text, bool endless = false);

// True when the file exists, is a regular file, and begins as the host data reader takes a
// capture to begin: the first of its header lines that has tokens is the message expected in
// that place ("ISTS01I" on line 1, after any blanks). Saving over such a file would lose the
// capture; it is known as one even when a later header line is damaged. Only the header
// lines are read, and a FIFO or a device is never opened for this in a way that waits.
bool IsHostDataFile(const std::string& path);

// The node type that entry 99 names (ICN, MDH, NN, EN, SUBAREA), if any.
std::optional<NodeType> HostNodeType(const CommandTable& cmdlst);

// What the transfer reports while it runs.
struct HostTransferReport {
    // The capture names another node type; the switch has been made.
    std::function<void(NodeType oldConfig, NodeType newConfig)> configSwitched;
    // The range check replaced a value (field, value from the file, new value).
    std::function<void(const RangeCorrection&)> valueReplaced;
};

// Steps 8 to 13 of Open host data on the estimate. `cmdlst` is taken by value: the unit
// rounding works on the copy.
void TransferHostData(Estimate& e, CommandTable cmdlst, const HostTransferReport& report = {});

// A read capture taken into the estimate as kalmir-cli and the table of many files take it:
// the node type `config` when given, else the capture's own; the values; each node type
// switch and each replaced value told to `warn` in their texts. False, with the estimate
// untouched, when neither names a node type.
bool TakeHostCapture(Estimate& e, const HostParse& parse, std::optional<NodeType> config,
                     const std::function<void(const std::string&)>& warn);

// Open host data without windows: refuses a file that cannot be opened read-only or is no
// regular file, a user data file and a capture that `kmparser` does not accept (the message
// names the file and the reason; `parse` then holds the parser's result and the estimate
// is untouched). The file is opened once: the check for a user data file reads the same
// bytes as the parser.
FileResult ReadHostData(const std::string& path, HostParse& parse);

// The same, telling `progress` after every block how far the read got (a read it stops
// leaves parse.code KMP_CANCELLED and no message), and *userData whether the file was
// refused for being a user data file.
FileResult ReadHostData(const std::string& path, HostParse& parse, const ReadProgress& progress,
                        bool* userData);

// The same on an open descriptor (standard input, say), named `name` in the messages; the
// descriptor stays open.
FileResult ReadHostData(int fd, const std::string& name, HostParse& parse);

// The texts of the ignored-line counts of a parse, one per reason that occurred.
std::vector<std::string> IgnoredLineMessages(const std::string& path, const HostParse& parse);

}  // namespace kalmir
