// The graph screen's polling loop: the panel and menu as a table of controls walked by one
// update, marker drags, the recompute on request, typed numbers, point stepping with the
// space bar, and the marker and scale keys (shell/graph_keys.h).
//
// A press belongs to whatever was under the pointer when the button went down: a control of
// the table, a caught marker, or nothing. Only that owner acts on it, once, and it stays the
// owner until a poll with no button down, wherever the pointer goes meanwhile. A wheel turn
// acts on the control under the pointer when the turn is read.
//
// A file dropped on the window is opened as a pick in the chooser would open it, a folder
// dropped on it opens the chooser there; a drop while a number is typed, Help or Save As is
// shown or the sweep is stepped is ignored.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/markers.h"
#include "display/display_tables.h"
#include "display/graph_views.h"
#include "display/legend.h"
#include "display/panel.h"
#include "display/redraw.h"
#include "display/time_view.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/files.h"
#include "quantities/derive_sweep.h"
#include "quantities/difference.h"
#include "quantities/transmission.h"
#include "shell/frequency_span.h"
#include "shell/graph_keys.h"
#include "shell/load_sweep.h"
#include "shell/several_files.h"
#include "shell/shell.h"
#include "shell/shell_tables.h"
#include "ui/controls.h"
#include "ui/help.h"
#include "ui/numeric_fields.h"
#include "ui/save_as.h"
#include "ui/validate.h"

