// The graph screen's polling loop: clicks and wheel turns on the panel fields, marker drags,
// highlighting of the field under the pointer, the recompute on request, typed numbers,
// point stepping with the space bar, and the menu.
#include <cstdlib>
#include <string>

#include "core/markers.h"
#include "display/display_tables.h"
#include "display/panel.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "platform/device.h"
#include "shell/shell.h"
#include "shell/shell_tables.h"
#include "ui/help.h"
#include "ui/numeric_fields.h"
#include "ui/save_as.h"
#include "ui/validate.h"

namespace {

constexpr int kLoopWaitMs = 10;
constexpr int kWheelWaitMs = 100;

bool noErrors(const ViewerState& st) {
    return st.scale1Error == 0 && st.scale2Error == 0 && st.freqError == 0;
}

int32_t& wheelSeenOf(ViewerState& st, FieldId f) {
    switch (f) {
        case kField1Max:
            return st.wheelSeen1Max;
        case kField1Min:
            return st.wheelSeen1Min;
        case kField2Max:
            return st.wheelSeen2Max;
        default:
            return st.wheelSeen2Min;
    }
}

// A panel row's hit box: panelX < x < panelX + 200 over the row's sixteen pixel rows.
bool inRow(const ViewerState& st, int row) {
    const int panelX = st.panelCol * 8 + 8;
    return st.mouseX > panelX && st.mouseX < panelX + 200 && st.mouseY >= 16 * (row - 1) &&
           st.mouseY <= 16 * row - 1;
}

bool inTitle(const ViewerState& st) {
    const int left = st.panelCol * 8 + 8;
    return st.mouseX > left && st.mouseX < left + 200 && st.mouseY >= 0 && st.mouseY <= 47;
}

// A menu entry's hit box: base + 16 < x < base + hitRight over its row's sixteen pixel rows.
bool inMenuEntry(const ViewerState& st, const MenuEntry& entry) {
    const int base = st.panelCol * 8;
    return st.mouseX > base + 16 && st.mouseX < base + entry.hitRight &&
           st.mouseY >= 16 * (entry.row - 1) && st.mouseY <= 16 * entry.row - 1;
}

bool apertureShown(const Viewer& v) {
    return v.prog.mode(v.st.displayMode).delayCurve;
}

bool paramShown(const Viewer& v) {
    return !displayTables(v.prog).param.needsTwoPorts || v.st.portCount == 2;
}

bool leftPress(const ViewerState& st) {
    return st.mouseButtons == 1 && st.leftLatch == 0;
}
bool rightPress(const ViewerState& st) {
    return st.mouseButtons == 2 && st.rightLatch == 0;
}

void clearLatchesWhenUp(ViewerState& st) {
    if (st.mouseButtons == 0) st.leftLatch = st.rightLatch = 0;
}

void recomputeAndRedraw(Viewer& v) {
    ViewerState& st = v.st;
    for (int i = 0; i < v.sd.pointCount; ++i) {
        st.pointIdx = static_cast<int16_t>(i);
        v.prog.convertPoint(st, v.sd);
    }
    fullRedraw(v);
    clearHoverFlags(st);
    st.pointIdx = 0;
    st.recalc = 0;
}

// --- Actions on the field the pointer was over in the previous pass -----------------------

void stepMode(Viewer& v, int direction) {
    const int last = v.prog.modeCount - 1;
    int m = v.st.displayMode + direction;
    if (m > last) m = 0;
    if (m < 0) m = last;
    v.st.displayMode = m;
}

void titleField(Viewer& v) {
    ViewerState& st = v.st;
    if (st.hoverMode == 1) {
        if (leftPress(st)) {
            stepMode(v, +1);
            st.leftLatch = 1;
            st.hoverMode = 0;
            st.recalc = 1;
        } else if (rightPress(st)) {
            stepMode(v, -1);
            st.rightLatch = 1;
            st.hoverMode = 0;
            st.recalc = 1;
        } else if (st.mouseButtons == 0) {
            st.leftLatch = st.rightLatch = 0;
        }
    }
    // The top eight pixel rows of the title do not take the wheel.
    if (st.hoverMode == 1 && st.mouseY > 8 && st.mouseWheel != st.wheelSeenMode) {
        stepMode(v, st.mouseWheel > st.wheelSeenMode ? +1 : -1);
        st.hoverMode = 0;
        st.recalc = 1;
        v.dev.sleepMs(kWheelWaitMs);
        st.wheelSeenMode = st.mouseWheel;
    }
    if (st.hoverMode == 0 || st.mouseY < 8) st.wheelSeenMode = st.mouseWheel;
}

// Returns false when the user ended the program from the entry.
bool scaleField(Viewer& v, FieldId f) {
    ViewerState& st = v.st;
    const ShellTexts& texts = shellTexts(v.prog);
    int32_t& hover = fieldHoverFlag(st, f);
    if (hover == 1) {
        if (leftPress(st)) {
            v.con.moveTextCursor(fieldRow(f), st.panelCol + 12);
            v.con.setTextColour(0, texts.promptBackground);
            v.con.printText(fieldTables(v.prog).fields[f].prompt);
            v.con.setTextColour(15, 0);
            if (f == kField1Max || f == kField1Min)
                editScale1Field(v);
            else
                editScale2Field(v);
            validateScales(v);
            if (st.quitRequest == 1) return false;
            st.leftLatch = 1;
            hover = 0;
            st.recalc = 1;
        } else if (st.mouseButtons == 0) {
            st.leftLatch = 0;
        }
    }
    int32_t& seen = wheelSeenOf(st, f);
    if (hover == 1 && st.mouseWheel != seen) wheelStepField(v, f, st.mouseWheel > seen ? +1 : -1);
    seen = st.mouseWheel;
    return true;
}

void apertureField(Viewer& v) {
    ViewerState& st = v.st;
    if (st.hoverAperture != 1 || !apertureShown(v)) return;
    const int pointsLess1 = v.sd.pointCount - 1;
    if (leftPress(st)) {
        st.delayAperture *= 2;
        // Larger than 16 % of the sweep, compared exactly: 100 a > 16 (n - 1).
        if (25LL * st.delayAperture > 4LL * pointsLess1) st.delayAperture = 2;
        st.leftLatch = 1;
        st.hoverAperture = 0;
        st.recalc = 1;
    } else if (rightPress(st)) {
        st.delayAperture = roundHalfEven(st.delayAperture / 2.0);
        if (st.delayAperture == 1)
            st.delayAperture = roundHalfEven((64.0 * v.sd.pointCount - 64.0) / 400.0);
        st.rightLatch = 1;
        st.hoverAperture = 0;
        st.recalc = 1;
    } else if (st.mouseButtons == 0) {
        st.leftLatch = st.rightLatch = 0;
    }
}

void parameterField(Viewer& v) {
    ViewerState& st = v.st;
    if (st.hoverParam != 1 || !paramShown(v)) return;
    if (leftPress(st)) {
        st.paramChoice = st.paramChoice >= 3 ? 1 : st.paramChoice + 1;
        st.leftLatch = 1;
        st.recalc = 1;
    } else if (rightPress(st)) {
        st.paramChoice = st.paramChoice <= 1 ? 3 : st.paramChoice - 1;
        st.rightLatch = 1;
        st.recalc = 1;
    } else if (st.mouseButtons == 0) {
        st.leftLatch = st.rightLatch = 0;
    }
}

void displayField(Viewer& v) {
    ViewerState& st = v.st;
    if (st.hoverShow != 1) return;
    const bool left = leftPress(st);
    if (left || rightPress(st)) {
        st.showMode = st.showMode == 0 ? 1 : 0;
        (left ? st.leftLatch : st.rightLatch) = 1;
        st.hoverShow = 0;
        st.recalc = 1;
    } else if (st.mouseButtons == 0) {
        st.leftLatch = st.rightLatch = 0;
    }
}

// Returns what runs next when a menu item leaves the graph screen, MainLoop otherwise.
NextScreen menuItems(Viewer& v) {
    ViewerState& st = v.st;
    if (st.hoverCopy == 1) {
        if (leftPress(st)) {
            if (st.scanDone == 1) {
                saveAsDialog(v);
                fullRedraw(v);
                validateScales(v);
                // The copy shows the freshly redrawn graph screen, without the dialog.
                if (st.bmpRequested == 1) {
                    st.bmpRequested = 0;
                    copyScreenToBmp(v);
                }
            }
            st.leftLatch = 1;
            st.hoverCopy = 0;
        } else if (st.mouseButtons == 0) {
            st.leftLatch = 0;
        }
    }
    if (st.hoverHelp == 1) {
        const bool left = leftPress(st);
        if (left || rightPress(st)) {
            showHelp(v);
            fullRedraw(v);
            validateScales(v);
            (left ? st.leftLatch : st.rightLatch) = 1;
            st.hoverHelp = 0;
        } else if (st.mouseButtons == 0) {
            st.leftLatch = st.rightLatch = 0;
        }
    }
    if (st.hoverFileAccess == 1) {
        if (st.mouseButtons == 0) {
            st.leftLatch = st.rightLatch = 0;
        } else if (leftPress(st) || rightPress(st)) {
            st.hoverFileAccess = 0;
            return NextScreen::StartScreen;
        }
    }
    if (st.hoverExit == 1) {
        if (leftPress(st) || rightPress(st)) return NextScreen::Exit;
        if (st.mouseButtons == 0) st.leftLatch = st.rightLatch = 0;
    }
    return NextScreen::MainLoop;
}

// Marker n (the other one is `other`): released outside its zone with no button down,
// caught inside its zone when neither is caught, dragged by the left button along x.
void markerStep(Viewer& v, int32_t& offset, int32_t& index, int32_t& grab,
                const int32_t& otherGrab) {
    ViewerState& st = v.st;
    const int x = st.mouseX;
    const int y = st.mouseY;
    const int markerX = st.graphOrigin + offset;
    const bool inZone = std::abs(x - markerX) <= 6 && y >= st.graphOrigin &&
                        y < st.graphOrigin + st.graphHeight + 1;
    if (!inZone || otherGrab == 1) {
        if (grab == 1 && st.mouseButtons == 0) grab = 0;
    } else if (grab == 0 && otherGrab == 0) {
        grab = 1;
    }
    const int left = st.graphOrigin;
    const int right = st.graphOrigin + static_cast<int>(st.graphWidth);
    if (grab == 1 && st.mouseButtons == 1 && x != markerX && x >= left && x <= right) {
        st.markerDragX = x < left ? left : (x > right ? right : x);
        offset = st.markerDragX - st.graphOrigin;
        index = markerIndex(st, v.sd, offset);
        markerRedraw(v);
    }
}

// --- Highlighting of the field under the pointer ------------------------------------------

// Enters or leaves a field: draw(true) when the pointer came in, draw(false) when it left.
template <typename Draw>
void hoverField(int32_t& flag, bool inside, Draw draw) {
    if (inside && flag == 0) {
        flag = 1;
        draw(true);
    } else if (!inside && flag == 1) {
        flag = 0;
        draw(false);
    }
}

void hoverStep(Viewer& v) {
    ViewerState& st = v.st;
    Console& con = v.con;
    const bool byRedraw = displayTables(v.prog).panelDrawsHover;

    hoverField(st.hoverMode, inTitle(st), [&](bool on) {
        if (byRedraw)
            fullRedraw(v);  // the panel draws the title from hoverMode
        else
            drawPanelTitle(v, on);
    });
    con.setTextColour(15, 0);
    for (FieldId f : {kField1Max, kField1Min, kField2Max, kField2Min}) {
        hoverField(fieldHoverFlag(st, f), inRow(st, fieldRow(f)),
                   [&](bool on) { drawScaleValue(v, fieldRow(f), fieldValue(st, f), on); });
        con.setTextColour(15, 0);
    }
    if (apertureShown(v)) {
        hoverField(st.hoverAperture, inRow(st, kPanelApertureRow),
                   [&](bool on) { drawApertureValue(v, on); });
        con.setTextColour(15, 0);
    }
    if (paramShown(v)) {
        hoverField(st.hoverParam, inRow(st, kPanelParamRow),
                   [&](bool on) { drawParameterValue(v, on); });
        con.setTextColour(15, 0);
    }
    hoverField(st.hoverShow, inRow(st, kPanelDisplayRow), [&](bool on) {
        if (byRedraw)
            fullRedraw(v);  // the panel draws the row from hoverShow
        else
            drawDisplayValue(v, on);
    });
    con.setTextColour(15, 0);
    for (const MenuEntry* entry : {&kMenuCopy, &kMenuHelp, &kMenuFileAccess, &kMenuExit}) {
        int32_t& flag = entry == &kMenuCopy         ? st.hoverCopy
                        : entry == &kMenuHelp       ? st.hoverHelp
                        : entry == &kMenuFileAccess ? st.hoverFileAccess
                                                    : st.hoverExit;
        hoverField(flag, inMenuEntry(st, *entry), [&](bool on) { drawMenuEntry(v, *entry, on); });
        con.setTextColour(15, 0);
    }
}

// --- Point stepping ------------------------------------------------------------------------

// Converts and shows one point after another until the space bar is pressed again. Returns
// false when Escape ended the program.
bool stepPoints(Viewer& v) {
    ViewerState& st = v.st;
    const int count = v.sd.pointCount;
    const int waitMs = shellTexts(v.prog).stepWaitMs;
    st.stepping = 1;
    // lastPoint outlives the file it was set for: start over when it is beyond this one.
    st.pointIdx =
        static_cast<int16_t>(st.lastPoint >= 0 && st.lastPoint < count ? st.lastPoint : 0);
    fullRedraw(v);
    for (;;) {
        v.dev.pollMouse();  // the mouse does nothing while stepping
        v.con.setTextForeground(15);
        st.keyText = v.dev.pollKey();
        if (st.keyText == " ") break;
        if (!st.keyText.empty() && st.keyText[0] == keys::kEscape) return false;
        v.prog.convertPoint(st, v.sd);
        markerRedraw(v);
        st.lastPoint = st.pointIdx;
        int next = st.pointIdx + 1;
        if (next >= count) {
            next = 0;
            st.scanDone = 1;
        }
        st.pointIdx = static_cast<int16_t>(next);
        if (waitMs > 0) v.dev.sleepMs(waitMs);
    }
    st.stepping = 0;
    fullRedraw(v);
    st.recalc = 0;
    clearHoverFlags(st);
    return true;
}

// --- Typed keys ----------------------------------------------------------------------------

// Returns false when the program is to end.
bool dispatchKey(Viewer& v) {
    ViewerState& st = v.st;
    if (st.keyText.empty()) return true;
    if (st.keyText == " " && noErrors(st)) return stepPoints(v);
    if (st.keyText[0] == keys::kEscape) return false;
    if (!isNumberChar(st.keyText[0])) return true;
    if (st.hoverS1Max == 1 || st.hoverS1Min == 1) {
        st.typedStart = 1;
        editScale1Field(v);
        validateScales(v);
        if (st.quitRequest == 1) return false;
        st.recalc = 1;
        st.hoverS1Max = st.hoverS1Min = 0;
    } else if (st.hoverS2Max == 1 || st.hoverS2Min == 1) {
        st.typedStart = 1;
        editScale2Field(v);
        validateScales(v);
        if (st.quitRequest == 1) return false;
        st.recalc = 1;
        st.hoverS2Max = st.hoverS2Min = 0;
    } else if (st.hoverParam == 1) {
        // A number typed over the parameter row opens no entry.
        st.recalc = 1;
        validateScales(v);
        st.hoverParam = 0;
    }
    return true;
}

}  // namespace

