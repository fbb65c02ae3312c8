// sweepgen: writes one of the long sweeps of the tests and benchmarks (tests/support/
// sweep_files.h) into a file, for measurements of the real programs with them.
//     sweepgen stress|segmented|filter|rlc|manyport POINTS FILE
// stress: the two-port stress sweep, every phase turning half a circle per point; segmented:
// the same over two segments; filter: the band-pass filter model (two-port); rlc: the series
// R-L-C model (one-port); manyport: the coupler network of the load benchmarks, of as many
// ports as FILE's ".sNp" ending names (3 to 99), 16 for any other name.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/sweep_files.h"

namespace {

// N of a name ending in ".sNp" when it is 3 to 99, else 16.
int namedPorts(const std::string& name) {
    const size_t s = name.rfind(".s");
    if (s == std::string::npos || name.size() < s + 4 || (name.back() | 0x20) != 'p') return 16;
    const std::string digits = name.substr(s + 2, name.size() - s - 3);
    if (digits.empty() || digits.size() > 2 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return 16;
    const int n = std::atoi(digits.c_str());
    return n >= 3 ? n : 16;
}

}  // namespace

int main(int argc, char** argv) {
    const int points = argc == 4 ? std::atoi(argv[2]) : 0;
    if (points < 2 || points > 32767) {
        std::fprintf(stderr, "usage: sweepgen stress|segmented|filter|rlc|manyport POINTS FILE\n");
        return 2;
    }
    std::string text;
    if (std::strcmp(argv[1], "stress") == 0)
        text = support::stressSweepFile(points);
    else if (std::strcmp(argv[1], "segmented") == 0)
        text = support::stressSweepFile(points, true);
    else if (std::strcmp(argv[1], "filter") == 0)
        text = support::circuitModelFile(false, points);
    else if (std::strcmp(argv[1], "rlc") == 0)
        text = support::circuitModelFile(true, points);
    else if (std::strcmp(argv[1], "manyport") == 0)
        text = support::manyPortFile(namedPorts(argv[3]), points);
    else {
        std::fprintf(stderr, "sweepgen: no sweep called %s\n", argv[1]);
        return 2;
    }
    FILE* f = std::fopen(argv[3], "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "sweepgen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