namespace {

constexpr int kLoopWaitMs = 10;
constexpr int kWheelWaitMs = 100;
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kBoth = kLeft | kRight;
// F1, as the keyboard gives it: 0, then its scan code.
const std::string kF1Key("\0;", 2);

bool noErrors(const ViewerState& st) {
    return st.scale1Error == 0 && st.scale2Error == 0 && st.freqError == 0;
}

// --- Redraws -------------------------------------------------------------------------------

void drawOverlays(Viewer& v);

// Every redraw of the graph screen is followed by what the state puts on top of it, so that
// no redraw wipes a highlight, the error box or the note of a failed copy.
void redrawAll(Viewer& v) {
    fullRedraw(v);
    drawOverlays(v);
}

void redrawMarkers(Viewer& v) {
    markerRedraw(v);
    drawOverlays(v);
}

// After a modal screen the limits are checked again: the error box shows what that finds.
void redrawAfterDialog(Viewer& v) {
    fullRedraw(v);
    validateScales(v);
    drawOverlays(v);
}

// --- The controls ---------------------------------------------------------------------------

// A hit box in pixels: base + left < x < base + right (base = panelCol * 8), over the sixteen
// pixel rows of each text row from firstRow to lastRow.
struct HitBox {
    int left;
    int right;
    int firstRow;
    int lastRow;
    bool contains(const ViewerState& st) const {
        const int base = st.panelCol * 8;
        return st.mouseX > base + left && st.mouseX < base + right &&
               st.mouseY >= 16 * (firstRow - 1) && st.mouseY <= 16 * lastRow - 1;
    }
};

// A panel row's hit box: panelX < x < panelX + 200 with panelX = panelCol * 8 + 8.
constexpr HitBox rowBox(int row) {
    return {8, 208, row, row};
}
constexpr HitBox menuBox(const MenuEntry& e) {
    return {16, e.hitRight, e.row, e.row};
}

// What a wheel turn over a control did with it.
enum class WheelTurn {
    Taken,    // acted on (or refused by) the control: the turn is used up
    Dropped,  // a turn the control ignores: used up as well
    Waiting,  // neither: it acts once the pointer is where the control takes the wheel
};

struct Control {
    HitBox box;
    int32_t ViewerState::*hover;
    // Whether the control is on the screen now; nullptr: always.
    bool (*shown)(const Viewer& v);
    // Draws the control on the visible page, highlighted when lit.
    void (*draw)(Viewer& v, bool lit);
    // In a program whose panel draws the control's highlight itself, it is highlighted by a
    // full redraw instead.
    bool litByPanel;
    // The buttons the control takes, kLeft and kRight or'ed, and what a press of one of them
    // alone does; it returns what runs next.
    int buttons;
    NextScreen (*press)(Viewer& v, int button);
    // One wheel step up (+1) or down (-1); nullptr: the control takes no wheel.
    WheelTurn (*wheel)(Viewer& v, int direction);
    int32_t ViewerState::*wheelSeen;
};

bool apertureShown(const Viewer& v) {
    return v.prog.mode(v.st.displayMode).delayCurve;
}

bool paramShown(const Viewer& v) {
    return !displayTables(v.prog).param.needsTwoPorts || v.st.portCount >= 2;
}

void stepMode(Viewer& v, int direction) {
    const int last = v.prog.modeCount - 1;
    int m = v.st.displayMode + direction;
    if (m > last) m = 0;
    if (m < 0) m = last;
    v.st.displayMode = m;
}

NextScreen pressTitle(Viewer& v, int button) {
    stepMode(v, button == kLeft ? +1 : -1);
    v.st.hoverMode = 0;
    v.st.recalc = 1;
    return NextScreen::MainLoop;
}

WheelTurn wheelTitle(Viewer& v, int direction) {
    // The top eight pixel rows of the title drop the wheel; on row 8 itself a turn waits.
    if (v.st.mouseY < 8) return WheelTurn::Dropped;
    if (v.st.mouseY == 8) return WheelTurn::Waiting;
    stepMode(v, direction);
    v.st.hoverMode = 0;
    v.st.recalc = 1;
    v.dev.sleepMs(kWheelWaitMs);
    return WheelTurn::Taken;
}

// A left press on a scale field prints its prompt and runs its typed entry.
template <FieldId f>
NextScreen pressScale(Viewer& v, int) {
    ViewerState& st = v.st;
    v.con.moveTextCursor(fieldRow(f), st.panelCol + 12);
    v.con.setTextColour(0, shellTexts(v.prog).promptBackground);
    v.con.printText(fieldShape(v, f).prompt);
    v.con.setTextColour(15, 0);
    editScaleField(v, f);
    validateScales(v);
    if (isFrequencyField(f)) applyFrequencyRows(v);
    fieldHoverFlag(st, f) = 0;
    st.recalc = 1;
    return NextScreen::MainLoop;
}

// A stepped value is checked like a typed one, so that limits put in order by the wheel
// clear the error box and let the recompute run.
template <FieldId f>
WheelTurn wheelScale(Viewer& v, int direction) {
    if (wheelStepField(v, f, direction)) {
        validateScales(v);
        if (isFrequencyField(f)) applyFrequencyRows(v);
    }
    return WheelTurn::Taken;
}

template <FieldId f>
void drawScale(Viewer& v, bool lit) {
    if (isFrequencyField(f))
        drawFrequencyValue(v, fieldRow(f), fieldValue(v.st, f), lit);
    else
        drawScaleValue(v, fieldRow(f), fieldValue(v.st, f), lit);
}

// The frequency rows are fields of the curves, whose x axis they set.
bool frequencyShown(const Viewer& v) {
    return graphView(v.st).scaleKeys;
}

NextScreen pressAperture(Viewer& v, int button) {
    ViewerState& st = v.st;
    if (button == kLeft) {
        st.delayAperture *= 2;
        // Larger than 16 % of the sweep, compared exactly: 100 a > 16 (n - 1).
        // The cycle starts again at 2 points, or at the widest aperture of a shorter sweep.
        if (25LL * st.delayAperture > 4LL * (v.sd.pointCount - 1))
            st.delayAperture = std::min(2, apertureLimit(v.sd.pointCount));
    } else {
        st.delayAperture = roundHalfEven(st.delayAperture / 2.0);
        // Halving 1 gives 0 (ties to even): no aperture goes below one point.
        if (st.delayAperture <= 1) st.delayAperture = apertureLimit(v.sd.pointCount);
    }
    st.hoverAperture = 0;
    st.recalc = 1;
    return NextScreen::MainLoop;
}

// A left press on a time view's field runs its typed entry; a value outside the field's range
// is refused and the error box names the range.
template <double ViewerState::*value, const double* range, int row, int error>
NextScreen pressTimeField(Viewer& v, int) {
    ViewerState& st = v.st;
    double typed = 0;
    if (editTypedNumber(v, row, kTimeValueCol, 12, typed)) {
        const bool inside = typed >= range[0] && typed <= range[1];
        if (inside) st.*value = typed;
        st.timeFieldError = inside ? 0 : error;
    }
    st.hoverVelocity = st.hoverWindow = 0;
    st.recalc = 1;
    return NextScreen::MainLoop;
}

bool timeFieldShown(const Viewer& v) {
    return timeViewShown(v.st);
}

// The parameter row keeps its highlight: the recompute that follows draws it afresh.
NextScreen pressParameter(Viewer& v, int button) {
    ViewerState& st = v.st;
    if (st.portCount > 2)
        showPortChoice(v, st.portChoice + (button == kLeft ? 1 : -1));
    else if (button == kLeft)
        st.paramChoice = st.paramChoice >= 3 ? 1 : st.paramChoice + 1;
    else
        st.paramChoice = st.paramChoice <= 1 ? 3 : st.paramChoice - 1;
    st.recalc = 1;
    return NextScreen::MainLoop;
}

NextScreen pressDisplay(Viewer& v, int) {
    v.st.showMode = v.st.showMode == 0 ? 1 : 0;
    v.st.hoverShow = 0;
    v.st.recalc = 1;
    return NextScreen::MainLoop;
}

// Only the left button copies the screen, and only once every point holds data. The copy
// shows the freshly redrawn graph screen, without the dialog.
NextScreen pressCopy(Viewer& v, int) {
    ViewerState& st = v.st;
    st.hoverCopy = 0;
    if (st.scanDone == 1) {
        st.saveFailed = 0;
        saveAsDialog(v);
        redrawAfterDialog(v);
        if (st.bmpRequested == 1) {
            st.bmpRequested = 0;
            copyScreenToBmp(v);
            drawMarkerNote(v);
        }
    }
    return NextScreen::MainLoop;
}

NextScreen pressHelp(Viewer& v, int) {
    v.st.hoverHelp = 0;
    showHelp(v);
    redrawAfterDialog(v);
    return NextScreen::MainLoop;
}

NextScreen pressFileAccess(Viewer& v, int) {
    v.st.hoverFileAccess = 0;
    return NextScreen::StartScreen;
}

NextScreen pressExit(Viewer&, int) {
    return NextScreen::Exit;
}

template <const MenuEntry& entry>
void drawMenu(Viewer& v, bool lit) {
    drawMenuEntry(v, entry, lit);
}

enum ControlId : int {
    kTitleControl,
    kScale1MaxControl,
    kScale1MinControl,
    kScale2MaxControl,
    kScale2MinControl,
    kFreqMaxControl,
    kFreqMinControl,
    kApertureControl,
    kParameterControl,
    kDisplayControl,
    kCopyControl,
    kHelpControl,
    kFileAccessControl,
    kExitControl,
    kVelocityControl,
    kWindowControl,
    kControlCount
};
// Owners of a press besides the controls: marker i is owner kMarkerOwner + i.
constexpr int kMarkerOwner = kControlCount;

// The graph screen's controls in the order they are highlighted, indexed by ControlId.
// clang-format off
const Control kControls[kControlCount] = {
    {{8, 208, kPanelTitleRow, kPanelTitleRow + 2}, &ViewerState::hoverMode, nullptr,
     drawPanelTitle, true, kBoth, pressTitle, wheelTitle, &ViewerState::wheelSeenMode},
    {rowBox(kPanelScale1Row), &ViewerState::hoverS1Max, nullptr, drawScale<kField1Max>, false,
     kLeft, pressScale<kField1Max>, wheelScale<kField1Max>, &ViewerState::wheelSeen1Max},
    {rowBox(kPanelScale1Row + 1), &ViewerState::hoverS1Min, nullptr, drawScale<kField1Min>, false,
     kLeft, pressScale<kField1Min>, wheelScale<kField1Min>, &ViewerState::wheelSeen1Min},
    {rowBox(kPanelScale2Row), &ViewerState::hoverS2Max, nullptr, drawScale<kField2Max>, false,
     kLeft, pressScale<kField2Max>, wheelScale<kField2Max>, &ViewerState::wheelSeen2Max},
    {rowBox(kPanelScale2Row + 1), &ViewerState::hoverS2Min, nullptr, drawScale<kField2Min>, false,
     kLeft, pressScale<kField2Min>, wheelScale<kField2Min>, &ViewerState::wheelSeen2Min},
    {rowBox(kPanelFreqMaxRow), &ViewerState::hoverFreqMax, frequencyShown,
     drawScale<kFieldFreqMax>, false, kLeft, pressScale<kFieldFreqMax>,
     wheelScale<kFieldFreqMax>, &ViewerState::wheelSeenFreqMax},
    {rowBox(kPanelFreqMaxRow + 1), &ViewerState::hoverFreqMin, frequencyShown,
     drawScale<kFieldFreqMin>, false, kLeft, pressScale<kFieldFreqMin>,
     wheelScale<kFieldFreqMin>, &ViewerState::wheelSeenFreqMin},
    {rowBox(kPanelApertureRow), &ViewerState::hoverAperture, apertureShown, drawApertureValue,
     false, kBoth, pressAperture, nullptr, nullptr},
    {rowBox(kPanelParamRow), &ViewerState::hoverParam, paramShown, drawParameterValue, false,
     kBoth, pressParameter, nullptr, nullptr},
    {rowBox(kPanelDisplayRow), &ViewerState::hoverShow, nullptr, drawDisplayValue, true,
     kBoth, pressDisplay, nullptr, nullptr},
    {menuBox(kMenuCopy), &ViewerState::hoverCopy, nullptr, drawMenu<kMenuCopy>, false,
     kLeft, pressCopy, nullptr, nullptr},
    {menuBox(kMenuHelp), &ViewerState::hoverHelp, nullptr, drawMenu<kMenuHelp>, false,
     kBoth, pressHelp, nullptr, nullptr},
    {menuBox(kMenuFileAccess), &ViewerState::hoverFileAccess, nullptr, drawMenu<kMenuFileAccess>,
     false, kBoth, pressFileAccess, nullptr, nullptr},
    {menuBox(kMenuExit), &ViewerState::hoverExit, nullptr, drawMenu<kMenuExit>, false,
     kBoth, pressExit, nullptr, nullptr},
    {rowBox(kTimeVelocityRow), &ViewerState::hoverVelocity, timeFieldShown, drawVelocityValue,
     false, kLeft, pressTimeField<&ViewerState::velocityFactor, kVelocityRange, kTimeVelocityRow, 1>,
     nullptr, nullptr},
    {rowBox(kTimeWindowRow), &ViewerState::hoverWindow, timeFieldShown, drawWindowValue,
     false, kLeft, pressTimeField<&ViewerState::windowBeta, kWindowRange, kTimeWindowRow, 2>,
     nullptr, nullptr},
};
// clang-format on

bool isShown(const Viewer& v, const Control& c) {
    return !c.shown || c.shown(v);
}

// The highlights the loop prints (the panel draws the others itself), then the error box and
// the notes of a failed copy and of the marker keys.
void drawOverlays(Viewer& v) {
    const bool byRedraw = displayTables(v.prog).panelDrawsHover;
    for (const Control& c : kControls) {
        if (v.st.*c.hover != 1 || !isShown(v, c) || (c.litByPanel && byRedraw)) continue;
        c.draw(v, true);
        v.con.setTextColour(15, 0);
    }
    drawErrorBox(v);
    drawSaveFailedNote(v);
    drawMarkerNote(v);
}

// --- Markers --------------------------------------------------------------------------------

// True when the pointer is within the catch zone of marker i, in a view whose markers can be
// dragged.
bool inCatchZone(const ViewerState& st, int i) {
    const GraphView& view = graphView(st);
    return view.markerHit != nullptr && view.markerHit(st, st.markers[i]);
}

// A marker is caught as soon as the pointer is inside its zone while none is caught, and let
// go when the pointer is outside it with no button down. No click is needed to catch one.
void catchOrRelease(ViewerState& st, int i) {
    int32_t& grab = st.markers[i].grab;
    bool otherGrab = false;
    for (int j = 0; j < st.markerCount; ++j)
        if (j != i && st.markers[j].grab == 1) otherGrab = true;
    if (!inCatchZone(st, i) || otherGrab) {
        if (grab == 1 && st.mouseButtons == 0) grab = 0;
    } else if (grab == 0) {
        grab = 1;
    }
}

// --- The screen -----------------------------------------------------------------------------

class GraphScreen {
  public:
    explicit GraphScreen(Viewer& v) : v_(v), st_(v.st), press_(v.st.press) {
        // Whatever press is going on when the graph appears (the chooser's pick, a button
        // held from File Access) belongs to nobody.
        press_ = Press::heldByNobody();
    }

