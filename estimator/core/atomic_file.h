#pragma once
// The one writer of every file the program writes: the user data file (Save, Save as,
// `kalmir-cli save`) and the report files (`CreateFile`, `kalmir-cli report -o`).
//
// WriteFileAtomically(path, bytes) replaces what `path` names by `bytes` so that the name
// holds either the complete old contents or the complete new ones, whatever happens on the
// way (a full disk, a killed process, several writers at once, a power cut once it has
// returned). Its promises:
//
// - Only regular files are replaced. An existing target that is a folder, a character or
//   block device, a FIFO or a socket is refused with the reason and left as it is.
// - A symbolic link is followed to the file it names, and that file is replaced; the link
//   itself stays. A link that names no existing file is refused, and so is a path that
//   leads through a descriptor link under /proc (/proc/self/fd/N, /dev/stdout): neither is
//   ever replaced by a file.
// - The kernel resolves the path: it is opened (O_PATH), so the kernel's own rules apply.
//   The kernel's rule for links in sticky world-writable folders is applied by the writer as
//   well, to every link on the path (walked again on descriptors, and refused when that walk
//   ends elsewhere), so that it holds where fs.protected_symlinks is 0 too: such a link is
//   followed only when it belongs to the writer (its effective user) or to the folder's
//   owner; any other is refused as the kernel refuses it ("Permission denied").
//   The new file goes into the folder of the file the kernel found, taken from the
//   descriptor and checked by its inode; just before the rename the name is checked to be
//   a regular file still (or gone), else everything is looked at afresh.
// - A file the caller may not write is refused ("Permission denied"), even when its folder
//   would let the caller replace it. Replacing also needs a new file in the folder of the
//   file (the temporary one below); where the folder takes none, the message names the
//   folder as the kernel knows it and says why it must take one.
// - A replaced file keeps its permission bits, its owner and its group (owner and group as
//   far as the caller may set them, which a root caller always may), but never a setuid,
//   setgid or sticky bit. A new file gets 0666 less the umask. Extended attributes and ACLs
//   of the old file are not carried over, and other hard links to it keep the old contents.
// - The contents go to an unnamed temporary file in the target's folder (O_TMPFILE), so a
//   killed write leaves nothing behind (except when an old file is replaced: the unnamed file
//   takes a short name just before the rename, and a kill in that moment leaves it). Where
//   the file system has no unnamed files, they go
//   to a short named one (".kalmir-" and six characters, removed on failure, left behind
//   only by a killed write), which works for target names of the full 255 bytes too. The
//   file is flushed to disk (fsync), given the target's name (a rename over an old file; a
//   new name never replaces a file that appeared meanwhile), and then the folder is
//   flushed, so the new name survives a power cut.
//
// Several writers of one name at once all succeed, in some order: the name ends up holding
// the complete file of one of them.
//
// On failure `message` names `path` and the problem and the old file is as it was, with
// one exception that says so in its words: "was written, but its folder could not be
// flushed to disk" (the new contents are in place but may not survive a power cut).

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "file_result.h"

namespace kalmir {

// The steps of a write that change the file system, each of which the system may refuse.
enum class WriteStep {
    CreateTemporary,  // the unnamed or short-named temporary file
    SetMode,          // the old file's permission bits on the new one
    WriteContents,
    SyncContents,  // fsync of the new file
    LinkName,      // a name for the unnamed file: the target's (a new file) or a short one
    Rename,        // the new file into the target's place
    SyncFolder,    // fsync of the folder
};

struct AtomicWriteOptions {
    AtomicWriteOptions() = default;
    explicit AtomicWriteOptions(bool unnamed) : unnamedTemporary(unnamed) {}

    // False skips the unnamed temporary file and always takes the short named one, as on a
    // file system without O_TMPFILE.
    bool unnamedTemporary = true;
    // Asked before each step; an errno it returns makes that step fail with it, without the
    // system being asked, as a full disk or a failing device would. Tests and the fuzz target
    // go through the writer's failure paths this way; 0 lets the step run.
    std::function<int(WriteStep)> fault;
};

FileResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                               const AtomicWriteOptions& options = {});

FileResult WriteFileAtomically(const std::string& path, std::string_view text,
                               const AtomicWriteOptions& options = {});

}  // namespace kalmir
