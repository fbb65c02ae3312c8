// libFuzzer target for the Touchstone reader and the load (build and run with fuzz/run.sh).
//
// The first byte of an input chooses the program and the file's name: bit 0 clear loads into
// reflview, set into transview; bits 1 to 3 pick the name from kNames (bit 1 alone names a
// two-port file). The remaining bytes are the file. It is loaded as a picked file is; an
// accepted file is followed by what the viewer does next: every point is converted in every
// display mode and parameter choice (each choice of the field of a file of more than two
// ports), with several apertures, so that non-finite or odd data read from any file are
// carried through all the arithmetic.
#include <cstddef>
#include <cstdint>

#include "apps/programs.h"
#include "core/port_choices.h"
#include "core/program.h"
#include "core/viewer.h"
#include "platform/console.h"
#include "quantities/derive_sweep.h"
#include "shell/load_sweep.h"
#include "tests/support/null_device.h"

namespace touchstone_fuzz {

const char* const kNames[8] = {"fuzz.s1p", "fuzz.s2p",  "fuzz.s3p", "fuzz.s4p",
                               "fuzz.ts",  "fuzz.s16p", "fuzz.s5p", "fuzz.dat"};

inline const char* nameOf(uint8_t first) {
    return kNames[(first >> 1) & 7];
}

}  // namespace touchstone_fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The viewers live for the whole run, as in a running program, so stale entries of
    // earlier inputs are part of what the load and the arithmetic meet.
    static support::NullDevice dev;
    static Console con;
    static Viewer refl(reflviewProgram(), con, dev);
    static Viewer trans(transviewProgram(), con, dev);
    Viewer& v = (data[0] & 1) != 0 ? trans : refl;
    const char* name = touchstone_fuzz::nameOf(data[0]);
    const char* text = reinterpret_cast<const char*>(data + 1);
    const LoadOutcome load = loadSweep(v, text, size - 1, name);
    if (load.ok != load.reason.empty() || load.reason.size() > 60) __builtin_trap();
    if (!load.ok) return 0;
    if (v.sd.pointCount < kMinPoints || v.sd.pointCount > kMaxPoints) __builtin_trap();
    const Program& prog = v.prog;
    ViewerState& st = v.st;
    static const int32_t apertures[] = {1, 2, 3, 9, 64, 40000};
    const int ports = st.portCount;
    const int choices = ports > 2 ? portChoiceCount(prog, ports) : 3;
    for (int choice = 1; choice <= choices; ++choice) {
        if (ports > 2)
            showPortChoice(v, choice);
        else
            st.paramChoice = choice;
        for (int mode = 0; mode < prog.modeCount; ++mode) {
            st.displayMode = mode;
            st.delayAperture = apertures[(mode + choice) % 6];
            recomputeAllPoints(prog, st, v.sd);
        }
    }
    return 0;
}
