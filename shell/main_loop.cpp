// The graph screen's polling loop: clicks and wheel turns on the panel fields, marker drags,
// highlighting of the field under the pointer, the recompute on request, typed numbers,
// point stepping with the space bar, and the menu.
#include <cstdlib>
#include <string>

#include "core/markers.h"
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

struct MenuItem {
    const char* text;
    int row;
    int xRight;  // the hit box's right bound, counted from panelCol * 8
    int yTop;    // top < y < top + 17
};
const MenuItem kCopyItem = {" Copy Screen to File    ", 28, 200, 431};
const MenuItem kHelpItem = {" Help           ", 38, 160, 591};
const MenuItem kFileItem = {" File Access    ", 40, 160, 623};
const MenuItem kExitItem = {" Exit           ", 42, 160, 655};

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

bool inMenuItem(const ViewerState& st, const MenuItem& item) {
    const int base = st.panelCol * 8;
    return st.mouseX > base + 16 && st.mouseX < base + item.xRight && st.mouseY > item.yTop &&
           st.mouseY < item.yTop + 17;
}

bool apertureShown(const Viewer& v) {
    const int mode = shellTexts(v.prog).apertureMode;
    return mode >= 0 && v.st.displayMode == mode;
}

bool paramShown(const Viewer& v) {
    return !shellTexts(v.prog).paramNeedsTwoPorts || v.st.portCount == 2;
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
    const FieldSpec& fieldRow = fieldTables(v.prog).fields[f];
    int32_t& hover = fieldHoverFlag(st, f);
    if (hover == 1) {
        if (leftPress(st)) {
            v.con.moveTextCursor(fieldRow.row, st.panelCol + 12);
            v.con.setTextColour(0, texts.promptBackground);
            v.con.printText(fieldRow.prompt);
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
        const int32_t before = offset;
        offset = st.markerDragX - st.graphOrigin;
        placeMarker(st, v.sd, offset, index);
        // On a sweep of its own frequencies the marker keeps to its point while the pointer
        // moves between two.
        if (offset != before) markerRedraw(v);
    }
}

// --- Highlighting of the field under the pointer ------------------------------------------

void printAt(Console& con, int row, int col, const char* text, int fg, int bg) {
    con.setTextColour(fg, bg);
    con.moveTextCursor(row, col);
    con.printText(text);
}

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

void drawTitleLines(Viewer& v, bool on) {
    const ShellTexts& texts = shellTexts(v.prog);
    for (int r = 0; r < 3; ++r)
        printAt(v.con, r + 1, v.st.panelCol + 2, texts.modeTitle[v.st.displayMode][r], on ? 0 : 14,
                on ? 14 : 0);
}

void drawScaleValue(Viewer& v, FieldId f, bool on) {
    const FieldSpec& fieldRow = fieldTables(v.prog).fields[f];
    v.con.setTextColour(on ? 0 : 15, on ? 15 : 0);
    v.con.moveTextCursor(fieldRow.row, v.st.panelCol + 12);
    v.con.printNumber(shellTexts(v.prog).scalePattern, fieldValue(v.st, f));
}

void drawAperture(Viewer& v, bool on) {
    Console& con = v.con;
    con.setTextColour(on ? 0 : 15, on ? 15 : 0);
    con.moveTextCursor(22, v.st.panelCol + 13);
    con.printText(std::string(12, ' '));
    con.moveTextCursor(22, v.st.panelCol + 12);
    con.printGeneral(v.st.delayAperture / 4.0 * 400.0 / (v.sd.pointCount - 1));
    con.printText("%");
}

void drawParameter(Viewer& v, bool on) {
    const ShellTexts& texts = shellTexts(v.prog);
    Console& con = v.con;
    const int pc = v.st.panelCol;
    const int choice = v.st.paramChoice;
    con.setTextColour(on ? 0 : 15, on ? 15 : 0);
    con.moveTextCursor(24, pc + 12);
    con.printText(std::string(14, ' '));
    if (on) {
        if (choice >= 1 && choice <= 3)
            printAt(con, 24, pc + texts.paramHighlightOffset, texts.paramHighlight[choice - 1], 0,
                    15);
    } else if (choice == 1 || choice == 2) {
        printAt(con, 24, pc + 13, texts.paramNormal[choice - 1], 15, 0);
    } else if (choice == 3) {
        printAt(con, 24, pc + 13, texts.paramName1, 14, 0);
        printAt(con, 24, pc + 17, "&", 15, 0);
        printAt(con, 24, pc + 19, texts.paramName2, 1, 0);
    }
}

void drawShowRow(Viewer& v, bool on) {
    const ShellTexts& texts = shellTexts(v.prog);
    printAt(v.con, 25, v.st.panelCol + 12, texts.showText[v.st.displayMode][v.st.showMode ? 1 : 0],
            on ? 0 : 15, on ? 15 : 0);
}

void hoverStep(Viewer& v) {
    ViewerState& st = v.st;
    Console& con = v.con;
    const ShellTexts& texts = shellTexts(v.prog);

    hoverField(st.hoverMode, inTitle(st), [&](bool on) {
        if (texts.highlightByRedraw)
            fullRedraw(v);  // the panel draws the title from hoverMode
        else
            drawTitleLines(v, on);
    });
    con.setTextColour(15, 0);
    for (FieldId f : {kField1Max, kField1Min, kField2Max, kField2Min}) {
        hoverField(fieldHoverFlag(st, f), inRow(st, fieldTables(v.prog).fields[f].row),
                   [&](bool on) { drawScaleValue(v, f, on); });
        con.setTextColour(15, 0);
    }
    if (apertureShown(v)) {
        hoverField(st.hoverAperture, inRow(st, 22), [&](bool on) { drawAperture(v, on); });
        con.setTextColour(15, 0);
    }
    if (paramShown(v)) {
        hoverField(st.hoverParam, inRow(st, 24), [&](bool on) { drawParameter(v, on); });
        con.setTextColour(15, 0);
    }
    hoverField(st.hoverShow, inRow(st, 25), [&](bool on) {
        if (texts.highlightByRedraw)
            fullRedraw(v);  // the panel draws the row from hoverShow
        else
            drawShowRow(v, on);
    });
    con.setTextColour(15, 0);
    for (const MenuItem* item : {&kCopyItem, &kHelpItem, &kFileItem, &kExitItem}) {
        int32_t& flag = item == &kCopyItem   ? st.hoverCopy
                        : item == &kHelpItem ? st.hoverHelp
                        : item == &kFileItem ? st.hoverFileAccess
                                             : st.hoverExit;
        hoverField(flag, inMenuItem(st, *item), [&](bool on) {
            printAt(con, item->row, st.panelCol + 2, item->text, on ? 0 : 15, on ? 15 : 0);
        });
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
