// A library by the NetBIOS module's name that lacks the NETBIOS entry.
extern "C" __attribute__((visibility("default"))) int NETBIOS_NOT_HERE() { return 0; }
