// Major Node Activation: storage of each field, the task totals majcommon / majprivate and
// the amounts the totals hold for the ACBs, the defined LUs, the MPC modules and the
// private base.

#include "arithmetic.h"
#include "cost_table.h"
#include "estimate.h"
#include "storage_sums.h"

namespace kalmir {
namespace {

// The fields summed into majcommon and majprivate by the full calculation, in the order of
// the sums: together, every field of the task with a figure.
using CommonFields =
    Fields<2, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 45, 46, 47, 121, 122, 123, 124, 120>;
using PrivateFields = Fields<65, 48, 50, 67, 68, 69, 70, 22, 7>;

// Fields read by the private base.
bool ReadByPrivateBase(int n) {
    // These are exactly the fields that CalcPriBase multiplies. A field added to that sum must be
    // listed here too, or priBaseK and majprivate stay stale when the field changes alone.
    switch (n) {
        case 5:
        case 11:
        case 14:
        case 16:
        case 22:
        case 47:
        case 120: return true;
        default: return false;
    }
}

bool IsSubareaDefaultField(int n) {
    switch (n) {
        case 5:
        case 6:
        case 11:
        case 12:
        case 13:
        case 22: return true;
        default: return false;
    }
}

// The reserve is added to the count before the multiplication, so 0 defined LUs still yield the
// reserve's share. The result is in K and belongs to majcommon, although field 50's own figure is
// private.
double DefinedLUPart(std::int32_t definedLUs) {
    return static_cast<double>(I64(definedLUs) + Whole("LUTableReserve")) * Cost("LUTableEntry") / 1024.0;
}

// Field 125 at 0 switches both ACB amounts off whatever field 126 holds. CalcMajor(125) does not
// come here, so a change of field 125 reaches the totals through CalcMajor(126) or InitCalcMajor.
void SetACBs(Estimate& e) {
    if (e.fieldlst[125].Value == 0) {
        e.priACBsK = e.comACBsK = 0;
    } else {
        e.priACBsK = e.fieldlst[126].Value / 1024.0 * Whole("AcbPrivate");
        e.comACBsK = e.fieldlst[126].Value / 1024.0 * Whole("AcbCommon");
    }
}

// One fixed amount from the first MPC major node on: 1 and 50 nodes give the same.
double MPCModules(std::int32_t mpcMajorNodes) {
    return mpcMajorNodes == 0 ? 0.0 : Cost("MpcModulesK");
}

// The storage of one field by its formula; kNoStorage for fields without a figure. Inlined,
// so that the full calculation, which asks for every field by its number, computes each
// figure straight from its formula.
[[gnu::always_inline]] inline double MajorFigure(const Estimate& e, int n) {
    auto V = [&](int i) { return e.fieldlst[static_cast<std::size_t>(i)].Value; };
    const std::int32_t v = V(n);
    const std::int64_t buffer = I64(V(3)) + Whole("IobufPrefix");
    switch (n) {
        case 2: return static_cast<double>(Whole("TraceTableUnitK") * I64(v) + Whole("TraceTableFixedK"));
        case 5: return ToK(I64(v) * Whole("Tolv"));
        // A dependent field costs nothing while its main field is 0, even if its own value is
        // still above 0. The same guard stands in the other conditional cases below.
        case 6: return V(5) == 0 ? 0.0 : ToK(buffer * v * Whole("MaxbfruCopies"));
        case 7: return v == 0 ? 0.0 : Cost("Q58SupportK");
        case 8: return V(7) == 0 ? 0.0 : v / 1024.0 * Whole("XcaMajorNode") + Cost("XcaSupport") / 1024.0;
        case 9: return V(7) == 0 ? 0.0 : v / 1024.0 * Cost("Q58Adapter");
        case 10: return V(7) == 0 ? 0.0 : v / 1024.0 * Whole("Q58Line");
        case 11: return ToK(I64(v) * Whole("Ctc"));
        case 12:
        case 13: return V(11) == 0 ? 0.0 : ToK(I64(v) * Whole("CtcBuffer"));
        case 14: return ToK(I64(v) * (IsEndNodeType(e.config) ? Whole("SnaPUEndNode") : Whole("SnaPU")));
        case 15: return V(14) == 0 ? 0.0 : ToK(buffer * v * Whole("MaxbfruCopies"));
        case 16: return ToK(I64(v) * (Whole("NonSnaTerminal") + buffer));
        // The size in field 17 multiplies straight into the figure without ToK: 4 buffers of size
        // 8 store 32.
        case 18: return static_cast<double>(I64(v) * V(17));
        case 20: return static_cast<double>(I64(v) * V(19));
        case 22: return ToK(I64(v) * Whole("CommSubarea"));
        case 45: return ToK(I64(v) * Whole("DependentLU"));
        case 46: return ToK(I64(v) * Whole("BfIndependentLU"));
        case 47: return ToK((I64(v) + Whole("SubareaExtraEntries")) * Whole("SubareaEntry"));
        case 48: return ToK(I64(v) * Whole("DefinedPU"));
        case 50: return ToK(I64(v) * Whole("DefinedLU"));
        case 65: return ToK(I64(v) * Whole("Line"));
        case 67: return V(66) == 0 ? 0.0 : ToK(I64(v) * Whole("SwitchedPU"));
        case 68:
            // The second term follows field 66, not this field's value. With 0 here and 2 in field
            // 66 the figure is still that of two switched nodes, and fields 69 and 70 each add the
            // same term again.
            return V(66) == 0 ? 0.0 : ToK(Whole("DialNumber") * I64(v) + Whole("SwitchedNode") * I64(V(66)));
        case 69:
            return V(66) == 0 ? 0.0 : ToK(Whole("GroupName") * I64(v) + Whole("SwitchedNode") * I64(V(66)));
        case 70:
            return V(66) == 0 ? 0.0
                              : ToK(Whole("PathStatement") * I64(v) + Whole("SwitchedNode") * I64(V(66)));
        case 120: return ToK(I64(v) * Whole("MpcMajorNode"));
        case 121:
        case 122: return V(120) == 0 ? 0.0 : ToK(I64(v) * Whole("MpcAddress"));
        case 123:
        case 124: return V(120) == 0 ? 0.0 : ToK(I64(v) * Whole("MpcBuffer"));
        default: return kNoStorage;
    }
}

// Stores the figure of each field and returns `sum` plus them, in the order given.
template <int... N>
[[gnu::always_inline]] inline double StoreFigures(Estimate& e, double sum, Fields<N...>) {
    ((sum += (e.fieldlst[static_cast<std::size_t>(N)].Storage = MajorFigure(e, N))), ...);
    return sum;
}

}  // namespace

double Estimate::CalcPriBase() const {
    auto V = [&](int i) { return I64(fieldlst[static_cast<std::size_t>(i)].Value); };
    // The sum stays in 64-bit integers and is divided by 1024 once at the end, so no term is
    // rounded on its own.
    const std::int64_t sum = Whole("CtcPrivate") * V(11) + Whole("MpcPrivate") * V(120) +
                             Whole("CommSubareaPrivate") * V(22) + Whole("PUPrivate") * (V(14) + V(16)) +
                             Whole("SubareaPrivate") * V(47) + Whole("TolvPrivate") * V(5);
    return (static_cast<double>(sum) + Cost("MajorPrivateFixed")) / 1024.0;
}

// Brings the totals up to date after one field's Value has changed, by adding new minus old
// storage. This works only if the totals already contain the old Storage, so InitCalcMajor has to
// have run before. A repeated call with the same value adds 0. Network private storage also reads
// fields 14 and 16 but is not touched here; UpdateNetPrivate renews it.
void Estimate::CalcMajor(int index) {
    if (index < 0 || index >= kFieldCount) return;
    record& f = fieldlst[static_cast<std::size_t>(index)];
    const double oldStorage = f.Storage;
    const std::int32_t v = f.Value;

    switch (index) {
        // These have no figure of their own but feed others: 3 feeds 6, 15 and 16; 17 feeds 18; 19
        // feeds 20; 66 feeds 67 to 70. Those keep their old Storage until CalcMajor is called for
        // each of them or everything is recalculated.
        case 3:
        case 17:
        case 19:
        case 66:
        case 125: break;
        case 120: {
            const double oldMPC = MPCmodulesK;
            MPCmodulesK = MPCModules(v);
            f.Storage = MajorFigure(*this, 120);
            majcommon += f.Storage - oldStorage;
            // MajorFigure gives these four 0 once field 120 is 0, so their stored amounts must
            // leave majcommon now. Setting Storage to 0 keeps a later call from subtracting them
            // again. When field 120 rises from 0, each needs its own call to count again.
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
            // The ACB amounts are kept outside any field's Storage, so the old pair is saved
            // before SetACBs overwrites it and then exchanged in both totals.
            const double oldPri = priACBsK, oldCom = comACBsK;
            SetACBs(*this);
            majprivate = majprivate - oldPri + priACBsK;
            majcommon = majcommon - oldCom + comACBsK;
            break;
        }
        default: {
            const double s = MajorFigure(*this, index);
            if (s == kNoStorage) break;  // not a field of this task
            f.Storage = s;
            // The fields named here are added whatever their Stype. None of them may also carry
            // STYPE_COMMON or STYPE_PRIVATE, or the test after this switch counts the change
            // twice: a rise from 10 to 14 K would add 8.
            switch (index) {
                case 5:
                case 11:
                case 14:
                case 16:
                case 47: majcommon += f.Storage - oldStorage; break;
                case 22:
                    // Comm. subareas are private storage, as the full calculation counts them.
                    majprivate += f.Storage - oldStorage;
                    break;
                case 50: {
                    majprivate += f.Storage - oldStorage;
                    const double oldRTDE = RTDEtotal;
                    RTDEtotal = DefinedLUPart(v);
                    majcommon = majcommon - oldRTDE + RTDEtotal;
                    break;
                }
                default: break;
            }
            if (f.Stype == STYPE_COMMON)
                majcommon += f.Storage - oldStorage;
            else if (f.Stype == STYPE_PRIVATE)
                majprivate += f.Storage - oldStorage;
            break;
        }
    }

    // The base is computed afresh and only its difference enters majprivate: from 20 to 26 K adds
    // 6. This comes on top of the field's own storage change above.
    if (ReadByPrivateBase(index)) {
        const double base = CalcPriBase();
        majprivate += base - priBaseK;
        priBaseK = base;
    }

    if (firstrun == 0) {
        // HasSubareaSupport is also false for a node type not chosen yet, so the default becomes 0
        // there too. It has to be set before the edit state is refreshed.
        if (IsSubareaDefaultField(index) && !HasSubareaSupport(config)) f.Default = 0;
        RefreshEditState(Frame::Major, index);
    }
    ShowTaskTotals(Frame::Major, majcommon, majprivate);
    if (firstrun == 0) ShowOverallTotals();
}

// Computes everything from the current values and sets each amount that CalcMajor later subtracts
// as the old one: the Storage of the summed fields, both ACB parts, MPCmodulesK, RTDEtotal and
// priBaseK. An amount added to a total here needs a matching exchange in CalcMajor. Nothing is
// displayed.
void Estimate::InitCalcMajor() {
    const double common = StoreFigures(*this, 0.0, CommonFields{});
    const double priv = StoreFigures(*this, 0.0, PrivateFields{});
    SetACBs(*this);
    MPCmodulesK = MPCModules(fieldlst[120].Value);

    RTDEtotal = DefinedLUPart(fieldlst[50].Value);
    majcommon = common + comACBsK + RTDEtotal;

    priBaseK = CalcPriBase();
    majprivate = priBaseK + MPCmodulesK + priv + priACBsK;
}

}  // namespace kalmir
