#pragma once
// The numbers of the input fields that the rules between fields name, each called after its
// label (string 200 + n): the rules, the windows and the tests use these names instead of a
// bare number or a local copy.

namespace kalmir {

// Major Node Activation.
inline constexpr int kTraceTableSize = 2;
inline constexpr int kIOBUFSize = 3;
inline constexpr int kTOLVs = 5;
inline constexpr int kMaxbfruTOLVs = 6;
inline constexpr int kQ58s = 7;
inline constexpr int kXCAMajorNodes = 8;
inline constexpr int kQ58Adapters = 9;
inline constexpr int kQ58Lines = 10;
inline constexpr int kCTCs = 11;
inline constexpr int kMaxbfruCTCs = 12;
inline constexpr int kMaxbfruXCTCs = 13;
inline constexpr int kSNAPUs = 14;
inline constexpr int kMaxbfruPUs = 15;
inline constexpr int kNonSNATerminals = 16;
inline constexpr int kPIUTraceBuffSize = 17;
inline constexpr int kPIUTraceBuffNum = 18;
inline constexpr int kSAWBuffersSize = 19;
inline constexpr int kSAWBuffersNum = 20;
inline constexpr int kCommSubareas = 22;
inline constexpr int kDependentLUs = 45;
inline constexpr int kBFIndependentLUs = 46;
inline constexpr int kMaxSubareaNumber = 47;
inline constexpr int kDefinedPUs = 48;
inline constexpr int kDefinedLUs = 50;
inline constexpr int kLines = 65;
inline constexpr int kSwitchedNodes = 66;
inline constexpr int kSwitchedPUs = 67;
inline constexpr int kDialNumbers = 68;
inline constexpr int kGroupNames = 69;
inline constexpr int kPathStatements = 70;
inline constexpr int kMPCMajorNodes = 120;
inline constexpr int kREADAddresses = 121;
inline constexpr int kWRITEAddresses = 122;
inline constexpr int kREADBuffer = 123;
inline constexpr int kWRITEBuffer = 124;
// The yes/no answer of "Will you have any session manager applications?" (1 for yes).
inline constexpr int kSessionManagerApplications = 125;
inline constexpr int kApplicationControlBlocks = 126;

// Network Activation.
inline constexpr int kActivatedPUs = 49;
inline constexpr int kActivatedLUs = 51;
inline constexpr int kActivatedDependentLUs = 52;
inline constexpr int kDeviceTypeLUsActivated = 62;
inline constexpr int kMaximumLogons = 64;

// Session Establishment.
inline constexpr int kLUsWithAPPLs = 71;
inline constexpr int kCrossDomainLUSess = 73;
inline constexpr int kCrossNetworkApplSess = 74;
inline constexpr int kCrossDomainLU62Sess = 78;
inline constexpr int kDynamicallyDefinedLUs = 81;
inline constexpr int kCrossDomainApplSess = 112;
inline constexpr int kCrossNetworkLUSess = 119;
// The other session window shows these under other numbers (copies of 112, 73, 78, 74, 119).
inline constexpr int kCrossNodeApplSess = 145;
inline constexpr int kCrossNodeLUSess = 146;
inline constexpr int kCrossNodeLU62Sess = 147;
inline constexpr int kCrossNetworkApplSess2 = 148;
inline constexpr int kCrossNetworkLUSess2 = 149;

// APPN Network Setup.
inline constexpr int kUniqueDestinations = 100;
inline constexpr int kDIRSIZE = 140;
inline constexpr int kTreesInNetwork = 141;
inline constexpr int kNetworkNodeTGs = 144;

}  // namespace kalmir
