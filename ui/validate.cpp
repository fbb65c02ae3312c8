// Scale and range validation: reports crossed limits in the panel's error box, keeps center
// and span in step with the frequency limits and, in a program with a group delay, holds its
// aperture within 16 % of the sweep. No limit the user set is ever changed.
//
// A scale whose MIN equals its Max is reported as crossed: it has no height, and a curve on
// it would be a flat line at a place of no meaning. Equal frequency limits are a sweep of one
// frequency, which the file decides, and are no error.
#include "ui/validate.h"

#include "display/panel.h"
#include "platform/console.h"
#include "quantities/transmission.h"
#include "ui/field_tables.h"

void validateScales(Viewer& v) {
    ViewerState& st = v.st;
    const FieldTables& t = fieldTables(v.prog);
    const int m = st.displayMode;

    st.scale1Error = st.scale1Min[m] >= st.scale1Max[m] ? 1 : 0;
    st.scale2Error = st.scale2Min[m] >= st.scale2Max[m] ? 1 : 0;
    // Typed frequency limits that meet are refused too once the axis has a width to lose.
    st.freqError =
        st.freqMin > st.freqMax || (st.freqMin == st.freqMax && st.axis.lo < st.axis.hi) ? 1 : 0;
    drawErrorBox(v);

    st.center = (st.freqMax + st.freqMin) / 2;
    st.span = st.freqMax - st.freqMin;

    if (t.clampAperture) holdApertureWithinSweep(st, v.sd.pointCount);
    v.con.setTextColour(15, 0);
}
