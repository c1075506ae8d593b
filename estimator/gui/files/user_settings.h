#pragma once
// The desktop program's settings: the recent files and the window places, kept in
// $XDG_CONFIG_HOME/kalmir/kalmir.conf (~/.config/kalmir/kalmir.conf), in the form earlier
// versions wrote (settings_format.h).
//
// The file is read as every file the program reads: opened once, without waiting, and only
// when it is a regular file no larger than kMaxSettingsFileBytes. It is written as every
// file the program writes: through the one atomic writer, which replaces only a regular file
// (through a link, the file the link names), keeps its owner and permissions, and never
// leaves a half-written file. A settings file that cannot be used (a FIFO, a device, a
// socket or a folder in its place, one too large, unreadable, or one that cannot be written)
// is named with the reason on standard error, once in a run; the run then goes on with the
// settings it had (the defaults, when the file could not be read) and saves none, so the
// file stays as it is.
//
// Every Settings object reads the file afresh, so that what another running program saved
// is seen; its changes are written when it goes (or at sync()), merged into what the file
// holds by then.

#include <QString>
#include <QVariant>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "files/settings_format.h"

namespace kalmir::gui {

// Far more than the program ever writes (a few kilobytes), and little enough to read at once.
inline constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

// The settings file's name, as bytes.
std::string SettingsFilePath();

// What a run knows of its settings file.
struct SettingsRunState {
    bool refused = false;    // the file is not used again in this run: it was said why
    SettingsEntries memory;  // the run's settings meanwhile
};

class Settings {
public:
    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    QVariant value(const QString& key) const;
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    void clear();
    // Writes the changes made so far.
    void sync();

private:
    SettingsRunState own_;  // without a run
    SettingsRunState* state_;
    SettingsEntries entries_;                               // as read, with this object's changes
    std::map<QString, std::optional<QByteArray>> changes_;  // nullopt: removed
    bool cleared_ = false;
};

std::unique_ptr<Settings> UserSettings();

// The settings of one run of the program: held by the running program, so that a settings
// file that cannot be used is reported once and the run keeps its settings in memory. Without
// a run, each Settings object looks at the file on its own.
class SettingsRun {
public:
    SettingsRun();
    ~SettingsRun();
    SettingsRun(const SettingsRun&) = delete;
    SettingsRun& operator=(const SettingsRun&) = delete;

private:
    SettingsRunState state_;
    SettingsRunState* outer_;  // the run this one stands in for, if any
};

}  // namespace kalmir::gui
