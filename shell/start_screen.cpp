// The start screen: the program's title, the list of matching files with its scroll bar, and
// the loading of the picked file. The list holds any number of names and shows 45 at a time.
// A file dropped on the window is opened as a pick would open it; a folder dropped on it
// lists that folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/markers.h"
#include "display/redraw.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/files.h"
#include "shell/load_sweep.h"
#include "shell/settings_file.h"
#include "shell/shell.h"
#include "shell/shell_tables.h"
#include "ui/controls.h"

namespace {

constexpr int kListRow = 2;    // text row of the first name
constexpr int kListCol = 63;   // text column of the names (pixel x 496)
constexpr int kListPage = 44;  // listTop never exceeds listLast - kListPage
constexpr int kTrackTop = 33;  // the thumb's track, pixel rows 33..727
constexpr int kTrackBottom = 727;
// Cells blanked before a name is redrawn: the rest of its row, to the screen's edge.
constexpr int kBlankCells = Console::kCols - kListCol + 1;
constexpr int kTrackLength = 694;
constexpr int kBarLeft = 450;
constexpr int kBarRight = 465;
const char* const kExitText = " Exit (Esc) ";
// A larger file is refused without being read: even with every point of the most a sweep may
// hold it would be mostly something else.
constexpr uint64_t kMaxFileBytes = 256ull * 1024 * 1024;
constexpr size_t kReasonCells = 60;  // the longest reason shown for a refused file
// How long the refusal of a file is shown, and how often it looks for a key or a press.
constexpr int kRefusalMs = 3000;
constexpr int kRefusalPollMs = 10;

// What a press on the start screen can belong to.
enum ChooserControl { kExitButton, kNameList, kUpArrow, kDownArrow, kThumb };

struct Chooser {
    std::vector<std::string> fileList;
    int64_t listLast = 0;
    int64_t listTop = 0;
    int64_t listShown = 0;
    bool hasBar = false;
    int64_t hoverRow = 1;
    int64_t hiRow = 0;
    bool listHover = false;
    int32_t exitHover = 0;
    bool repaint = false;
    int wheelSeen = 0;
    int64_t thumbTop = 0;
    int64_t thumbBot = 0;
    int thumbGrabY = 0;
    int64_t grabTop = 0;
};

bool overBar(int x) {
    return x >= kBarLeft && x <= kBarRight;
}
bool overExit(int x, int y) {
    return x >= 57 && x <= 151 && y >= 721 && y <= 736;
}
bool overList(const Chooser& c, int x, int y) {
    return x >= 481 && x <= 879 && y >= 17 && y < 16 * c.listShown + 32;
}
bool overUpArrow(int x, int y) {
    return overBar(x) && y >= 20 && y <= 32;
}
bool overDownArrow(int x, int y) {
    return overBar(x) && y >= 728 && y <= 740;
}
bool overThumb(const Chooser& c, int x, int y) {
    return c.hasBar && overBar(x) && y >= c.thumbTop && y <= c.thumbBot;
}

// What a press beginning at (x, y) belongs to. The thumb is where the previous pass drew it,
// which is where the user saw it.
int controlUnder(const Chooser& c, int x, int y) {
    if (overExit(x, y)) return kExitButton;
    if (overList(c, x, y)) return kNameList;
    if (overUpArrow(x, y)) return kUpArrow;
    if (overDownArrow(x, y)) return kDownArrow;
    if (overThumb(c, x, y)) return kThumb;
    return kNoOwner;
}

bool onScreen(const ViewerState& st) {
    return st.mouseX > 0 && st.mouseX < 1024 && st.mouseY > 0 && st.mouseY < 767;
}

void pollMouseInto(Viewer& v) {
    const MouseState m = v.dev.pollMouse();
    v.st.mouseX = m.x;
    v.st.mouseY = m.y;
    v.st.mouseWheel = m.wheel;
    v.st.mouseButtons = m.buttons;
}

void printName(Viewer& v, const Chooser& c, int64_t row) {
    v.con.moveTextCursor(static_cast<int>(row + kListRow), kListCol);
    v.con.printText(c.fileList[static_cast<size_t>(c.listTop + row)]);
}

// Every shown row: blanked to the screen's edge, so nothing of a longer name that was there
// before is left, then the name in full (clipped only by the screen's edge).
void redrawNames(Viewer& v, const Chooser& c) {
    const std::string blanks(kBlankCells, ' ');
    for (int64_t r = 0; r <= c.listShown; ++r) {
        v.con.moveTextCursor(static_cast<int>(r + kListRow), kListCol);
        v.con.printText(blanks);
        printName(v, c, r);
    }
}

// One arrow button of the scroll bar, rows top .. top + 12: raised edges and a black arrow
// whose tip is at row tip, widening by one pixel each side per row in direction grow.
void drawScrollButton(Console& con, int top, int tip, int grow) {
    const int bot = top + 12;
    con.fillBox(450, top, 465, bot, 16);
    con.drawLine(450, bot, 465, bot, 8);
    con.drawLine(465, top, 465, bot, 8);
    con.drawLine(451, bot - 1, 464, bot - 1, 9);
    con.drawLine(464, top + 1, 464, bot - 1, 9);
    con.drawLine(450, top, 450, bot - 1, 15);
    con.drawLine(450, top, 464, top, 15);
    con.setPixel(457, tip, 0);
    for (int i = 1; i <= 3; ++i) con.drawLine(457 - i, tip + grow * i, 457 + i, tip + grow * i, 0);
}

void drawScrollBar(Console& con) {
    con.drawBox(450, 20, 465, 740, 15);
    drawScrollButton(con, 20, 24, 1);     // up
    drawScrollButton(con, 728, 736, -1);  // down
}

void computeThumb(Chooser& c) {
    c.thumbTop = kTrackTop + (c.listTop * kTrackLength) / c.listLast;
    c.thumbBot = c.thumbTop + (kListPage * kTrackLength) / c.listLast;
}

void paintThumb(Console& con, const Chooser& c) {
    const double top = static_cast<double>(c.thumbTop);
    const double bot = static_cast<double>(c.thumbBot);
    con.fillBox(451, kTrackTop, 464, top, 0);
    con.fillBox(451, bot, 464, kTrackBottom, 0);
    con.drawLine(450, kTrackTop, 450, kTrackBottom, 15);
    con.drawLine(465, kTrackTop, 465, kTrackBottom, 15);
    con.fillBox(451, top, 464, bot, 16);
    con.drawLine(450, bot, 465, bot, 8);
    con.drawLine(465, top, 465, bot, 8);
    con.drawLine(464, top + 1, 464, bot - 1, 9);
    con.drawLine(451, bot - 1, 464, bot - 1, 9);
    con.drawLine(450, top, 450, bot - 1, 15);
    con.drawLine(450, top, 464, top, 15);
}

void printExitButton(Console& con, bool highlighted) {
    con.moveTextCursor(46, 8);
    if (highlighted)
        con.setTextColour(0, 1);
    else
        con.setTextColour(1, 0);
    con.printText(kExitText);
}

// Between the program's name and what the window shows: " — ".
const char* const kTitleDash = " \xE2\x80\x94 ";

void setWindowTitle(Viewer& v, const std::string& what) {
    v.dev.setTitle(std::string(v.prog.name) + kTitleDash + what);
}

// What a file or folder dropped on the window since the last look opens, if anything.
std::optional<NextScreen> takeDrop(Viewer& v) {
    const std::string path = v.dev.pollDrop();
    if (path.empty()) return std::nullopt;
    return openPath(v, path);
}

// The refusal of a file: the message with its reason for three seconds, or until the user
// goes on with a key or a press of a button, then the chooser. The key stays waiting for the
// chooser (Escape there ends the program); the press ends the wait and nothing else, since the
// chooser takes a button already down as nobody's. A button still held from the pick that
// opened the file counts once it has been let go and pressed again.
NextScreen showRefusal(Viewer& v, const std::string& reason) {
    v.con.moveTextCursor(5, 5);
    v.con.printText(" error : the file is not compatible  ");
    // What was wrong, on the line under it.
    v.con.moveTextCursor(6, 5);
    v.con.printText(" " + reason.substr(0, kReasonCells) + " ");
    v.con.moveTextCursor(7, 5);
    v.con.printText(" Wait ");
    bool wasDown = true;
    for (int waited = 0; waited < kRefusalMs; waited += kRefusalPollMs) {
        const bool down = v.dev.pollMouse().buttons != 0;
        if ((down && !wasDown) || v.dev.keyWaiting()) break;
        wasDown = down;
        v.dev.sleepMs(kRefusalPollMs);
    }
    return NextScreen::StartScreen;
}

// Only Escape leaves the "no file" message, or a drop; the mouse does nothing.
NextScreen showNoFile(Viewer& v, const ShellTexts& texts) {
    v.con.setTextColour(0, 6);
    v.con.moveTextCursor(26, 8);
    v.con.printText(" In the current directory there is no file ");
    v.con.moveTextCursor(27, 8);
    v.con.printText(texts.noFileLine2);
    v.con.setTextColour(15, 0);
    for (;;) {
        v.st.keyText = v.dev.pollKey();
        if (!v.st.keyText.empty() && v.st.keyText[0] == keys::kEscape) return NextScreen::Exit;
        if (const std::optional<NextScreen> next = takeDrop(v)) return *next;
        v.dev.sleepMs(15);
    }
}

}  // namespace

