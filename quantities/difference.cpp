// The difference view (see difference.h).
#include "quantities/difference.h"

#include <algorithm>
#include <cmath>

#include "core/sweep_data.h"

namespace {

// fmod keeps the sign and leaves less than a full turn, so one correction is enough. The result
// lies above -180 and up to 180: 350 gives -10, and -180 gives 180.
double wrapped(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

// The memory's value at frequency f, taken linearly between the two points around it (an angle
// the short way round); undefined outside the memory's frequencies.
class MemoryAt {
  public:
    // Keeps references only, so the trace and its sweep must outlive this object; the sweep must
    // not be null.
    explicit MemoryAt(const Trace& m) : m_(m), f_(m.sweep->read) {}

    // The interval of points around f: j and j + 1, or false.
    bool find(double f) {
        const int n = static_cast<int>(std::min(f_.size(), m_.q1.size()));
        // Written as a negated test so that a NaN frequency is refused too.
        if (n < 1 || !(f >= f_[0] && f <= f_[static_cast<size_t>(n - 1)])) return false;
        if (n == 1) {
            j_ = 0;
            t_ = 0;
            return true;
        }
        const auto it = std::upper_bound(f_.begin(), f_.begin() + n, f);
        int j = static_cast<int>(it - f_.begin()) - 1;
        // At the last frequency upper_bound returns the end; stepping back one interval keeps
        // point j + 1 valid, with t_ = 1.
        if (j >= n - 1) j = n - 2;
        j_ = j;
        const double span = f_[static_cast<size_t>(j + 1)] - f_[static_cast<size_t>(j)];
        t_ = span > 0 ? (f - f_[static_cast<size_t>(j)]) / span : 0.0;
        return true;
    }
    double value(const std::vector<double>& q, bool angle) const {
        const double a = q[static_cast<size_t>(j_)];
        // Also keeps a memory of a single point from reading past its end.
        if (t_ == 0) return a;
        const double b = q[static_cast<size_t>(j_ + 1)];
        // Halfway from 170 to -170 degrees, wrapped(-340) is 20, giving 180 and not 0.
        return a + (angle ? wrapped(b - a) : b - a) * t_;
    }

  private:
    const Trace& m_;
    const std::vector<double>& f_;
    int j_ = 0;
    double t_ = 0;
};

}  // namespace

DifferenceRule differenceRule(const DisplayMode& md) {
    return {md.band == BandSearch::PeakRatio || md.band == BandSearch::DipRatio, md.angleRight};
}

// A difference can be zero or negative, which a logarithmic axis cannot place.
bool differenceShown(const DisplayMode& md) {
    return !md.logLeft;
}

// Works in place: a second pass over the same points without converting them first would subtract
// the memory twice.
void subtractMemory(Trace& t, const Trace& memory, const DifferenceRule& rule, int first, int end) {
    first = std::max(first, 0);
    end = std::min(end, t.count());
    if (t.q1.size() < static_cast<size_t>(t.count()) || memory.sweep == nullptr) return;
    MemoryAt at(memory);
    // The values are no longer the mode's own: the next recompute converts them again.
    t.converted = ConversionStamp{};
    const std::vector<double>& f = t.sweep->read;
    for (int k = first; k < end; ++k) {
        double& q1 = t.q1[static_cast<size_t>(k)];
        double& q2 = t.q2[static_cast<size_t>(k)];
        if (!at.find(f[static_cast<size_t>(k)])) {
            q1 = q2 = kUndefined;
            continue;
        }
        const double m1 = at.value(memory.q1, false);
        const double m2 = at.value(memory.q2, rule.rightAngle);
        q1 = rule.leftRatio ? q1 / m1 : q1 - m1;
        // Both angles may lie near opposite ends of the range: 170 less -170 is 340, shown as -20.
        q2 = rule.rightAngle ? wrapped(q2 - m2) : q2 - m2;
    }
}

void applyDifference(const Program& prog, const ViewerState& st, SweepData& sd, int first,
                     int end) {
    if (st.difference != 1 || !sd.memory || !sd.memory->shown()) return;
    const DisplayMode& md = prog.mode(st.displayMode);
    if (!differenceShown(md)) return;
    const DifferenceRule rule = differenceRule(md);
    const Trace& memory = *sd.memory->shown();
    for (int i = 0; i < sd.shownCount; ++i) subtractMemory(sd.shown(i), memory, rule, first, end);
    // The other files are done whole, and only by the call that starts at point 0, so later pieces
    // of a split range do not subtract from them again.
    if (first == 0)
        for (const auto& f : sd.others)
            if (Trace* t = f->shown()) subtractMemory(*t, memory, rule, 0, t->count());
}
