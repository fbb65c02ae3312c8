// The marker readout values on the composition page 1: frequency and both quantities at two
// markers (rows 45 and 46) and their difference, the second minus the first (row 47). The two
// are the active marker and the one before it in the list (markers 1 and 2 while the first is
// active); with more than two markers a table in the panel lists every one.
#include <algorithm>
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
constexpr int kFirstMarkerRow = 45;
// The rows for markers; the row after them holds the difference.
constexpr int kMarkerRows = 2;
// The column of the marker's number in "marker   1:" (and of the first one in "marker 2-1:").
constexpr int kLabelDigitCol = 11;
// The marker table: from panel row 29, a row per marker, from column 102.
constexpr int kTableRow = kMarkerTableRow;
constexpr int kTableCol = 102;
constexpr const char* kTableFreqPattern = "##########.#";
constexpr const char* kTableValuePattern = "####.##";
// Of several files, where the active one's number stands: right after the readout's values.
constexpr int kFileNumberCol = 65;
// The colour of the second quantity's unit, as the readout's templates write it.
constexpr int kDelayUnitColour = 10;

class Readout {
  public:
    explicit Readout(Viewer& v)
        : con_(v.con),
          st_(v.st),
          sd_(v.sd),
          trace_(v.sd.shownCount > 0 ? &v.sd.active() : nullptr),
          t_(displayTables(v.prog)),
          md_(v.prog.mode(v.st.displayMode)),
          r_(md_.readout) {}

    void draw() {
        con_.setPages(1, 0);
        con_.setTextColour(15, 0);
        int points[kMarkerRows];
        const int rows = std::min<int>(st_.markerCount, kMarkerRows);
        first_ = firstShown();
        bool delayMissing = false;
        for (int i = 0; i < rows; ++i) {
            points[i] = pointIndex(st_.markers[first_ + i].index);
            markerRow(kFirstMarkerRow + i, points[i], delayMissing);
        }
        if (rows == kMarkerRows) differenceRow(points[0], points[1], delayMissing);
        if (first_ != 0) labels();
        if (st_.markerKeysUsed == 1) activeMark();
        if (sd_.fileCount() > 1) fileNumber();
        if (st_.markerCount > kMarkerRows) table();
    }

  private:
    // The list's index of the marker on the first readout row: the one before the active one.
    int firstShown() const {
        const int a = st_.activeMarker;
        if (st_.markerCount <= kMarkerRows || a <= 0) return 0;
        return std::min<int>(a - 1, st_.markerCount - kMarkerRows);
    }

    // The numbers of the two markers shown in the labels, in their colours, over the
    // background's "1" and "2".
    void labels() {
        const int a = first_, b = first_ + 1;
        auto digit = [&](int row, int col, int i) {
            con_.setTextColour(st_.markers[i].colour, 0);
            con_.moveTextCursor(row, col);
            con_.printText(std::to_string(i + 1));
        };
        digit(kFirstMarkerRow, kLabelDigitCol, a);
        digit(kFirstMarkerRow + 1, kLabelDigitCol, b);
        digit(kFirstMarkerRow + 2, kLabelDigitCol, a);
        digit(kFirstMarkerRow + 2, kLabelDigitCol - 2, b);
        con_.setTextColour(15, 0);
    }

    // Every marker's number, frequency and first quantity in its colour, a row each, in the
    // panel's free rows; the rows are set from the background first.
    void table() {
        int box[4];
        markerTableBox(st_, box);
        con_.copyBox(2, 1, box[0], box[1], box[2], box[3]);
        for (int i = 0; i < st_.markerCount; ++i) {
            const int row = kTableRow + i, m = pointIndex(st_.markers[i].index);
            con_.setTextColour(st_.markers[i].colour, 0);
            con_.moveTextCursor(row, kTableCol);
            con_.printText(std::to_string(i + 1));
            if (!present(m)) continue;
            con_.moveTextCursor(row, kTableCol + 2);
            con_.printNumber(kTableFreqPattern, trace_->sweep->plot[m]);
            con_.moveTextCursor(row, kTableCol + 16);
            const double v = q1(m);
            if (std::isfinite(v))
                con_.printNumber(kTableValuePattern, v);
            else
                con_.printText(v != v ? "undef" : "over");
        }
        con_.setTextColour(15, 0);
    }

