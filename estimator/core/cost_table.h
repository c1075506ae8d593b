#pragma once
// What the resources of an estimate cost: every constant of the storage formulas, once. The
// calculations, the equation lines and the help panels all read them from here, the code by
// name at compile time and the help panel sources by the same names ({{cost:DefinedPU}}, or
// DefinedPU in a formula), so a cost is changed in this table and nowhere else.
//
// Amounts are in bytes unless the name ends in K (kilobytes); the remaining rows are counts
// and factors. Where several fields share one entry, they share one fact: an I/O buffer's
// control information, a TG, the storage below the 16 MB line of each connection.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalmir {

struct CostEntry {
    std::string_view name;
    double value;
};

inline constexpr CostEntry kCostTable[] = {
    // Major Node Activation
    {"TraceTableUnitK", 4},         // per unit of the trace table size (field 2)
    {"TraceTableFixedK", 16},       //   and once
    {"IobufPrefix", 94},            // control information of every I/O buffer (IOBUF size, field 3)
    {"MaxbfruCopies", 2},           // MAXBFRU buffers are counted for data in and out (6, 15)
    {"Tolv", 1184},                 // per TOLV (5)
    {"TolvPrivate", 1024},          //   in the fixed private storage
    {"Q58SupportK", 112},           // once there is a Q58 (7)
    {"XcaMajorNode", 3232},         // per XCA major node (8)
    {"XcaSupport", 8232},           //   and once
    {"Q58Adapter", 43000},          // (9)
    {"Q58Line", 1680},              // (10)
    {"Ctc", 1438},                  // (11)
    {"CtcPrivate", 448},            //   in the fixed private storage
    {"CtcBuffer", 4096},            // per MAXBFRU buffer of the CTCs and xCTCs (12, 13)
    {"SnaPU", 2610},                // per SNA PU (14) on Network Node, Subarea, Interchange Node
    {"SnaPUEndNode", 2684},         //   on End Node and Migration Data Host
    {"NonSnaTerminal", 1172},       // per Non-SNA terminal (16), besides one I/O buffer
    {"PUPrivate", 236},             // per SNA PU and Non-SNA terminal, in the fixed private storage
    {"CommSubarea", 1984},          // (22)
    {"CommSubareaPrivate", 984},    //   in the fixed private storage
    {"DependentLU", 123},           // (45)
    {"BfIndependentLU", 254},       // (46)
    {"SubareaEntry", 4},            // per entry of the subarea table (47)
    {"SubareaExtraEntries", 1},     //   entries beyond the max subarea number
    {"SubareaPrivate", 4},          //   per subarea number, in the fixed private storage
    {"DefinedPU", 288},             // (48)
    {"DefinedLU", 260},             // (50)
    {"LUTableEntry", 0.088},        //   resource tables, per defined LU
    {"LUTableReserve", 1000},       //   and for a reserve of that many LUs
    {"Line", 236},                  // (65)
    {"SwitchedPU", 152},            // (67), while there are switched nodes (66)
    {"DialNumber", 37},             // (68)
    {"GroupName", 8},               // (69)
    {"PathStatement", 21},          // (70)
    {"SwitchedNode", 4},            // per switched node, in each of 68, 69 and 70
    {"MpcMajorNode", 1504},         // (120)
    {"MpcPrivate", 448},            //   in the fixed private storage
    {"MpcModulesK", 16},            //   once there is an MPC major node
    {"MpcAddress", 1563},           // per READ and WRITE address (121, 122)
    {"MpcBuffer", 4096},            // per READ and WRITE buffer (123, 124)
    {"AcbPrivate", 606},            // per application control block of session managers (126)
    {"AcbCommon", 2728},            //
    {"MajorPrivateFixed", 304004},  // the fixed private storage, before what the fields add

    // Network Activation
    {"ActivatedResource", 6},           // per activated PU and LU (49, 51)
    {"ActivatedResourcePrivate", 488},  //   in the task's private storage
    {"NetPUPrivate", 48},               // per SNA PU and Non-SNA terminal (14, 16), private
    {"ActivatedDependentLU", 168},      // (52)

    // Session Establishment
    {"LuLuBfSession", 168},               // (53)
    {"PersistentSession", 36},            // (54)
    {"PersistentBlock", 64},              //   per block of persistent sessions, and one block more
    {"PersistentSessionsPerBlock", 138},  //
    {"QiraLU", 3243},                     // (55), besides one I/O buffer
    {"NonQiraLU", 485},                   // (56)
    {"LU62Appl", 56910},                  // (57)
    {"LU62Session", 911},                 // (58)
    {"LU62Conversation", 282},            // (59)
    {"CiphraSession", 80},                // (60)
    {"Compression", 88},                  // (61)
    {"LUWithAppl", 346},                  // (71)
    {"CrossDomainLUSession", 346},        // (73)
    {"CrossNetworkApplSession", 994},     // (74)
    {"CrossNetworkGateway", 1098},        // (76)
    {"SameDomainLU62Session", 386},       // (77)
    {"CrossDomainLU62Session", 434},      // (78)
    {"CrossNetworkLU62Session", 706},     // (79)
    {"IndependentLU", 384},               // (80)
    {"DynamicLU", 272},                   // (81)
    {"CrossDomainApplSession", 762},      // (112)
    {"RoutedLUWithAppl", 910},            // (115)
    {"CrossNetworkLUSession", 514},       // (119)
    {"XApplSessionCommon", 348},          // per cross-node (145) and cross-network (148) APPL session
    {"XnodeApplSessionPrivate", 978},     // (145)
    {"XnodeLUSession", 410},              // (146)
    {"XnodeLU62Session", 434},            // (147)
    {"XnetApplSessionPrivate", 1176},     // (148)
    {"XnetLUSession", 1176},              // (149)

    // Dynamic Definition
    {"DeviceLUBuffers", 0.75},        // I/O buffers per device-type LU activated (62)
    {"DynamicSessionCommon", 624},    // per session: the larger of 63 and 64
    {"DynamicSession", 744},          // private, per session on a Subarea node and per activated PU or LU
    {"DynamicSessionAppn", 2710},     // private, per session on the other node types
    {"DynamicDefinedResource", 336},  // private, per defined PU (48) and LU (50) and per line (65) count
    {"DynamicLineCount", 2},          // the count of each line
    {"DynamicPrivateFixedK", 20},     //

    // APPN Network Setup
    {"RegisteredResource", 105},         // (102)
    {"DefinedDestination", 105},         // (103)
    {"AdjacentENPrivate", 2760},         // (104)
    {"AdjacentENCommon", 2204},          //
    {"AdjacentNNPrivate", 3766},         // (107)
    {"AdjacentNNCommon", 1780},          //
    {"ConnectionNetworkPrivate", 3766},  // (111)
    {"ConnectionNetworkCommon", 1780},   //
    {"NetworkNode", 205},                // (109)
    {"EndNode", 205},                    // (110)
    {"CosNetworkNodeWeight", 3},         // class of service (108): each network node counts this much,
    {"CosEndNodeWeight", 2},             //   each end node this much,
    {"CosRouteBytes", 32},               //   and their sum so many bytes, once and once more for every
    {"CosGroup", 10},                    //   so many classes of service, or part of it,
    {"CosOffset", 2},                    //   counted from this one on;
    {"CosEntryPart1", 49},               //   every class of service adds the three parts
    {"CosEntryPart2", 96},               //
    {"CosEntryPart3", 200},              //
    {"DirectoryEntry", 105},             // per directory entry (100 capped by DIRSIZE, 140)
    {"Tree", 56},                        // per tree in network (141)
    {"TreeNetworkNode", 112},            //   per network node (109)
    {"TreeCosFactor", 0.67},             //   per class of service (108) this share
    {"TreeCosBytes", 96},                //   of so many bytes
    {"Tg", 228},                         // per TG (142, 143) and direction (144)
    {"TgDirections", 2},                 // a network node TG is kept for both directions
    {"AppnNetworkNodeCommonK", 2552},    // the fixed storage of the task on a Network or Interchange Node
    {"AppnNetworkNodePrivateK", 4476},   //
    {"AppnEndNodeCommonK", 2404},        // on the other node types
    {"AppnEndNodePrivateK", 4292},       //

    // Overall totals and breakdown
    {"SubareaFixedCommonK", 2392},   // a Subarea node's totals hold these in place of APPN's
    {"SubareaFixedPrivateK", 3580},  //
    {"BelowLineCommonK", 236},       // common storage below the 16 MB line, fixed,
    {"QiraLUBelowLine", 312},        //   per QIRA LU (55)
    {"BelowLineConnection", 80},     //   per TOLV, CTC, SNA PU and MPC major node (5, 11, 14, 120)
    {"BelowLinePrivateK", 64},       // private storage below the line
    {"DsdbResourcesPerRecord", 29},  // directory-services databases: unique destination resources (100)
    {"DsdbRecordsPerBlock", 6},      //
    {"TrsdbVirtualTg", 69},          // topology database, per direction of a virtual TG (143),
    {"TrsdbTg", 60},                 //   per direction of a network node TG (144) and per end node TG (142),
    {"TrsdbNode", 48},               //   per network node, end node and connection network (109 to 111),
    {"TrsdbFixed", 52},              //   and once
    {"DatabaseBlock", 6000},         // bytes in a block of the databases (BLKSIZE)
};

// The value of the cost of that name. A name that is not in the table does not compile.
consteval double Cost(std::string_view name) {
    for (const CostEntry& c : kCostTable)
        if (c.name == name) return c.value;
    throw "no cost of that name";
}

// A whole-number cost, for the integer products of the formulas.
consteval std::int64_t Whole(std::string_view name) {
    const double v = Cost(name);
    if (v != static_cast<double>(static_cast<std::int64_t>(v))) throw "not a whole number";
    return static_cast<std::int64_t>(v);
}

// Amounts derived from the table, under names of their own for the help panels.
inline constexpr CostEntry kDerivedCosts[] = {
    {"CosEntry", Cost("CosEntryPart1") + Cost("CosEntryPart2") + Cost("CosEntryPart3")},
};

// Every cost by name, derived ones included: for the help panel sources.
std::optional<double> FindCost(std::string_view name);
// The cost as the help shows it: a whole number as such, else its shortest decimals.
std::string CostText(double value);

}  // namespace kalmir
