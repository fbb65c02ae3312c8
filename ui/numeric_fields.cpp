// Typed entry and wheel digit steps of the four scale fields. An entry is modal: it polls
// only the keyboard until it ends with Enter or a unit letter, or Escape cancels it.
#include "ui/numeric_fields.h"

#include <cmath>
#include <cstdlib>

#include "platform/console.h"
#include "platform/device.h"

namespace {

// The frequency fields' entry: twelve characters typed, echoed over the thirteen cells of the
// value; a wheel step is the digit's power of ten.
constexpr FieldSpec kFrequencyShape = {12, 13, "Hz?", {-1.0, 1e15}, {-1.0, 1e15}};

// Only the left scale's pair can be logarithmic; the right scale's fields give false in every
// mode.
bool inLogMode(const Viewer& v, FieldId field) {
    return v.prog.mode(v.st.displayMode).logLeft && (field == kField1Max || field == kField1Min);
}

void echo(Viewer& v, FieldId field, const std::string& text) {
    const int col = v.st.panelCol + 12;
    const int row = fieldRow(field);

    v.con.moveTextCursor(row, col);
    v.con.setTextColour(0, 14);
    v.con.printText(std::string(fieldShape(v, field).echoWidth, ' '));
    v.con.moveTextCursor(row, col);
    v.con.printText(text);
}

// Tells an entry such as "-" or "." from a number, so that a terminator after it leaves the field
// alone instead of storing 0.
bool holdsDigit(const std::string& text) {
    for (char c : text)
        if (c >= '0' && c <= '9') return true;
    return false;
}

void runEntry(Viewer& v, FieldId field) {
    ViewerState& st = v.st;
    const FieldSpec& shape = fieldShape(v, field);
    std::string entryText;
    bool fromTypedKey = st.typedStart == 1;
    for (;;) {
        char c;
        if (fromTypedKey) {
            st.typedStart = 0;
            fromTypedKey = false;
            c = st.keyText.empty() ? 0 : st.keyText[0];
        } else {
            do {
                st.keyText = v.dev.pollKey();
                v.dev.sleepMs(2);
            } while (st.keyText.empty());
            // Escape cancels the entry: what was typed is dropped and the field keeps its
            // value; the graph screen draws the field again as after any entry.
            if (st.keyText[0] == keys::kEscape) {
                v.con.setTextColour(15, 0);
                return;
            }
            // An extended key counts by its first character only, which is never accepted.
            c = st.keyText[0];
        }
        if (isNumberChar(c)) {
            if (static_cast<int>(entryText.size()) < shape.maxTyped) {
                entryText += c;
                echo(v, field, entryText);
            }
            continue;
        }
        if (c == keys::kBackspace) {
            if (!entryText.empty()) entryText.pop_back();
            echo(v, field, entryText);
            continue;
        }
        const double multiplier = c == keys::kEnter ? 1.0 : unitMultiplier(v, field, c);
        if (multiplier == 0.0) continue;  // not a terminator here: ignored
        if (!holdsDigit(entryText)) {
            // Nothing was typed that reads as a number: the field keeps its value.
            v.con.setTextColour(15, 0);
            return;
        }
        const double value = numberInText(entryText) * multiplier;
        if (typedValueAccepted(v, field, value)) {
            fieldValue(st, field) = value;
            v.con.setTextColour(15, 0);
            return;
        }
        // Refused: blank the echo in the colours in force and wait for a new number.
        v.con.moveTextCursor(fieldRow(field), st.panelCol + 12);
        v.con.printText(std::string(shape.echoWidth, ' '));
        entryText.clear();
    }
}

}  // namespace

const FieldSpec& fieldShape(const Viewer& v, FieldId field) {
    return isFrequencyField(field) ? kFrequencyShape : fieldTables(v.prog).fields[field];
}

bool editTypedNumber(Viewer& v, int row, int col, int width, double& value) {
    ViewerState& st = v.st;
    std::string text;
    const auto show = [&] {
        v.con.setTextColour(0, 14);
        v.con.moveTextCursor(row, col);
        std::string cells = text;
        cells.resize(static_cast<size_t>(width), ' ');
        v.con.printText(cells);
    };
    show();
    for (;;) {
        do {
            st.keyText = v.dev.pollKey();
            v.dev.sleepMs(2);
        } while (st.keyText.empty());
        const char c = st.keyText[0];
        if (c == keys::kEscape) break;
        if (isNumberChar(c) && static_cast<int>(text.size()) < width) {
            text += c;
        } else if (c == keys::kBackspace) {
            if (!text.empty()) text.pop_back();
        } else if (c == keys::kEnter) {
            v.con.setTextColour(15, 0);
            if (!holdsDigit(text)) return false;
            value = numberInText(text);
            return true;
        }
        show();
    }
    v.con.setTextColour(15, 0);
    return false;
}

// Reads the longest start of the form sign, digits, point, digits: "1.2.3" gives 1.2, "5-3" gives
// 5 and "-.5" gives -0.5. Cutting the text there keeps strtod from reading an exponent or any
// other form.
double numberInText(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    }
    if (!digits) return 0.0;
    return std::strtod(text.substr(0, i).c_str(), nullptr);
}

