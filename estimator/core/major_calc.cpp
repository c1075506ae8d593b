// Major Node Activation: storage of each field, the task totals majcommon / majprivate and
// the amounts the totals hold for the ACBs, the defined LUs, the MPC modules and the
// private base.

#include "arithmetic.h"
#include "estimate.h"
#include "menu_ids.h"

namespace kalmir {
namespace {

// Fields summed into majcommon and majprivate by the full calculation.
constexpr int kCommon[] = {2, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 45, 46, 47, 121, 122, 123, 124, 120};
// Together with kCommon this holds each field InitCalcMajor works out, exactly once. A field put
// in both lists would count twice, and one in neither would have storage that no total shows.
constexpr int kPrivate[] = {65, 48, 50, 67, 68, 69, 70, 22, 7};

// Fields read by the private base.
bool ReadByPrivateBase(int n) {
    // Must name the same fields that CalcPriBase reads. If a field is added to that formula but
    // not here, CalcMajor leaves priBaseK and majprivate at their old amounts until the next full
    // calculation.
    switch (n) {
        case 5: case 11: case 14: case 16: case 22: case 47: case 120: return true;
        default: return false;
    }
}

// The MPC fields 120 to 124 are not in this set, so CalcMajor leaves their defaults alone.
bool IsSubareaDefaultField(int n) {
    switch (n) {
        case 5: case 6: case 11: case 12: case 13: case 22: return true;
        default: return false;
    }
}

// The count is widened before 1000 is added, so a count near the 32-bit limit cannot overflow. The
// part is never 0 for a count of 0: 1000 * 0.088 / 1024 is about 0.086.
double DefinedLUPart(std::int32_t definedLUs) {
    return static_cast<double>(I64(definedLUs) + 1000) * 0.088 / 1024.0;
}

}  // namespace

// The storage of one field by its formula; kNoStorage for fields without a figure.
static double MajorFigure(const Estimate& e, int n) {
    // Yields 32-bit values, so the formulas below widen one factor with I64 before multiplying; a
    // plain product of two large values could overflow.
    auto V = [&](int i) { return e.fieldlst[static_cast<std::size_t>(i)].Value; };
    const std::int32_t v = V(n);
    const std::int64_t iobuf94 = I64(V(3)) + 94;
    switch (n) {
        // Not passed through ToK: a value of 10 gives 56 as it stands. Fields 18 and 20 likewise
        // store the plain product of number and size.
        case 2: return static_cast<double>(4 * I64(v) + 16);
        case 5: return ToK(I64(v) * 1184);
        case 6: return V(5) == 0 ? 0.0 : ToK(iobuf94 * v * 2);
        case 7: return v == 0 ? 0.0 : 112.0;
        // The constant is added even when this field is 0, as long as field 7 is not: 1024 gives
        // 3232 + 8.0390625 = 3240.0390625.
        case 8: return V(7) == 0 ? 0.0 : v / 1024.0 * 3232 + 8.0390625;
        case 9: return V(7) == 0 ? 0.0 : v / 1024.0 * 43000;
        case 10: return V(7) == 0 ? 0.0 : v / 1024.0 * 1680;
        case 11: return ToK(I64(v) * 1438);
        case 12:
        case 13: return V(11) == 0 ? 0.0 : ToK(I64(v) * 4096);
        case 14: return ToK(I64(v) * (IsEndNodeType(e.config) ? 2684 : 2610));
        case 15: return V(14) == 0 ? 0.0 : ToK(iobuf94 * v * 2);
        case 16: return ToK(I64(v) * (I64(V(3)) + 1266));
        case 18: return static_cast<double>(I64(v) * V(17));
        case 20: return static_cast<double>(I64(v) * V(19));
        case 22: return ToK(I64(v) * 1984);
        case 45: return ToK(I64(v) * 123);
        case 46: return ToK(I64(v) * 254);
        case 47: return ToK(4 * I64(v) + 4);
        case 48: return ToK(I64(v) * 288);
        case 50: return ToK(I64(v) * 260);
        case 65: return ToK(I64(v) * 236);
        case 67: return V(66) == 0 ? 0.0 : ToK(I64(v) * 152);
        // Fields 68 to 70 also take in 4 for each unit of field 66, so their storage changes with
        // field 66 even when their own value does not.
        case 68: return V(66) == 0 ? 0.0 : ToK(37 * I64(v) + 4 * I64(V(66)));
        case 69: return V(66) == 0 ? 0.0 : ToK(8 * I64(v) + 4 * I64(V(66)));
        case 70: return V(66) == 0 ? 0.0 : ToK(21 * I64(v) + 4 * I64(V(66)));
        case 120: return ToK(I64(v) * 1504);
        case 121:
        case 122: return V(120) == 0 ? 0.0 : ToK(I64(v) * 1563);
        case 123:
        case 124: return V(120) == 0 ? 0.0 : ToK(I64(v) << 12);
        // Fields 3, 17, 19, 66, 125 and 126 end here too: they only feed other figures or the ACB
        // amounts.
        default: return kNoStorage;
    }
}

// Reads values and no storage, so it can run before or after the storage figures are renewed. With
// all seven fields at 0 it gives 304004 / 1024 = 296.87890625, and each unit of field 5 adds
// exactly 1.
double Estimate::CalcPriBase() const {
    auto V = [&](int i) { return I64(fieldlst[static_cast<std::size_t>(i)].Value); };
    const std::int64_t sum = 448 * V(11) + 448 * V(120) + 984 * V(22) + 236 * (V(14) + V(16)) +
                             4 * V(47) + 1024 * V(5);
    return (static_cast<double>(sum) + 304004.0) / 1024.0;
}

// Brings the totals up to date after one value has changed, by adding the difference between new
// and old storage. The new value must already be in the field, and the totals must already match
// the old storage, as InitCalcMajor leaves them. Fields that depend on this one are mostly left to
// the further steps of its recalculation plan.
void Estimate::CalcMajor(int index) {
    if (index < 0 || index >= kFieldCount) return;
    record& f = fieldlst[static_cast<std::size_t>(index)];
    const double oldStorage = f.Storage;
    const std::int32_t v = f.Value;

    switch (index) {
        // These have no storage of their own, so the totals stay put here; the menu and the totals
        // are still shown below.
        case 3: case 17: case 19: case 66: case 125:
            break;
        case 120: {
            const double oldMPC = MPCmodulesK;
            // A flat amount for one or more MPC major nodes: going from 1 to 5 changes nothing
            // here, going from 1 to 0 takes 16 off majprivate.
            MPCmodulesK = v == 0 ? 0.0 : 16.0;
            f.Storage = MajorFigure(*this, 120);
            majcommon += f.Storage - oldStorage;
            // The dependants' storage leaves majcommon together with the main field. Because it is
            // also set to 0, recalculating them afterwards finds no difference and cannot subtract
            // it twice.
            if (v == 0) {
                for (int n : {123, 124, 121, 122}) {
                    record& d = fieldlst[static_cast<std::size_t>(n)];
                    if (d.Storage > 0) {
                        majcommon -= d.Storage;
                        d.Storage = 0;
                    }
                }
            }
            majprivate = majprivate - oldMPC + MPCmodulesK;
            break;
        }
        case 126: {
            // Field 126 keeps no storage figure; its effect lives in these two amounts, which are
            // swapped old for new in the totals. With field 125 on, 1024 gives 606 private and
            // 2728 common.
            const double oldPri = priACBsK, oldCom = comACBsK;
            if (fieldlst[125].Value == 0) {
                priACBsK = comACBsK = 0;
            } else {
                priACBsK = v / 1024.0 * 606;
                comACBsK = v / 1024.0 * 2728;
            }
            majprivate = majprivate - oldPri + priACBsK;
            majcommon = majcommon - oldCom + comACBsK;
            break;
        }
        default: {
            const double s = MajorFigure(*this, index);
            if (s == kNoStorage) break;  // not a field of this task
            f.Storage = s;
            // The fields named here are added by number and the others by their Stype below. A
            // named field must therefore have neither STYPE_COMMON nor STYPE_PRIVATE, or its
            // difference would be added twice.
            switch (index) {
                case 5: case 11: case 14: case 16: case 47:
                    majcommon += f.Storage - oldStorage;
                    break;
                case 22:
                    // Comm. subareas are private storage, as the full calculation counts them.
                    majprivate += f.Storage - oldStorage;
                    break;
                case 50: {
                    majprivate += f.Storage - oldStorage;
                    // Defined LUs count on both sides: their storage is private, while this part
                    // is common. It is kept in RTDEtotal so that the next change can take the old
                    // amount out again.
                    const double oldRTDE = RTDEtotal;
                    RTDEtotal = DefinedLUPart(v);
                    majcommon = majcommon - oldRTDE + RTDEtotal;
                    break;
                }
                default:
                    break;
            }
            if (f.Stype == STYPE_COMMON) majcommon += f.Storage - oldStorage;
            else if (f.Stype == STYPE_PRIVATE) majprivate += f.Storage - oldStorage;
            break;
        }
    }

    if (ReadByPrivateBase(index)) {
        // The base is worked out anew as a whole, and only its difference from the remembered one
        // goes into majprivate.
        const double base = CalcPriBase();
        majprivate += base - priBaseK;
        priBaseK = base;
    }

    if (firstrun == 0) {
        // This also holds for a node type not chosen yet, since HasSubareaSupport is true only for
        // Subarea and Interchange Node.
        if (IsSubareaDefaultField(index) && !HasSubareaSupport(config)) f.Default = 0;
        RefreshTaskMenu(Frame::Major, index);
    }
    ShowTaskTotals(Frame::Major, majcommon, majprivate);
    if (firstrun == 0) ShowOverallTotals();
}

// Rebuilds every figure and both totals from the values alone, and shows nothing. It is the
// starting point for the differences CalcMajor adds, so its rules for the ACBs, the MPC modules
// and the defined LUs must stay the same as there.
void Estimate::InitCalcMajor() {
    for (int n : {2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 45, 46, 47, 22, 67, 68,
                  69, 70, 121, 122, 123, 124, 120, 48, 50, 65})
        fieldlst[static_cast<std::size_t>(n)].Storage = MajorFigure(*this, n);

    if (fieldlst[125].Value == 0) {
        priACBsK = comACBsK = 0;
    } else {
        priACBsK = fieldlst[126].Value / 1024.0 * 606;
        comACBsK = fieldlst[126].Value / 1024.0 * 2728;
    }
    MPCmodulesK = fieldlst[120].Value == 0 ? 0.0 : 16.0;

    // Starting from 0 makes repeated calls give the same totals. The storage loop above has to
    // come first, as the sums read its results.
    majcommon = 0;
    for (int n : kCommon) majcommon += fieldlst[static_cast<std::size_t>(n)].Storage;
    RTDEtotal = DefinedLUPart(fieldlst[50].Value);
    majcommon = majcommon + comACBsK + RTDEtotal;

    majprivate = 0;
    priBaseK = CalcPriBase();
    for (int n : kPrivate) majprivate += fieldlst[static_cast<std::size_t>(n)].Storage;
    majprivate = priBaseK + MPCmodulesK + majprivate + priACBsK;
}

}  // namespace kalmir