    NextScreen run() {
        for (;;) {
            const NextScreen next = pass();
            if (next != NextScreen::MainLoop) return next;
        }
    }

  private:
    NextScreen pass() {
        const MouseState m = v_.dev.pollMouse();
        st_.mouseX = m.x;
        st_.mouseY = m.y;
        st_.mouseWheel = m.wheel;
        st_.mouseButtons = m.buttons;
        if (const std::optional<NextScreen> opened = takeDrop()) return *opened;
        v_.con.setTextForeground(15);
        // A poll with no button down ends the present press of both buttons, wherever the
        // pointer is. The latches show the modal screens whether the press was acted on.
        if (st_.mouseButtons == 0) st_.leftLatch = st_.rightLatch = 0;

        for (int i = 0; i < st_.markerCount; ++i) catchOrRelease(st_, i);
        const int under = ownerUnderPointer();
        const bool click = st_.mouseButtons != 0 && press_.buttons == 0;
        press_.track(st_.mouseButtons, under);
        if (click && endMarkerNote()) redrawMarkers(v_);
        if (click) legendClick();

        const NextScreen next = updateControls(under);
        if (next != NextScreen::MainLoop) return next;
        for (int i = 0; i < st_.markerCount; ++i) drag(i);
        hoverStep();

        if (st_.recalc == 1 && st_.stepping == 0 && noErrors(st_)) recomputeAndRedraw();

        st_.keyText = v_.dev.pollKey();
        v_.dev.sleepMs(kLoopWaitMs);
        return dispatchKey();
    }

