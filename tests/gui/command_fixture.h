#pragma once
// What the tests of the menu and file commands share: a file chooser that answers as
// scripted and keeps every request, and the check that the figures on show are those of a
// fresh full calculation of the same field table.

#include <QList>
#include <QStringList>
#include <QTest>
#include <deque>

#include "estimate.h"
#include "files/file_chooser.h"

namespace kalmir::gui::test {

class ScriptedChooser : public FileChooser {
public:
    ScriptedChooser() { SetFileChooser(this); }
    ~ScriptedChooser() override { SetFileChooser(nullptr); }

    // The next dialog ends with OK on `path`.
    void Expect(const QString& path) { answers_.push_back({true, FileDialogResult::DID_OK, 0, path}); }
    void ExpectCancel() { answers_.push_back({true, FileDialogResult::DID_CANCEL, 0, {}}); }
    // The next dialog cannot be shown.
    void ExpectFailure(long code) { answers_.push_back({false, FileDialogResult::DID_CANCEL, code, {}}); }

    FileDialogResult Choose(const FileDialogRequest& r) override {
        requests.append(r);
        if (answers_.empty()) {
            unexpected.append(r.title);
            return {};
        }
        FileDialogResult a = answers_.front();
        answers_.pop_front();
        return a;
    }

    QList<FileDialogRequest> requests;
    QStringList unexpected;

private:
    std::deque<FileDialogResult> answers_;
};

// Every task total and the overall totals equal those of a fresh full calculation of the
// same node type and field table.
inline bool MatchesFullCalculation(const Estimate& e) {
    Estimate full;
    full.config = e.config;
    full.fieldlst = e.fieldlst;
    full.RecalculateAll();
    const double pairs[][2] = {
        {e.majcommon, full.majcommon},     {e.majprivate, full.majprivate},
        {e.netcommon, full.netcommon},     {e.netprivate, full.netprivate},
        {e.sesscommon, full.sesscommon},   {e.sessprivate, full.sessprivate},
        {e.dyncommon, full.dyncommon},     {e.dynprivate, full.dynprivate},
        {e.appncommon, full.appncommon},   {e.appnprivate, full.appnprivate},
        {e.totalcommon, full.totalcommon}, {e.totalprivate, full.totalprivate},
    };
    for (const auto& p : pairs)
        if (p[0] != p[1]) return false;
    return true;
}

}  // namespace kalmir::gui::test
