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

    // A sweep of n points on the ideal grid from fmin to fmax, the axis spanning it, and both
    // of the program's parameters holding n points of zeros.
    void sweep(int n, double fmin, double fmax, bool log) {
        v.sd.pointCount = static_cast<int16_t>(n);
        v.st.freqMin = fmin;
        v.st.freqMax = fmax;
        v.st.center = (fmax + fmin) / 2;
        v.st.span = fmax - fmin;
        v.st.sweepLog = log ? 1 : 0;
        Sweep& s = v.sd.sweep;
        s.read.resize(static_cast<size_t>(n));
        s.plot.resize(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            s.plot[k] = log ? fmin * std::pow(fmax / fmin, static_cast<double>(k) / (n - 1))
                            : fmin + (fmax - fmin) * k / (n - 1);
            s.read[k] = k == n - 1 ? fmax : s.plot[k];
        }
        s.ownFrequencies = false;
        s.logarithmic = log;
        s.forgetPlaces();
        v.st.axis = s.axis();
        for (Trace& t : v.sd.param) {
            t.sweep = &s;
            t.filled = true;
            t.db.assign(static_cast<size_t>(n), 0.0f);
            t.deg.assign(static_cast<size_t>(n), 0.0f);
            t.q1.assign(static_cast<size_t>(n), 0.0);
            t.q2.assign(static_cast<size_t>(n), 0.0);
        }
        show();
        for (int i = 0; i < v.st.markerCount; ++i)
            v.st.markers[i].index = markerIndex(v.st, v.sd, v.st.markers[i].offset);
    }
    void linearSweep(int n, double fmin, double fmax) { sweep(n, fmin, fmax, false); }
    void logSweep(int n, double fmin, double fmax) { sweep(n, fmin, fmax, true); }

    // The traces of paramChoice shown, as a recompute shows them.
    void show() { v.sd.show(v.st.paramChoice); }

    // The first and second parameter's quantities (q1, q2) at every point, one value each; the
    // traces of paramChoice shown.
    void fill(double c1, double c2, double c1b, double c2b) {
        for (int k = 0; k < v.sd.param[0].count(); ++k) {
            first().q1[k] = c1;
            first().q2[k] = c2;
            second().q1[k] = c1b;
            second().q2[k] = c2b;
        }
        show();
    }
    Trace& first() { return v.sd.param[0]; }
    Trace& second() { return v.sd.param[1]; }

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