    // A drop since the last look: a file shown on this screen in place of the one before, with
    // whatever press is going on belonging to nobody, as when the screen is entered; a folder's
    // chooser; nothing for a path that is gone.
    std::optional<NextScreen> takeDrop() {
        const std::string path = v_.dev.pollDrop();
        if (path.empty()) return std::nullopt;
        const std::vector<std::string> more = absolutePaths(v_.dev.pollDropMore());
        const std::optional<NextScreen> next = openPath(v_, path);
        if (next == NextScreen::MainLoop) {
            press_ = Press::heldByNobody();
            // Files dropped together are shown together.
            if (!more.empty()) addFilesShown(v_, more);
        }
        return next;
    }

    // Drops made while a modal screen or the stepping had the window are not acted on later.
    void forgetDrops() { v_.dev.pollDrop(); }

    // A caught marker whose zone holds the pointer, else the shown control whose hit box does.
    int ownerUnderPointer() const {
        for (int i = 0; i < st_.markerCount; ++i)
            if (st_.markers[i].grab == 1 && inCatchZone(st_, i)) return kMarkerOwner + i;
        return controlUnderPointer();
    }

    int controlUnderPointer() const {
        for (int id = 0; id < kControlCount; ++id)
            if (isShown(v_, kControls[id]) && kControls[id].box.contains(st_)) return id;
        return kNoOwner;
    }