NextScreen runStartScreen(Viewer& v) {
    ViewerState& st = v.st;
    Console& con = v.con;
    const ShellTexts& texts = shellTexts(v.prog);
    Press& press = st.press;
    // A press still held from the screen before belongs to none of this screen's controls.
    press.track(st.mouseButtons, kNoOwner);
    press.consume();
    setWindowTitle(v, currentFolderName());

    con.setTextColour(14, 0);
    con.moveTextCursor(6, 8);
    con.printText(texts.title1);
    con.moveTextCursor(texts.title2Row, 8);
    con.printText(texts.title2);
    if (texts.title3) {
        con.moveTextCursor(10, 8);
        con.printText(texts.title3);
    }
    con.setTextColour(6, 0);
    con.moveTextCursor(20, 8);
    con.printText("   Choose the file to be displayed");
    printExitButton(con, false);
    con.setTextForeground(15);

    Chooser c;
    c.fileList = listFiles(v.prog.filePattern);
    if (c.fileList.empty()) return showNoFile(v, texts);

    c.listLast = static_cast<int64_t>(c.fileList.size()) - 1;
    c.listTop = 0;
    c.listShown = c.listLast;
    if (c.listLast > kListPage) {
        c.listShown = kListPage;
        c.hasBar = true;
        drawScrollBar(con);
        c.repaint = true;
        c.thumbGrabY = 0;
        computeThumb(c);
    }
    for (int64_t r = 0; r <= c.listShown; ++r) printName(v, c, r);

    v.dev.placeMouse(10, 10);
    v.dev.sleepMs(30);
    c.hoverRow = 1;
    c.hiRow = 0;

    c.wheelSeen = st.mouseWheel;
    pollMouseInto(v);
    // A button already down at the first look was pressed before the list could be seen.
    press.track(st.mouseButtons, kNoOwner);
    if (onScreen(st)) c.wheelSeen = st.mouseWheel;

    for (;;) {
        pollMouseInto(v);
        if (const std::optional<NextScreen> next = takeDrop(v)) return *next;
        const int x = st.mouseX;
        const int y = st.mouseY;
        const int buttons = st.mouseButtons;
        press.track(buttons, controlUnder(c, x, y));
        // The graph screen's button latches end with any poll with no button down, too (the
        // press that picked a refused file is over once released).
        if (buttons == 0) st.leftLatch = st.rightLatch = 0;

        // The wheel scrolls one name per pass, and only while the pointer is on the screen.
        // Turned towards the user (the count falls) it brings later names into view.
        if (onScreen(st)) {
            if (st.mouseWheel < c.wheelSeen && c.listTop < c.listLast - kListPage) {
                ++c.listTop;
                redrawNames(v, c);
                con.setTextColour(15, 0);
                c.repaint = true;
            } else if (st.mouseWheel > c.wheelSeen && c.listTop > 0) {
                --c.listTop;
                redrawNames(v, c);
                con.setTextColour(15, 0);
                c.repaint = true;
            }
        }

        st.keyText = v.dev.pollKey();
        if (!st.keyText.empty() && st.keyText[0] == keys::kEscape) return NextScreen::Exit;

        hoverControl(c.exitHover, overExit(x, y), [&con](bool lit) { printExitButton(con, lit); });
        // Back to the list's own colours, so names redrawn while the button is lit stay on black.
        con.setTextColour(15, 0);
        if (c.exitHover == 1 && (press.take(kExitButton, 1) || press.take(kExitButton, 2)))
            return NextScreen::Exit;

        const bool onList = overList(c, x, y) && c.thumbGrabY == 0;
        if (onList) {
            c.listHover = true;
            c.hoverRow = (y - 16) / 16 + 1;
            if (c.hiRow != c.hoverRow) {
                con.setTextColour(0, 15);
                printName(v, c, c.hoverRow - 1);
                if (c.hiRow > 0) {
                    con.setTextColour(15, 0);
                    printName(v, c, c.hiRow - 1);
                }
                c.hiRow = c.hoverRow;
                c.repaint = true;
            }
            if (c.repaint) {
                con.setTextColour(0, 15);
                printName(v, c, c.hoverRow - 1);
            }
            con.setTextColour(15, 0);
            // A left press picks the name at once, without waiting for the release.
            if (press.take(kNameList, 1)) {
                press.consume();
                return loadPickedFile(v,
                                      c.fileList[static_cast<size_t>(c.listTop + c.hoverRow - 1)]);
            }
        } else if (c.listHover && c.thumbGrabY == 0) {
            c.listHover = false;
            c.hiRow = 0;
            redrawNames(v, c);
        }

        // An arrow held down goes on scrolling while the pointer stays on it.
        if (buttons == 1 && press.held(kUpArrow) && overUpArrow(x, y) && c.listTop > 0) {
            --c.listTop;
            redrawNames(v, c);
            v.dev.sleepMs(300);
            c.repaint = true;
        }
        if (buttons == 1 && press.held(kDownArrow) && overDownArrow(x, y) &&
            c.listTop < c.listLast - kListPage) {
            ++c.listTop;
            redrawNames(v, c);
            v.dev.sleepMs(300);
            c.repaint = true;
        }

        if (c.hasBar) {
            computeThumb(c);
            if (buttons == 1 && press.held(kThumb) && overThumb(c, x, y) && c.thumbGrabY == 0) {
                c.thumbGrabY = y;
                c.grabTop = c.listTop;
            }
        }
        if (buttons == 0) c.thumbGrabY = 0;
        if (c.thumbGrabY > 0 && y != c.thumbGrabY) {
            int64_t dragTop =
                (static_cast<int64_t>(y - c.thumbGrabY) * c.listLast) / kTrackLength + c.grabTop;
            if (dragTop > c.listLast - kListPage) dragTop = c.listLast - kListPage;
            if (dragTop < 0) dragTop = 0;
            if (dragTop != c.listTop) {
                c.listTop = dragTop;
                c.repaint = true;
                redrawNames(v, c);
            }
        }
        if (c.hasBar) computeThumb(c);

        if (onScreen(st)) c.wheelSeen = st.mouseWheel;
        if (c.hasBar && c.repaint) paintThumb(con, c);
        c.repaint = false;
        v.dev.sleepMs(15);
    }
}

