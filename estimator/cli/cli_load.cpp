#include "cli_load.h"

#include <unistd.h>

#include "cli_inputs.h"
#include "file_start.h"
#include "file_texts.h"
#include "format.h"
#include "host_data.h"
#include "user_data_file.h"
#include "validation.h"

namespace kalmir::cli {

void LoadUserDataInput(Estimate& e, const std::string& path, std::optional<std::uint16_t> config,
                       const WarnFunction& warn) {
    UserData data;
    if (FileResult r = ReadUserDataFile(path, data); !r) throw FileFailure{r.message};
    if (config && *config != data.config)
        warn(std::string(file_text::kUserDataConfigNotice[data.config - 1u]));
    ApplyUserData(e, data);
}

void LoadHostDataInput(Estimate& e, const std::string& path, std::optional<std::uint16_t> config,
                       const WarnFunction& warn) {
    HostParse parse;
    const bool standardInput = path == "-";
    const std::string name = standardInput ? std::string(file_text::kStandardInput) : path;
    const FileResult r = standardInput ? ReadHostData(STDIN_FILENO, name, parse) : ReadHostData(path, parse);
    if (!r) throw FileFailure{r.message};
    for (const std::string& m : IgnoredLineMessages(name, parse)) warn(m);
    if (!config && !HostNodeType(parse.cmdlst))
        throw UsageError(Format(file_text::kHostNoNodeType, name) + "; give --config");
    e.config = config ? *config : *HostNodeType(parse.cmdlst);
    e.InitializeValues();
    HostTransferReport transfer;
    transfer.configSwitched = [&](std::uint16_t, std::uint16_t now) {
        warn(std::string(file_text::kHostDataConfigNotice[now - 1u]));
    };
    transfer.valueReplaced = [&](const RangeCorrection& c) { warn(RangeMessage(e, c)); };
    TransferHostData(e, parse.cmdlst, transfer);
}

DataFileKind KindOfDataFile(const std::string& path) {
    // "-" is standard input, which only the capture reader takes (a file called "-" is ./-).
    if (path == "-") return DataFileKind::HostData;
    return FirstLineBeginsWith(path, "DATA").value_or(false) ? DataFileKind::UserData
                                                             : DataFileKind::HostData;
}

DataFileKind LoadDataFile(Estimate& e, const std::string& path, std::optional<std::uint16_t> config,
                          const WarnFunction& warn) {
    const DataFileKind kind = KindOfDataFile(path);
    if (kind == DataFileKind::UserData)
        LoadUserDataInput(e, path, config, warn);
    else
        LoadHostDataInput(e, path, config, warn);
    return kind;
}

}  // namespace kalmir::cli