    // The press acts on its owner once; the wheel on the control under the pointer now. A
    // modal screen opened by a control reads the devices itself, so whatever press is still
    // held when it closes belongs to nobody.
    NextScreen updateControls(int under) {
        int acted = kNoOwner;
        if (press_.owner >= 0 && press_.owner < kControlCount) {
            const int id = press_.owner;
            const Control& c = kControls[id];
            for (int button : {kLeft, kRight}) {
                if (!(c.buttons & button) || !isShown(v_, c) || !press_.take(id, button)) continue;
                const NextScreen next = c.press(v_, button);
                forgetDrops();
                if (next != NextScreen::MainLoop) return next;
                (button == kLeft ? st_.leftLatch : st_.rightLatch) = 1;
                press_.consume();
                acted = id;
            }
        }
        for (int id = 0; id < kControlCount; ++id) {
            const Control& c = kControls[id];
            if (!c.wheel) continue;
            int32_t& seen = st_.*c.wheelSeen;
            WheelTurn turn = WheelTurn::Dropped;
            if (id == under && id != acted && st_.mouseWheel != seen)
                turn = c.wheel(v_, st_.mouseWheel > seen ? +1 : -1);
            if (turn != WheelTurn::Waiting) seen = st_.mouseWheel;
        }
        if (st_.mouseWheel != st_.wheelSeenGraph) {
            if (under == kNoOwner && overGraph() && graphView(st_).scaleKeys &&
                zoomAxis(v_, st_.mouseX - st_.graphOrigin,
                         st_.mouseWheel > st_.wheelSeenGraph ? +1 : -1))
                v_.dev.sleepMs(kWheelWaitMs);
            st_.wheelSeenGraph = st_.mouseWheel;
        }
        return NextScreen::MainLoop;
    }

