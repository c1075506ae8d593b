#pragma once
// The private folder of the running program for its temporary report files. It is created
// owner-only (mode 0700) on first use, under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, and
// removed when the program ends, together with the files the program registered in it; a
// file it did not create is never deleted (the folder then stays).

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace kalmir {

class TempFolder {
public:
    // The program's one folder.
    static TempFolder& Instance();

    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();  // removes the registered files and the folder

    // Path of the folder, created on first use; nullopt with the reason when it cannot be.
    std::optional<std::string> Path(std::string* problem = nullptr);

    // Path of `name` inside the folder (see Path for the failure).
    std::optional<std::string> FilePath(const std::string& name, std::string* problem = nullptr);

    // Records that the program created `path` (a file in the folder), so that it is
    // removed at the end.
    void Created(const std::string& path);

    // Removes every registered file and the folder now (also done at exit).
    void RemoveAll();

private:
    std::mutex mutex_;
    std::string path_;
    std::set<std::string> files_;
};

// The temporary name of report kind 1 (breakdown), 2 (summary) or 3 (both); empty for
// another kind.
std::string TemporaryReportName(std::uint16_t filetype);

}  // namespace kalmir
