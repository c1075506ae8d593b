#pragma once
// The estimate as JSON text: a small file people can read, review and keep under version
// control. It holds the format's name and version, the node type (by the command line's
// names) and every input field with its number, label, value, limits and default (and the
// host data mark of a value that came from a capture): the state a user data file holds,
// less the storage figures, which are calculated again when it is read. A file written from
// an estimate reads back into the same records, so that saving it again as a user data file
// gives the same bytes.
//
// Reading is as strict as the user data file's: a name the format does not have, a value
// of the wrong type, a field that is missing or given twice, limits beyond the widest the
// program gives, a value outside its limits or one that the estimate's rules would move are
// refused, and the message names the file, the line and the problem. Nothing in memory
// changes for a refused file.

#include <optional>
#include <string>
#include <string_view>

#include "estimate.h"
#include "file_result.h"
#include "user_data_file.h"

namespace kalmir {

// The largest JSON estimate read (a written one is about 10 KB).
constexpr std::size_t kEstimateJsonMaxSize = 1024 * 1024;

// The text written for the estimate as it stands (the values saved become the Undo point,
// as with SaveImage).
std::string EstimateJsonText(const Estimate& e);

// Decodes and checks the text; `name` is the file name used in the message.
std::optional<UserData> DecodeEstimateJson(std::string_view text, const std::string& name,
                                           std::string* problem);

// Reads and checks an open regular file from where its offset stands.
FileResult ReadEstimateJsonFile(int fd, const std::string& name, UserData& out);
FileResult ReadEstimateJsonFile(const std::string& path, UserData& out);

// Writes EstimateJsonText(e) with the atomic writer.
FileResult WriteEstimateJsonFile(const std::string& path, const Estimate& e);

// Whether a file's first bytes are those of a JSON estimate: an opening brace after blanks
// (and a UTF-8 byte order mark). A host data capture begins with a message line, a user data
// file with "DATA".
bool BeginsAsEstimateJson(std::string_view head);

}  // namespace kalmir