    bool overGraph() const {
        const int x = st_.mouseX - st_.graphOrigin, y = st_.mouseY - st_.graphOrigin;
        return x >= 0 && x <= st_.graphWidth && y >= 0 && y <= st_.graphHeight;
    }

    // The left button alone drags the marker that owns the press, along x within the plot;
    // the pointer's y plays no part. A pointer past an edge holds the marker on that edge, at
    // the sweep's end point: between two polls the pointer may go from anywhere inside to
    // beyond the edge, and the marker is not left where the last poll inside found it.
    void drag(int i) {
        Marker& mk = st_.markers[i];
        const int markerX = st_.graphOrigin + mk.offset;
        const int left = st_.graphOrigin;
        const int right = st_.graphOrigin + static_cast<int>(st_.graphWidth);
        const int x = std::clamp(st_.mouseX, left, right);
        if (mk.grab == 1 && press_.held(kMarkerOwner + i) && st_.mouseButtons == kLeft &&
            x != markerX) {
            st_.markerDragX = x;
            const int32_t before = mk.offset;
            mk.offset = st_.markerDragX - st_.graphOrigin;
            placeDraggedMarker(v_, i);
            // Where the points are not spread by index the marker keeps to its point while the
            // pointer moves between two.
            if (mk.offset != before) {
                st_.activeMarker = i;
                redrawMarkers(v_);
            }
        }
    }

    bool draggingMarker() const {
        for (int i = 0; i < st_.markerCount; ++i)
            if (press_.held(kMarkerOwner + i)) return true;
        return false;
    }

    // A control is lit when the pointer comes over it and plain when the pointer leaves it.
    // While a marker is dragged no control lights up.
    void hoverStep() {
        const bool dragging = draggingMarker();
        const bool byRedraw = displayTables(v_.prog).panelDrawsHover;
        for (const Control& c : kControls) {
            if (!isShown(v_, c)) continue;
            int32_t& flag = st_.*c.hover;
            const bool inside = c.box.contains(st_);
            if (inside && dragging && flag == 0) continue;
            hoverControl(flag, inside, [&](bool lit) {
                if (c.litByPanel && byRedraw)
                    redrawAll(v_);  // the panel draws the control from its hover flag
                else
                    c.draw(v_, lit);
            });
            v_.con.setTextColour(15, 0);
        }
    }