NextScreen runMainLoop(Viewer& v) {
    ViewerState& st = v.st;
    for (;;) {
        const MouseState m = v.dev.pollMouse();
        st.mouseX = m.x;
        st.mouseY = m.y;
        st.mouseWheel = m.wheel;
        st.mouseButtons = m.buttons;
        v.con.setTextForeground(15);
        // A poll with no button down ends the present press of both buttons, wherever the
        // pointer is.
        clearLatchesWhenUp(st);

        titleField(v);
        for (FieldId f : {kField1Max, kField1Min, kField2Max, kField2Min})
            if (!scaleField(v, f)) return NextScreen::Exit;
        apertureField(v);
        parameterField(v);
        displayField(v);
        const NextScreen menu = menuItems(v);
        if (menu != NextScreen::MainLoop) return menu;
        markerStep(v, st.marker1Offset, st.marker1Index, st.marker1Grab, st.marker2Grab);
        markerStep(v, st.marker2Offset, st.marker2Index, st.marker2Grab, st.marker1Grab);

        hoverStep(v);

        if (st.recalc == 1 && st.stepping == 0 && noErrors(st)) recomputeAndRedraw(v);

        st.keyText = v.dev.pollKey();
        v.dev.sleepMs(kLoopWaitMs);
        if (!dispatchKey(v)) return NextScreen::Exit;
    }
}
