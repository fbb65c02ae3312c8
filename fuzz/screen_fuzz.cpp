// libFuzzer target for the graph screen: reading a file and drawing it with any settings
// (build and run with fuzz/run_screen.sh; the input layout is described in
// fuzz/screen_entry.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/screen_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return screen_fuzz::runInput(data, size);
}
