// The time view of the graph area: the step or the impulse response of the shown parameter
// (the active trace), over time from 0 to the unambiguous range, with the distance along the
// line beside it. reflview's step shows the impedance along the line Z = Z0 (1 + rho)/(1 - rho)
// on the left scale and rho on the right; its impulse the magnitude in dB and the real part.
// transview's step shows the transmission's step (1 = all of it passed); its impulse as
// reflview's.
#pragma once

#include <string>

#include "core/viewer.h"

enum class TimeKind { Step, Impulse };

// The panel rows of the time view's two typed fields.
constexpr int kTimeVelocityRow = 17;
constexpr int kTimeWindowRow = 20;
// Where their values stand: the cells from this column on.
constexpr int kTimeValueCol = 113;

// True while a time view is shown.
bool timeViewShown(const ViewerState& st);
// The fields' values on the panel, 0 on 15 when lit.
void drawVelocityValue(Viewer& v, bool lit);
void drawWindowValue(Viewer& v, bool lit);

// The two redraws of each time view.
void stepFullRedraw(Viewer& v);
void impulseFullRedraw(Viewer& v);
void stepMarkerRedraw(Viewer& v);
void impulseMarkerRedraw(Viewer& v);

// The response of the active trace as the view shows it (made when needed); nullptr when no
// trace is shown.
const TimeResponse* shownTimeResponse(Viewer& v);

// The two quantities the view shows at time point k: false for quantity 1 where it is not
// defined (reflview's impedance where rho >= 1).
struct TimeValues {
    double q1 = 0, q2 = 0;
    bool q1Defined = true;
};
TimeValues timeValues(const Viewer& v, const TimeResponse& r, TimeKind kind, int k);

// The distance in metres of a time in seconds: halved for a reflection (the round trip).
double timeDistance(const Viewer& v, double seconds);

// The time point under a marker's line (the readout reads the point of the marker's index,
// which the keys keep on a time point while a time view is shown).
int timeMarkerPoint(const Viewer& v, const TimeResponse& r, const Marker& m);
