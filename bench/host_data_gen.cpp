// Writes a generated host data capture for the host-data benchmark: the four header
// messages, then data lines for the used fields (with some other messages, text values and
// four-token lines' worth of variety in between) until the file reaches the size asked for.
//
//   host_data_gen FILE [MEGABYTES]   (default 100)

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "field_table.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: host_data_gen FILE [MEGABYTES]\n");
        return 2;
    }
    const long long target = (argc > 2 ? std::atoll(argv[2]) : 100) * 1000 * 1000;
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::string out =
        "ISTS01I ZELKO DISPLAY CAPTURE FOR STORAGE ESTIMATE\n"
        "IST097I DISPLAY ACCEPTED\n"
        "IST350I DISPLAY TYPE = STORAGE ESTIMATE\n"
        "IST1345I DATA FOLLOWS\n"
        "IST1227I 99 ICN\n";
    std::vector<int> fields;
    for (const auto& d : kalmir::FieldDefs())
        if (d.n != 125) fields.push_back(d.n);
    std::mt19937 gen(12345);
    auto rng = [&gen] { return static_cast<unsigned>(gen()); };
    long long written = 0;
    char line[96];
    while (written < target) {
        const unsigned r = rng() % 100;
        int len;
        if (r < 90) {
            len = std::snprintf(line, sizeof line, "IST1227I %d %u\n", fields[rng() % fields.size()],
                                rng() % 1000);
        } else if (r < 95) {
            len = std::snprintf(line, sizeof line, "IST1228I STATUS OF NODE %u IS ACTIVE\n", rng() % 100000);
        } else if (r < 98) {
            len = std::snprintf(line, sizeof line, "IST1227I 125 %s\n", (rng() & 1) ? "YES" : "NO");
        } else {
            len = std::snprintf(line, sizeof line, "IST1227I %u 12AB\n", rng() % 200);
        }
        out.append(line, static_cast<std::size_t>(len));
        if (out.size() > (1u << 20)) {
            std::fwrite(out.data(), 1, out.size(), f);
            written += static_cast<long long>(out.size());
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), f);
    return std::fclose(f) == 0 ? 0 : 1;
}
