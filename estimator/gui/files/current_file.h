#pragma once
// The file the estimate belongs to, as the main window's title shows it: the program's name,
// a dash and the file's name, with the toolkit's modified marker while the values differ
// from those of the last open or save. Values are compared, not edits counted, so an edit
// and its undo leave no marker.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "estimate.h"

namespace kalmir::gui {

class CurrentFile {
public:
    // How a file became the estimate's.
    enum class Taken {
        Read,     // opened: the values are the file's
        Written,  // saved: the file holds the values
        Named,    // to be created by the next Save: nothing is in it yet
    };

    explicit CurrentFile(QWidget* window);

    void Take(const QString& path, Taken how, const Estimate& e);
    // After every change of the values.
    void Refresh(const Estimate& e);

    const QString& path() const { return path_; }
    // Whether the values differ from what the file holds (always, before it was written).
    bool modified(const Estimate& e) const;
    // Whether replacing the values loses work: they differ from what the file holds, or,
    // while no file holds the estimate, from the defaults.
    bool unsaved(const Estimate& e) const;

private:
    struct Values {
        NodeType config = NodeType::None;
        std::array<std::int32_t, kFieldCount> value{};
        bool operator==(const Values&) const = default;
    };
    static Values Of(const Estimate& e);

    QPointer<QWidget> window_;
    QString path_;
    std::optional<Values> saved_;  // what the file holds, when it holds an estimate
};

// The main window's title for the file `path` (none when empty), with the toolkit's
// placeholder for the modified marker after the name.
QString MainWindowTitle(const QString& path);

}  // namespace kalmir::gui