// Judges one character without its place, so a sign or a second point can enter the text anywhere;
// numberInText decides how much of it counts.
bool isNumberChar(char c) {
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

int32_t& fieldHoverFlag(ViewerState& st, FieldId field) {
    switch (field) {
        case kFieldFreqMax:
            return st.hoverFreqMax;
        case kFieldFreqMin:
            return st.hoverFreqMin;
        case kField1Max:
            return st.hoverS1Max;
        case kField1Min:
            return st.hoverS1Min;
        case kField2Max:
            return st.hoverS2Max;
        default:
            return st.hoverS2Min;
    }
}

double& fieldValue(ViewerState& st, FieldId field) {
    const int m = st.displayMode;
    switch (field) {
        case kFieldFreqMax:
            return st.freqMax;
        case kFieldFreqMin:
            return st.freqMin;
        case kField1Max:
            return st.scale1Max[m];
        case kField1Min:
            return st.scale1Min[m];
        case kField2Max:
            return st.scale2Max[m];
        default:
            return st.scale2Min[m];
    }
}

// The cast only lets both versions share one switch; the value is read and not changed.
double fieldValue(const ViewerState& st, FieldId field) {
    return fieldValue(const_cast<ViewerState&>(st), field);
}

bool typedValueAccepted(const Viewer& v, FieldId field, double value) {
    if (isFrequencyField(field)) return typedValueAccepted(v.prog, v.st.displayMode, field, value);
    const FieldTables& t = fieldTables(v.prog);
    if (!t.fields[field].typed.contains(value)) return false;
    return !inLogMode(v, field) || value > t.logFloor;
}

bool steppedValueAccepted(const Viewer& v, FieldId field, double value) {
    if (isFrequencyField(field)) {
        if (!(value >= 0 && value < 1e15)) return false;
        return field == kFieldFreqMax ? value > v.st.freqMin : value < v.st.freqMax;
    }
    const FieldTables& t = fieldTables(v.prog);
    if (!t.fields[field].stepped.contains(value)) return false;
    if (inLogMode(v, field) && !(value > t.logFloor)) return false;
    switch (field) {
        case kField1Max:
            return value > fieldValue(v.st, kField1Min);
        case kField1Min:
            return value < fieldValue(v.st, kField1Max);
        case kField2Max:
            return value > fieldValue(v.st, kField2Min);
        default:
            return value < fieldValue(v.st, kField2Max);
    }
}

double unitMultiplier(const Viewer& v, FieldId field, char letter) {
    if (isFrequencyField(field)) return frequencyUnit(letter);
    const int m = v.st.displayMode;
    if (m < 0 || m >= v.prog.modeCount || letter == 0) return 0.0;
    const DisplayMode& md = v.prog.modes[m];
    const UnitLetter* list = (field == kField1Max || field == kField1Min) ? md.units1 : md.units2;
    for (int i = 0; i < kMaxUnitLetters && list[i].letter != 0; ++i)
        if (list[i].letter == letter) return list[i].multiplier;
    return 0.0;
}

void editScaleField(Viewer& v, FieldId field) {
    runEntry(v, field);
    v.st.typedStart = 0;
}

// Max is tested first. If neither field is hovered no entry runs, but typedStart is still cleared,
// so the key isn't taken as the start of a later entry.
void editScale1Field(Viewer& v) {
    if (v.st.hoverS1Max == 1)
        runEntry(v, kField1Max);
    else if (v.st.hoverS1Min == 1)
        runEntry(v, kField1Min);
    v.st.typedStart = 0;
}

void editScale2Field(Viewer& v) {
    if (v.st.hoverS2Max == 1)
        runEntry(v, kField2Max);
    else if (v.st.hoverS2Min == 1)
        runEntry(v, kField2Min);
    v.st.typedStart = 0;
}

// Text columns are 8 pixels wide and count from 1: x 825 lies in column 104. With panelCol at 90
// that is d = 14, the third step of the table.
void wheelDigitStep(Viewer& v) {
    const FieldTables& t = fieldTables(v.prog);
    // The pointer's text column counted from panelCol; floor keeps a pointer left of the
    // screen edge in the first cell.
    const int column = static_cast<int>(std::floor(v.st.mouseX / 8.0)) + 1;
    int d = column - v.st.panelCol;
    if (d < 12) d = 12;
    const int i = d - 12;
    v.st.wheelStep = i < t.digitStepCount ? t.digitSteps[i] : 0.0;
}

// The frequency value's pattern "#########.##" from column panelCol + 13: the digit under the
// pointer steps by its power of ten (the units at column panelCol + 21).
double frequencyDigitStep(const ViewerState& st) {
    const int column = static_cast<int>(std::floor(st.mouseX / 8.0)) + 1;
    int d = column - (st.panelCol + 13);
    if (d < 0) d = 0;
    if (d > 11) d = 11;
    const int power = d <= 8 ? 8 - d : 8 - d + 1;  // past the point at d = 9
    if (d == 9) return 0.0;
    return std::pow(10.0, power);
}

bool wheelStepField(Viewer& v, FieldId field, int direction) {
    if (isFrequencyField(field))
        v.st.wheelStep = frequencyDigitStep(v.st);
    else
        wheelDigitStep(v);
    if (direction < 0) v.st.wheelStep = -v.st.wheelStep;
    const double value = fieldValue(v.st, field) + v.st.wheelStep;
    if (!steppedValueAccepted(v, field, value)) return false;
    fieldValue(v.st, field) = value;
    v.dev.sleepMs(100);
    fieldHoverFlag(v.st, field) = 0;
    v.st.recalc = 1;
    return true;
}
