// A viewer for the graph-screen tests: a real console, a device that is never asked for input,
// and a sweep filled by hand. Helpers read pages back as pixels and as text.
#pragma once

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "core/markers.h"
#include "core/program.h"
#include "core/viewer.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "platform/screen_text.h"
#include "tests/support/cells.h"
#include "tests/support/null_device.h"

namespace display_test {

// One program as it stands after a file was loaded: default scales, markers at 100 and 200
// pixels, every point present.
struct Screen {
    explicit Screen(const Program& p) : v(p, con, dev) {
        resetScales(v);
        v.st.scanDone = 1;
        linearSweep(401, 1e6, 5e6);
    }

    void sweep(int n, double fmin, double fmax, bool log) {
        v.sd.pointCount = static_cast<int16_t>(n);
        v.st.freqMin = fmin;
        v.st.freqMax = fmax;
        v.st.center = (fmax + fmin) / 2;
        v.st.span = fmax - fmin;
        v.st.sweepLog = log ? 1 : 0;
        for (int k = 0; k < n; ++k)
            v.sd.freqPlot[k] = log ? fmin * std::pow(fmax / fmin, static_cast<double>(k) / (n - 1))
                                   : fmin + (fmax - fmin) * k / (n - 1);
        v.st.marker1Index = markerIndex(v.st, v.sd, v.st.marker1Offset);
        v.st.marker2Index = markerIndex(v.st, v.sd, v.st.marker2Offset);
    }
    void linearSweep(int n, double fmin, double fmax) { sweep(n, fmin, fmax, false); }
    void logSweep(int n, double fmin, double fmax) { sweep(n, fmin, fmax, true); }

    // Every point of every curve store set to one value.
    void fill(double c1, double c2, double c1b, double c2b) {
        for (int k = 0; k < kStoreSize; ++k) {
            v.sd.curve1[k] = c1;
            v.sd.curve2[k] = c2;
            v.sd.curve1B[k] = c1b;
            v.sd.curve2B[k] = c2b;
        }
    }

    int pixel(int page, int x, int y) const {
        return con.page(page)[static_cast<size_t>(y) * Console::kWidth + static_cast<size_t>(x)];
    }

    // The text of cells col .. col + len - 1 of a row, in UTF-8; '?' for a cell that is no glyph.
    std::string text(int page, int row, int col, int len) const {
        std::string s;
        for (int c = col; c < col + len; ++c) {
            const int ch = cellChar(con, page, row, c);
            s += ch < 0 ? std::string("?") : cp437ToUtf8(static_cast<uint8_t>(ch));
        }
        return s;
    }

    // The colours found in one text cell.
    std::set<int> cellColours(int page, int row, int col) const {
        return support::cellColours(con, row, col, page);
    }

    // How many pixels of the graph rectangle on a page have one colour.
    int graphPixels(int page, int colour) const {
        int n = 0;
        for (int y = 3; y <= 693; ++y)
            for (int x = 3; x <= 803; ++x) n += pixel(page, x, y) == colour;
        return n;
    }

    Console con;
    // Drawing uses only the console; a test that reached the device would be wrong.
    support::NullDevice dev;
    Viewer v;
};

// Nearest pixel, halves away from zero, as lines are placed.
inline int px(double c) {
    return static_cast<int>(std::lround(c));
}

}  // namespace display_test
