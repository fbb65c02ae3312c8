// The marker readout values on the composition page 1: frequency and both quantities at each
// marker (rows 45 and 46) and their difference, marker 2 minus marker 1 (row 47).
#include <cmath>
#include <cstring>
#include <string>

#include "display/display_tables.h"
#include "display/redraw.h"
#include "platform/console.h"

namespace {

constexpr int kFreqCol = 13;
constexpr int kFreqWidth = 12;
constexpr const char* kFreqPattern = "#########.##";
constexpr int kActiveCol = 1;  // the free cell before "marker"
constexpr const char* kActiveMark = ">";
constexpr int kMarkerColours[2] = {12, 13};

class Readout {
  public:
    explicit Readout(Viewer& v)
        : con_(v.con),
          st_(v.st),
          sd_(v.sd),
          t_(displayTables(v.prog)),
          md_(v.prog.mode(v.st.displayMode)),
          r_(md_.readout) {}

    void draw() {
        con_.setPages(1, 0);
        con_.setTextColour(15, 0);
        const int m1 = pointIndex(st_.marker1Index);
        const int m2 = pointIndex(st_.marker2Index);
        bool delayMissing = false;
        markerRow(45, m1, delayMissing);
        markerRow(46, m2, delayMissing);
        differenceRow(m1, m2, delayMissing);
        if (st_.markerKeysUsed == 1) activeMark();
    }

  private:
    static int pointIndex(int m) { return m < 0 ? 0 : (m > kMaxPoints ? kMaxPoints : m); }

    bool present(int m) const { return st_.scanDone == 1 || st_.lastPoint >= m; }

    // The group delay at point m exists when its aperture lies inside the points written:
    // ceil(a / 2) points are missing at the start and floor(a / 2) at the end.
    bool delayDefined(int m) const {
        const int a = st_.delayAperture > 0 ? st_.delayAperture : 0;
        const int last = st_.scanDone == 1 ? sd_.pointCount - 1 : st_.lastPoint;
        return m >= a - a / 2 && m <= last - a / 2;  // ceil(a / 2), even for the largest a
    }

    // The marker the keys move, in its colour before its row; the other row's cell is left blank.
    void activeMark() {
        const int i = st_.activeMarker == 2 ? 1 : 0;
        con_.setTextColour(kMarkerColours[i], 0);
        con_.moveTextCursor(45 + i, kActiveCol);
        con_.printText(kActiveMark);
        con_.setTextColour(15, 0);
    }

    void blanks(int row, int col, int width) {
        con_.moveTextCursor(row, col);
        con_.printText(std::string(static_cast<size_t>(width), ' '));
    }

    void blankRow(int row) {
        blanks(row, kFreqCol, kFreqWidth);
        blanks(row, r_.leftBlank.col, r_.leftBlank.width);
        blanks(row, r_.rightBlank.col, r_.rightBlank.width);
    }

    void frequency(int row, double f) {
        con_.moveTextCursor(row, kFreqCol);
        con_.printNumber(kFreqPattern, f);
    }

    // A quantity in its field: digits when they can be shown, otherwise a word. A value that
    // is not finite (a 0 Hz point, a delay over two equal frequencies) never shows digits.
    void value(int row, const ReadoutField& f, double v) {
        con_.moveTextCursor(row, f.col);
        if (t_.rangeTested) {
            if (v > t_.rangeLow && v < t_.rangeHigh)
                con_.printNumber(f.pattern, v);
            else
                con_.printText(t_.rangeText);
        } else if (std::isfinite(v)) {
            con_.printNumber(f.pattern, v);
        } else {
            con_.printText(centred(v != v ? "undefined" : "overscale", std::strlen(f.pattern)));
        }
    }

    static std::string centred(const char* word, size_t width) {
        const size_t n = std::strlen(word);
        if (n >= width) return std::string(word, width);
        const size_t left = (width - n + 1) / 2;
        return std::string(left, ' ') + word + std::string(width - n - left, ' ');
    }

    void markerRow(int row, int m, bool& delayMissing) {
        if (!present(m)) {
            blankRow(row);
            return;
        }
        frequency(row, sd_.freqPlot[m]);
        value(row, r_.leftField, sd_.curve1[m]);
        if (md_.delayCurve && !delayDefined(m)) {
            blanks(row, r_.rightBlank.col, r_.rightBlank.width);
            delayMissing = true;
        } else {
            value(row, r_.rightField, sd_.curve2[m]);
        }
    }

    void differenceRow(int m1, int m2, bool delayMissing) {
        const int row = 47;
        if (!(st_.scanDone == 1 || (st_.lastPoint >= m1 && st_.lastPoint >= m2))) {
            blankRow(row);
            return;
        }
        frequency(row, sd_.freqPlot[m2] - sd_.freqPlot[m1]);
        value(row, r_.leftField, sd_.curve1[m2] - sd_.curve1[m1]);
        if (md_.delayCurve && delayMissing)
            blanks(row, r_.rightBlank.col, r_.rightBlank.width);
        else
            value(row, r_.rightField, sd_.curve2[m2] - sd_.curve2[m1]);
    }

    Console& con_;
    const ViewerState& st_;
    const SweepData& sd_;
    const DisplayTables& t_;
    const DisplayMode& md_;
    const ReadoutLayout& r_;
};

}  // namespace

void drawMarkerReadout(Viewer& v) {
    Readout(v).draw();
}
