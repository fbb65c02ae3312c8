// The four numeric scale fields: typed entry (ended by Enter or a unit letter, cancelled by
// Escape) and wheel steps.
#pragma once

#include <string>

#include "core/viewer.h"
#include "ui/field_tables.h"

// The entry's shape of a field: the program's table for the scales, one shape for the
// frequency rows.
const FieldSpec& fieldShape(const Viewer& v, FieldId field);
void editScaleField(Viewer& v, FieldId field);  // the typed entry of one field
void editScale1Field(Viewer& v);  // rows 6 and 7; which one by hoverS1Max / hoverS1Min
void editScale2Field(Viewer& v);  // rows 10 and 11; which one by hoverS2Max / hoverS2Min
void wheelDigitStep(Viewer& v);   // st.wheelStep from the digit under the pointer

// The typed entry of a number on panel row `row` from column `col` (Enter ends it, Escape
// cancels it): the number when one was typed, in `value`; true when something was typed.
bool editTypedNumber(Viewer& v, int row, int col, int width, double& value);

// The number at the start of a typed text: an optional '-', digits, an optional point and
// digits; the rest is ignored, and a start without digits gives 0 ("1.2.3" gives 1.2).
double numberInText(const std::string& text);

// The element of the field's ViewerState array for the current display mode.
// The characters that open or continue a typed number: '-', '.' and the digits.
bool isNumberChar(char c);
// The hover flag of a field.
int32_t& fieldHoverFlag(ViewerState& st, FieldId field);
double& fieldValue(ViewerState& st, FieldId field);
double fieldValue(const ViewerState& st, FieldId field);

// Whether a typed value may be stored in the field in the current display mode.
bool typedValueAccepted(const Viewer& v, FieldId field, double value);
// Whether a value stepped by the wheel may be stored: inside the field's stepped interval
// and beyond its partner (a Max above its MIN, a MIN below its Max).
bool steppedValueAccepted(const Viewer& v, FieldId field, double value);

// The multiplier of a letter that ends an entry of the field in the current display mode,
// or 0 when the letter does not end it.
double unitMultiplier(const Viewer& v, FieldId field, char letter);

// One wheel step of the field: wheelDigitStep, negated for a turn down (direction < 0); the
// stepped value is stored when accepted, and then the loop pauses 100 ms, asks for a
// recompute and clears the field's hover flag. Returns whether the value was stored.
bool wheelStepField(Viewer& v, FieldId field, int direction);
