// The four numeric scale fields: typed entry (with unit letters in reflview) and wheel steps.
#pragma once

#include "core/viewer.h"

void editScale1Field(Viewer& v);  // rows 6 and 7; which one by hoverS1Max / hoverS1Min
void editScale2Field(Viewer& v);  // rows 10 and 11; which one by hoverS2Max / hoverS2Min
void wheelDigitStep(Viewer& v);   // st.wheelStep from the digit under the pointer
