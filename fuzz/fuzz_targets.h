#pragma once
// The bodies of the fuzz targets, shared by the libFuzzer entry points and the regression
// test that runs every kept input in the normal test build. A fault shows as a sanitizer
// report or a failed check (abort).

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "host_data.h"
#include "reports.h"
#include "user_data_file.h"

namespace kalmir::fuzz {

inline void Check(bool ok) {
    if (!ok) std::abort();
}

// kmparser's rules on any text, then the whole transfer, recalculation and report.
inline void HostDataInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HostParse p = ParseHostText(text);
    Check(p.code <= KMP_NOT_IST1345I);
    if (p.code != KMP_OK) return;
    for (int n = 0; n < kFieldCount; ++n) {
        const cmd& c = p.cmdlst[static_cast<std::size_t>(n)];
        Check(c.index == n && c.flag <= 2 && std::memchr(c.result.data(), '\0', c.result.size()) != nullptr);
    }
    Estimate e;
    e.config = HostNodeType(p.cmdlst).value_or(2);
    e.InitializeValues();
    e.RecalculateAtStartUp();
    TransferHostData(e, p.cmdlst);
    // After the range check every used field lies within its limits (field 125 is a yes/no
    // answer and DIRSIZE keeps its default).
    for (const FieldDef& f : FieldDefs()) {
        const record& r = e.fieldlst[static_cast<std::size_t>(f.n)];
        if (f.n != 125) Check(r.Min <= r.Value && r.Value <= r.Max);
    }
    (void)ReportText(e, REPORT_BOTH, "fuzz", ReportTime{1995, 12, 4, 13, 7});
}

// Any bytes as a user data file: refused, or read, written and read back to the same
// records, then calculated and reported.
inline void UserDataInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto decoded = DecodeUserData(std::span(data, size), "fuzz.dat", &problem);
    if (!decoded) {
        Check(!problem.empty());
        return;
    }
    const UserDataImage again = EncodeUserData(decoded->config, decoded->fieldlst);
    const auto round = DecodeUserData(again, "again.dat", &problem);
    Check(round.has_value());
    for (std::size_t n = 0; n < decoded->fieldlst.size(); ++n) {
        const record &a = decoded->fieldlst[n], &b = round->fieldlst[n];
        Check(a.Value == b.Value && a.Max == b.Max && a.Min == b.Min && a.Default == b.Default &&
              a.Oldval == b.Oldval && std::memcmp(&a.Storage, &b.Storage, sizeof a.Storage) == 0 &&
              a.Stype == b.Stype && a.ID == b.ID && a.Dlg == b.Dlg && a.hostdata == b.hostdata &&
              std::strcmp(a.Equation.data(), b.Equation.data()) == 0);
    }
    Estimate e;
    ApplyUserData(e, *decoded);
    (void)ReportText(e, REPORT_BOTH, "fuzz", ReportTime{1995, 12, 4, 13, 7});
    for (int n = 0; n < kFieldCount; ++n) (void)e.EquationLine(n);
    // The values as they stand, taken as values from outside (dependent limits, range check).
    e.hostrange();
    ValidateOutsideValues(e, [](const RangeCorrection&) {});
    e.RecalculateAll();
}

}  // namespace kalmir::fuzz
