/*
 * Serves settings from a copy of the file taken at construction, while a second map records just
 * what this object changed. On sync() those changes are laid over a fresh reading, so keys saved
 * elsewhere meanwhile survive. Failures go through Refuse(), which moves the state shared through
 * g_run from file to memory; later Settings objects of the same run start from that memory.
 */
#include "files/user_settings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "atomic_file.h"
#include "desktop_texts.h"
#include "file_io.h"
#include "file_texts.h"
#include "format.h"

namespace kalmir::gui {
namespace {

namespace dt = desktop_text;
namespace ft = file_text;

// Each Settings object takes this pointer when it is made and uses it again when it goes, so a
// SettingsRun must outlive the objects made during it.
SettingsRunState* g_run = nullptr;

// $XDG_CONFIG_HOME, or ~/.config where it is not set or not an absolute name.
std::string ConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    }
    return home + "/.config";
}

// No file at all is usable with no entries; `usable` false means something is there that must not
// be overwritten.
struct ReadOutcome {
    bool usable = true;
    SettingsEntries entries;
    std::string problem;  // names the file and what is wrong
};

std::string TooLarge(const std::string& path, long long size) {
    return Format(dt::kSettingsTooLarge, path, size, static_cast<long long>(kMaxSettingsFileBytes));
}

ReadOutcome ReadSettingsFile(const std::string& path) {
    FileResult opened;
    int openError = 0;
    const int fd = OpenFileForReading(path, opened, &openError);
    if (fd < 0) {
        // Only a missing file counts as usable here, which is what lets sync() create it later.
        if (openError == ENOENT) return {};  // none yet: the defaults
        // A socket cannot even be opened; it is named by its kind, as the other kinds are.
        struct stat st {};
        if (openError != 0 && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            return {false, {}, Format(ft::kNotRegularRead, path, FileKindText(st.st_mode))};
        return {false, {}, opened.message};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Kept before close(), which may change errno.
        const int err = errno;
        ::close(fd);
        return {false, {}, Format(ft::kReadError, path, std::strerror(err))};
    }
    if (st.st_size > static_cast<off_t>(kMaxSettingsFileBytes)) {
        ::close(fd);
        return {false, {}, TooLarge(path, st.st_size)};
    }
    // One byte more than may be there tells a file that grew meanwhile.
    std::string text(kMaxSettingsFileBytes + 1, '\0');
    const ssize_t n = ReadFully(fd, text.data(), text.size());
    const int err = errno;
    ::close(fd);
    if (n < 0) return {false, {}, Format(ft::kReadError, path, std::strerror(err))};
    // 1048576 bytes still pass; 1048577 are refused.
    if (static_cast<std::size_t>(n) > kMaxSettingsFileBytes) return {false, {}, TooLarge(path, n)};
    // Without the cut, the buffer's zero bytes would be parsed as settings text.
    text.resize(static_cast<std::size_t>(n));
    return {true, ParseSettings(text), {}};
}

// The run goes on without the file: said once, with what the run does instead.
void Refuse(SettingsRunState& state, const std::string& problem, std::string_view consequence,
            const SettingsEntries& kept) {
    if (!state.refused) {
        const std::string line = Format(dt::kSettingsNotUsed, problem, consequence);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    state.refused = true;
    state.memory = kept;
}

// The folders of the settings file that do not exist yet, private to the user as the
// desktop's rules for configuration folders ask.
void MakeFolders(const std::string& path) {
    // Starts past the root's slash and stops at the last one, so /a/b/kalmir.conf makes /a and
    // /a/b. Results are ignored because folders that exist fail too.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

}  // namespace

std::string SettingsFilePath() {
    return ConfigHome() + "/kalmir/kalmir.conf";
}

// state_ may point into this very object, one reason it cannot be copied.
Settings::Settings() : state_(g_run ? g_run : &own_) {
    if (state_->refused) {
        entries_ = state_->memory;
        return;
    }
    ReadOutcome read = ReadSettingsFile(SettingsFilePath());
    if (read.usable)
        entries_ = std::move(read.entries);
    else
        Refuse(*state_, read.problem, dt::kSettingsDefaults, {});
}

Settings::~Settings() {
    sync();
}

QVariant Settings::value(const QString& key) const {
    const auto it = entries_.find(key);
    // A missing key and a stored @Invalid() both give an invalid QVariant; contains() tells them
    // apart.
    return it == entries_.end() ? QVariant() : DecodeSettingsValue(it->second);
}

bool Settings::contains(const QString& key) const {
    return entries_.count(key) != 0;
}

void Settings::setValue(const QString& key, const QVariant& value) {
    // Encoding at once means value() returns the decoded form: the number 5 comes back as the
    // string "5".
    const QByteArray raw = EncodeSettingsValue(value);
    entries_[key] = raw;
    changes_[key] = raw;
}

void Settings::remove(const QString& key) {
    // With the slash, removing "windows/Major" takes "windows/Major/size" but leaves
    // "windows/Majority".
    const QString below = key + QLatin1Char('/');
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first == key || it->first.startsWith(below)) {
            // The removal is recorded, as sync() would otherwise find the key in the file again
            // and keep it. It must come before erase(), which ends the life of it->first.
            changes_[it->first] = std::nullopt;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void Settings::clear() {
    entries_.clear();
    // Earlier changes are void after clearing; later ones are applied on top of the emptied base.
    changes_.clear();
    cleared_ = true;
}

void Settings::sync() {
    if (!cleared_ && changes_.empty()) return;
    const auto applied = [this](SettingsEntries base) {
        if (cleared_) base.clear();
        for (const auto& [key, value] : changes_) {
            if (value)
                base[key] = *value;
            else
                base.erase(key);
        }
        return base;
    };
    const std::string path = SettingsFilePath();
    if (state_->refused) {
        state_->memory = applied(state_->memory);
    } else if (ReadOutcome now = ReadSettingsFile(path); !now.usable) {
        // entries_ already holds this object's changes, so nothing needs applying.
        Refuse(*state_, now.problem, dt::kSettingsDefaults, entries_);
    } else if (SettingsEntries merged = applied(now.entries); merged != now.entries) {
        // Reached only if the merge differs from the file: setting a value it already has writes
        // nothing.
        MakeFolders(path);
        if (const FileResult written = WriteFileAtomically(path, SettingsText(merged)); !written)
            Refuse(*state_, written.message, dt::kSettingsNotSaved, merged);
    }
    // Leaves the destructor's sync() nothing to repeat.
    changes_.clear();
    cleared_ = false;
}

std::unique_ptr<Settings> UserSettings() {
    return std::make_unique<Settings>();
}

SettingsRun::SettingsRun() : outer_(g_run) {
    g_run = &state_;
}

// Runs nest, so they must end in the reverse order of their making.
SettingsRun::~SettingsRun() {
    g_run = outer_;
}

}  // namespace kalmir::gui