namespace {

// Reads the file at path and draws its first picture, or shows its refusal. Once it is shown,
// and only then, the program works in the given folder (none: where it is): a refused file
// leaves the program where it was, for the chooser that follows and for the next Save As.
NextScreen showFile(Viewer& v, const std::string& path, const PathParts& where) {
    ViewerState& st = v.st;
    // The pressing click must not be seen again by the main loop: it counts as acted on, so
    // a button still held when the graph appears acts on no field under the pointer (names
    // reach into the panel's columns) until it is released.
    st.mouseButtons = 0;
    st.leftLatch = 1;
    st.chosenFile = where.name;
    v.con.clearScreen();

    const LoadOutcome load = loadMeasurementFile(v, path);
    if (!load.ok) return showRefusal(v, load.reason);
    autoscaleAfterLoad(v);

    // A folder that held a readable file can be entered; should it fail all the same, the
    // file is shown and the program stays where it was.
    if (!where.folder.empty()) enterFolder(where.folder);
    setWindowTitle(v, st.chosenFile);
    fullRedraw(v);
    clearHoverFlags(st);
    st.pointIdx = 0;
    st.recalc = 0;
    return NextScreen::MainLoop;
}

}  // namespace

NextScreen loadPickedFile(Viewer& v, const std::string& name) {
    return showFile(v, name, PathParts{"", name});
}

LoadOutcome loadMeasurementFile(Viewer& v, const std::string& path) {
    FileBytes bytes;
    LoadOutcome load;
    switch (readWholeFile(path, bytes, kMaxFileBytes)) {
        case ReadResult::Ok:
            load = loadSweep(v, bytes.data(), bytes.size(), path);
            break;
        case ReadResult::CannotOpen:
            load.reason = "the file cannot be opened";
            break;
        case ReadResult::NotPlainFile:
            load.reason = "not a plain file";
            break;
        case ReadResult::TooLarge:
            load.reason = "larger than 256 MB";
            break;
    }
    return load;
}

std::optional<NextScreen> openPath(Viewer& v, const std::string& path) {
    switch (pathKindOnDisk(path)) {
        case PathKind::Missing:
            return std::nullopt;
        case PathKind::Folder:
            if (!enterFolder(path)) return std::nullopt;
            return NextScreen::StartScreen;
        case PathKind::File:
            break;
    }
    enterStartScreen(v);
    return showFile(v, path, splitPath(path));
}