    // A click on the legend of several files: the left button makes that file the active one,
    // the right button removes it. The press acts on nothing else.
    void legendClick() {
        const int place = legendPlaceAt(v_, st_.mouseX, st_.mouseY);
        if (place < 0) return;
        if (st_.mouseButtons == kLeft)
            activateFile(v_, place);
        else if (st_.mouseButtons == kRight)
            removeFile(v_, place);
        else
            return;
        press_.consume();
        setWindowTitle(v_, filesTitle(v_));
        recomputeAndRedraw();
    }

    void recomputeAndRedraw() { showSettingChange(v_); }

    // o: the list of files, a pick added to the graph; with the most files shown, a note.
    NextScreen openToAdd() {
        if (v_.sd.fileCount() >= kMaxFiles) {
            st_.markerNote[0] = std::to_string(kMaxFiles) + " files at most";
            st_.markerNote[1].clear();
            redrawMarkers(v_);
            return NextScreen::MainLoop;
        }
        st_.addingFile = 1;
        st_.addFolder = currentFolderPath();
        press_.consume();
        v_.con.setPages(0, 0);
        v_.con.clearScreen();
        return NextScreen::AddFile;
    }

    // Converts and shows one point after another until the space bar is pressed again.
    // Returns false when Escape ended the program.
    bool stepPoints() {
        const int count = v_.sd.pointCount;
        const int waitMs = shellTexts(v_.prog).stepWaitMs;
        st_.stepping = 1;
        // lastPoint outlives the file it was set for: start over when it is beyond this one.
        st_.pointIdx =
            static_cast<int16_t>(st_.lastPoint >= 0 && st_.lastPoint < count ? st_.lastPoint : 0);
        redrawAll(v_);
        for (;;) {
            v_.dev.pollMouse();  // the mouse does nothing while stepping
            v_.con.setTextForeground(15);
            st_.keyText = v_.dev.pollKey();
            if (st_.keyText == " ") break;
            if (!st_.keyText.empty() && st_.keyText[0] == keys::kEscape) return false;
            // Once every point is shown (scanDone) the picture does not depend on the point
            // stepped: it changes only when the point's quantities came out otherwise than
            // they were shown.
            if (convertSteppedPoint() || st_.scanDone != 1) redrawMarkers(v_);
            st_.lastPoint = st_.pointIdx;
            int next = st_.pointIdx + 1;
            if (next >= count) {
                next = 0;
                st_.scanDone = 1;
            }
            st_.pointIdx = static_cast<int16_t>(next);
            if (waitMs > 0) v_.dev.sleepMs(waitMs);
        }
        st_.stepping = 0;
        clearHoverFlags(st_);
        redrawAll(v_);
        st_.recalc = 0;
        return true;
    }

    // Converts point pointIdx of the shown traces; true when any of its quantities changed
    // (compared bit for bit, so that a NaN shown stays the same NaN).
    bool convertSteppedPoint() {
        const int k = st_.pointIdx;
        double before[kMaxShownTraces][2] = {};
        bool had[kMaxShownTraces] = {};
        const int shownBefore = v_.sd.shownCount;
        for (int i = 0; i < shownBefore; ++i) {
            const Trace& t = v_.sd.shown(i);
            had[i] = k >= 0 && static_cast<size_t>(k) < t.q1.size() &&
                     static_cast<size_t>(k) < t.q2.size();
            if (had[i]) {
                before[i][0] = t.q1[static_cast<size_t>(k)];
                before[i][1] = t.q2[static_cast<size_t>(k)];
            }
        }
        v_.prog.convertPoint(st_, v_.sd);
        applyDifference(v_.prog, st_, v_.sd, k, k + 1);
        if (v_.sd.shownCount != shownBefore) return true;
        for (int i = 0; i < shownBefore; ++i) {
            const Trace& t = v_.sd.shown(i);
            if (!had[i]) return true;
            const double after[2] = {t.q1[static_cast<size_t>(k)], t.q2[static_cast<size_t>(k)]};
            if (std::memcmp(before[i], after, sizeof after) != 0) return true;
        }
        return false;
    }

