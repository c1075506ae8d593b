#include "cli_load.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli_inputs.h"
#include "estimate_json.h"
#include "file_io.h"
#include "file_start.h"
#include "file_texts.h"
#include "format.h"
#include "host_data.h"
#include "user_data_file.h"
#include "validation.h"

namespace kalmir::cli {
namespace {

// What a read user data file brings into the estimate.
void TakeUserData(Estimate& e, const FileResult& read, const UserData& data, std::optional<NodeType> config,
                  const WarnFunction& warn) {
    if (!read) throw FileFailure{read.message};
    if (config && *config != data.config)
        warn(std::string(file_text::kUserDataConfigNotice[CodeOf(data.config) - 1u]));
    ApplyUserData(e, data);
}

// What a read capture brings into the estimate; `name` is the capture's name in messages.
void TakeHostData(Estimate& e, const FileResult& read, const HostParse& parse, const std::string& name,
                  std::optional<NodeType> config, const WarnFunction& warn) {
    if (!read) throw FileFailure{read.message};
    for (const std::string& m : IgnoredLineMessages(name, parse)) warn(m);
    if (!TakeHostCapture(e, parse, config, warn))
        throw UsageError(Format(file_text::kHostNoNodeType, name) +
                         std::string(file_text::kHostNoNodeTypeCli));
}

// A descriptor closed when it goes out of scope.
struct OpenFile {
    int fd;
    // Runs on every way out of the scope, exceptions included; a failed open leaves a negative
    // descriptor, which is not closed.
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// The first bytes of an open regular file, read in place, so that a reader then takes the
// same descriptor from its start.
std::string FileHead(int fd, const std::string& path) {
    std::string problem;
    std::optional<std::string> head = ReadHeadAt(fd, path, 64, &problem);
    if (!head) throw FileFailure{problem};
    return std::move(*head);
}

}  // namespace

void LoadUserDataInput(Estimate& e, const std::string& path, std::optional<NodeType> config,
                       const WarnFunction& warn) {
    FileResult opened;
    const OpenFile file{OpenFileForReading(path, opened)};
    if (file.fd < 0) throw FileFailure{opened.message};
    // The binary file or the JSON form, known by how it begins; anything else gets the
    // binary reader's message.
    UserData data;
    const FileResult r = BeginsAsEstimateJson(FileHead(file.fd, path))
                             ? ReadEstimateJsonFile(file.fd, path, data)
                             : ReadUserDataFile(file.fd, path, data);
    TakeUserData(e, r, data, config, warn);
}

void LoadHostDataInput(Estimate& e, const std::string& path, std::optional<NodeType> config,
                       const WarnFunction& warn) {
    HostParse parse;
    const bool standardInput = path == "-";
    const std::string name = standardInput ? std::string(file_text::kStandardInput) : path;
    const FileResult r = standardInput ? ReadHostData(STDIN_FILENO, name, parse) : ReadHostData(path, parse);
    TakeHostData(e, r, parse, name, config, warn);
}

DataFileKind LoadDataFile(Estimate& e, const std::string& path, std::optional<NodeType> config,
                          const WarnFunction& warn) {
    if (path == "-") {
        LoadHostDataInput(e, path, config, warn);
        return DataFileKind::HostData;
    }
    FileResult opened;
    const OpenFile file{OpenFileForReading(path, opened)};
    if (file.fd < 0) throw FileFailure{opened.message};
    // The first bytes tell the kind.
    const std::string head = FileHead(file.fd, path);
    if (HeadBeginsWith(head, "DATA")) {
        UserData data;
        const FileResult r = ReadUserDataFile(file.fd, path, data);
        TakeUserData(e, r, data, std::nullopt, warn);
        return DataFileKind::UserData;
    }
    if (BeginsAsEstimateJson(head)) {
        UserData data;
        const FileResult r = ReadEstimateJsonFile(file.fd, path, data);
        TakeUserData(e, r, data, std::nullopt, warn);
        return DataFileKind::EstimateJson;
    }
    HostParse parse;
    const FileResult r = ReadHostData(file.fd, path, parse);
    TakeHostData(e, r, parse, path, config, warn);
    return DataFileKind::HostData;
}

}  // namespace kalmir::cli