    static int pointIndex(int m) { return m < 0 ? 0 : (m > kMaxPoints ? kMaxPoints : m); }

    bool present(int m) const {
        return trace_ != nullptr && m < trace_->count() &&
               (st_.scanDone == 1 || st_.lastPoint >= m);
    }

    int lastPresent() const { return st_.scanDone == 1 ? trace_->count() - 1 : st_.lastPoint; }

    // Of several files, the active one's number at the end of the first marker row.
    void fileNumber() {
        con_.setTextColour(kFileColours[sd_.activeColourPlace][0], 0);
        con_.moveTextCursor(kFirstMarkerRow, kFileNumberCol);
        con_.printText("#" + std::to_string(sd_.activePlace + 1));
        con_.setTextColour(15, 0);
    }

    double q1(int m) const { return trace_->q1[m]; }
    double q2(int m) const { return trace_->q2[m]; }

    // The marker the keys move, in its colour before its row; the other rows' cells are left
    // blank.
    void activeMark() {
        const int i = st_.activeMarker - first_;
        if (i < 0 || i >= std::min<int>(st_.markerCount, kMarkerRows)) return;
        con_.setTextColour(st_.markers[st_.activeMarker].colour, 0);
        con_.moveTextCursor(kFirstMarkerRow + i, kActiveCol);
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

    // Whether value() shows v in digits.
    bool shown(double v) const {
        return t_.rangeTested ? v > t_.rangeLow && v < t_.rangeHigh : std::isfinite(v);
    }

    // The difference of two values in their field: a value beyond what the field shows
    // (overscale, or undefined) has no difference with another, whatever the two hold - two
    // overscale impedances read overscale, not the 0 of their stand-in values.
    void difference(int row, bool right, double a, double b) {
        const double d = shown(a) && shown(b)             ? b - a
                         : std::isnan(a) || std::isnan(b) ? a + b
                                                          : HUGE_VAL;
        if (right)
            rightValue(row, d);
        else
            value(row, r_.leftField, d);
    }

    // The second quantity in its field. A group delay under 0.01 us, which the field's six
    // decimals of a microsecond would show with fewer than four significant digits, is shown
    // in nanoseconds, and under 10 ps in picoseconds, with its unit after it.
    void rightValue(int row, double v) {
        if (!md_.delayCurve) {
            value(row, r_.rightField, v);
            return;
        }
        const double size = std::fabs(v);
        const bool small = std::isfinite(v) && v != 0.0 && size < 0.01;
        const bool pico = small && size < 1e-5;
        value(row, r_.rightField, pico ? v * 1e6 : small ? v * 1e3 : v);
        con_.setTextColour(kDelayUnitColour, 0);
        con_.moveTextCursor(row, r_.rightUnitCol);
        con_.printText(pico ? "  ps" : small ? "  ns" : r_.rightUnitText);
        con_.setTextColour(15, 0);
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
        frequency(row, trace_->sweep->plot[m]);
        value(row, r_.leftField, q1(m));
        // A second quantity not defined at the point (a group delay whose aperture passes an
        // end of the points present) is left blank, as is the difference that would take it.
        if (!trace_->q2Defined(m, lastPresent())) {
            blanks(row, r_.rightBlank.col, r_.rightBlank.width);
            delayMissing = true;
        } else {
            rightValue(row, q2(m));
        }
    }

    void differenceRow(int m1, int m2, bool delayMissing) {
        const int row = kFirstMarkerRow + kMarkerRows;
        if (!(present(m1) && present(m2))) {
            blankRow(row);
            return;
        }
        const std::vector<double>& f = trace_->sweep->plot;
        frequency(row, f[m2] - f[m1]);
        difference(row, false, q1(m1), q1(m2));
        if (delayMissing)
            blanks(row, r_.rightBlank.col, r_.rightBlank.width);
        else
            difference(row, true, q2(m1), q2(m2));
    }

    Console& con_;
    const ViewerState& st_;
    const SweepData& sd_;
    const Trace* trace_;  // the active trace, which the markers stand on
    const DisplayTables& t_;
    const DisplayMode& md_;
    const ReadoutLayout& r_;
    int first_ = 0;
};

}  // namespace

void drawMarkerReadout(Viewer& v) {
    Readout(v).draw();
}