    // The view a key shows (display/graph_views.h), with the panel and its highlights drawn
    // again. A press going on belongs to nobody from here, so that a marker held on the curves
    // is not dragged on. False for a key that shows no view.
    bool showViewOfKey(char key) {
        const int view = viewForKey(v_.prog, st_, key);
        if (view < 0) return false;
        showGraphView(v_, view);
        press_.consume();
        redrawAll(v_);
        return true;
    }

    // The note of the marker keys stays until the next key or click. True when there was
    // one: the picture loses it with the next redraw.
    bool endMarkerNote() {
        if (st_.markerNote[0].empty() && st_.markerNote[1].empty()) return false;
        st_.markerNote[0].clear();
        st_.markerNote[1].clear();
        return true;
    }

    // A digit, "-" or "." typed over a scale field opens its entry with that character.
    NextScreen typedEntry(FieldId field) {
        st_.typedStart = 1;
        editScaleField(v_, field);
        forgetDrops();
        press_.consume();
        validateScales(v_);
        if (isFrequencyField(field)) applyFrequencyRows(v_);
        st_.recalc = 1;
        fieldHoverFlag(st_, field) = 0;
        return NextScreen::MainLoop;
    }

    // A typed number goes to the field under the pointer when the key is read, so that keys
    // typed during a wheel step's pause act as if typed after it.
    NextScreen dispatchKey() {
        const std::string& key = st_.keyText;
        if (key.empty()) return NextScreen::MainLoop;
        const bool noteEnded = endMarkerNote();
        const GraphKeyEffect effect = graphKey(v_, key);
        // A change of scales or labels is drawn by the recompute that follows, once the scales
        // are in order.
        const bool recomputeFollows =
            effect == GraphKeyEffect::Scales || effect == GraphKeyEffect::Labels;
        if (effect == GraphKeyEffect::Markers ||
            (noteEnded && (!recomputeFollows || !noErrors(st_))))
            redrawMarkers(v_);
        if (effect != GraphKeyEffect::NotOurs) return NextScreen::MainLoop;
        if (key == " " && noErrors(st_)) {
            const bool goOn = stepPoints();
            forgetDrops();
            return goOn ? NextScreen::MainLoop : NextScreen::Exit;
        }
        if (key[0] == keys::kEscape) return NextScreen::Exit;
        if (key == "o") return openToAdd();
        if (key == kF1Key) {
            pressHelp(v_, kLeft);
            forgetDrops();
            return NextScreen::MainLoop;
        }
        if (key.size() == 1 && showViewOfKey(key[0])) return NextScreen::MainLoop;
        if (!isNumberChar(key[0])) return NextScreen::MainLoop;
        switch (controlUnderPointer()) {
            case kScale1MaxControl:
                return typedEntry(kField1Max);
            case kScale1MinControl:
                return typedEntry(kField1Min);
            case kScale2MaxControl:
                return typedEntry(kField2Max);
            case kScale2MinControl:
                return typedEntry(kField2Min);
            case kFreqMaxControl:
                return typedEntry(kFieldFreqMax);
            case kFreqMinControl:
                return typedEntry(kFieldFreqMin);
            case kParameterControl:
                // A number typed over the parameter row opens no entry.
                st_.recalc = 1;
                validateScales(v_);
                st_.hoverParam = 0;
                break;
            default:
                break;
        }
        return NextScreen::MainLoop;
    }

    Viewer& v_;
    ViewerState& st_;
    Press& press_;  // kept with the state, so that the dialogs see the same press
};

}  // namespace

// The traces converted for the settings (only those whose conversion the change made stale),
// every control drawn plain on the new picture; the next pass lights the one under the pointer
// again.
void showSettingChange(Viewer& v) {
    recomputeAllPoints(v.prog, v.st, v.sd);
    clearHoverFlags(v.st);
    redrawAll(v);
    v.st.recalc = 0;
}

NextScreen runMainLoop(Viewer& v) {
    return GraphScreen(v).run();
}
