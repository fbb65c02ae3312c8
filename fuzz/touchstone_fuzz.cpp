// libFuzzer target for the Touchstone reader (build and run with fuzz/run.sh).
//
// The first byte of an input chooses the reader's mode: bit 0 clear reads as reflview, set as
// transview; bit 1 set makes reflview read two-port lines. The remaining bytes are the file.
// A successful read is followed by what the viewer does next: the sweep is derived and every
// point is converted in every display mode and parameter choice, with several apertures, so
// that non-finite or odd data read from any file are carried through all the arithmetic.
#include <cstddef>
#include <cstdint>

#include "apps/programs.h"
#include "core/program.h"
#include "formats/touchstone.h"
#include "quantities/derive_sweep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The stores live for the whole run, as in the viewer, so stale entries of earlier inputs
    // are part of what the reader and the arithmetic meet.
    static SweepData sd;
    static ViewerState st;
    const bool trans = (data[0] & 1) != 0;
    const int ports = (data[0] & 2) != 0 ? 2 : 1;
    const Program& prog = trans ? transviewProgram() : reflviewProgram();
    st.portCount = ports;
    int nRead = -1;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const bool ok = parseTouchstone(text, size - 1, readerKind(prog), ports, sd, nRead);
    if (nRead < 0 || nRead > kMaxPoints) __builtin_trap();
    if (!ok || nRead < 1) return 0;
    deriveSweep(prog, st, sd, nRead);
    static const int32_t apertures[] = {1, 2, 3, 9, 64, 40000};
    for (int choice = 1; choice <= 3; ++choice) {
        st.paramChoice = choice;
        for (int mode = 0; mode < prog.modeCount; ++mode) {
            st.displayMode = mode;
            st.delayAperture = apertures[(mode + choice) % 6];
            recomputeAllPoints(prog, st, sd);
        }
    }
    return 0;
}
