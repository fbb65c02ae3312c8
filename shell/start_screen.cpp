// The start screen: the program's title, the list of matching files and of the folders to go
// to with its scroll bar, and the loading of the picked file. The list holds any number of
// rows and shows 45 at a time; the keys move its highlight as the pointer does. A file dropped
// on the window is opened as a pick would open it; a folder dropped on it lists that folder.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/markers.h"
#include "display/redraw.h"
#include "formats/touchstone.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/font_text.h"
#include "platform/mapped_file.h"
#include "quantities/derive_sweep.h"
#include "shell/load_progress.h"
#include "shell/load_sweep.h"
#include "shell/settings_file.h"
#include "shell/several_files.h"
#include "shell/shell.h"
#include "shell/shell_tables.h"
#include "ui/controls.h"

namespace {

constexpr int kListRow = 2;    // text row of the first name
constexpr int kListCol = 63;   // text column of the names (pixel x 496)
constexpr int kListPage = 44;  // listTop never exceeds listLast - kListPage
constexpr int kTrackTop = 33;  // the thumb's track, pixel rows 33..727
constexpr int kTrackBottom = 727;
// Cells blanked before a name is redrawn: the rest of its row, to the screen's edge. A name
// longer than that is cut there, its last cell a '~'.
constexpr int kBlankCells = Console::kCols - kListCol + 1;
constexpr int kTrackLength = 694;
constexpr int kBarLeft = 450;
constexpr int kBarRight = 465;
const char* const kExitText = " Exit (Esc) ";
// A larger file is refused without being read: even with every point of the most a sweep may
// hold it would be mostly something else.
constexpr uint64_t kMaxFileBytes = 256ull * 1024 * 1024;
constexpr size_t kReasonCells = 60;  // the longest reason shown for a refused file
// How much of a file whose name declares no ports is read to find its port count for the list.
constexpr uint64_t kHeadBytes = 4096;
// How long the refusal of a file is shown, and how often it looks for a key or a press.
constexpr int kRefusalMs = 3000;
constexpr int kRefusalPollMs = 10;

// What a press on the start screen can belong to.
enum ChooserControl { kExitButton, kNameList, kUpArrow, kDownArrow, kThumb };

// One row of the list: a file to open or a folder to go to, and its text on the screen.
struct ListEntry {
    std::string name;  // as the folder holds it
    bool folder;
    std::string shown;  // in the font's bytes, cut to the row
};

struct Chooser {
    // The files, then the folders: ".." (unless at the root) and the subfolders.
    std::vector<ListEntry> entries;
    size_t fileCount = 0;
    int64_t listLast = 0;
    int64_t listTop = 0;
    int64_t listShown = 0;
    bool hasBar = false;
    int64_t hiRow = 0;  // the highlighted row, 1-based; 0 for none
    bool listHover = false;
    // Where the pointer was at the previous pass: resting on the list it leaves the highlight
    // where the keys put it.
    int lastX = 0;
    int lastY = 0;
    // The exit button acts (and lights up) only on a list with files: under the "no file"
    // message only Escape ends the program.
    bool exitLive = true;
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

// A file the program would refuse for its ports alone is not offered: one with fewer ports than
// the program's first parameter needs (a one-port file in transview), as its name declares
// (".s1p") or, for a name that declares none, as the head of the file says ("[Number of
// Ports] 1" in a ".ts" file). Only the head is read, and only when some file could be too
// small; a file whose head does not say is listed, and refused with its reason when picked.
bool offered(const Program& prog, const std::string& name) {
    const ShownParameter& first = prog.shown[0];
    const int needed = std::max(first.row, first.col);
    if (needed <= 1) return true;
    int ports = touchstonePortCount(name);
    if (ports == 0) {
        FileBytes head;
        if (readFileStart(name, head, kHeadBytes) == ReadResult::Ok)
            ports = touchstoneHeaderPorts(head.data(), head.size());
    }
    return ports == 0 || ports >= needed;
}

std::vector<ListEntry> listEntries(const Program& prog, size_t& fileCount) {
    std::vector<ListEntry> entries;
    for (const std::string& name : listFiles(prog.filePattern))
        if (offered(prog, name))
            entries.push_back({name, false, fontTextInCells(name, kBlankCells)});
    fileCount = entries.size();
    // A folder's name keeps its '/' when it is cut.
    if (!atRootFolder()) entries.push_back({"..", true, "../"});
    for (const std::string& name : listFolders())
        entries.push_back({name, true, fontTextInCells(name, kBlankCells - 1) + "/"});
    return entries;
}

void printName(Viewer& v, const Chooser& c, int64_t row) {
    v.con.moveTextCursor(static_cast<int>(row + kListRow), kListCol);
    v.con.printText(c.entries[static_cast<size_t>(c.listTop + row)].shown);
}

// A row's name in the list's colours, or highlighted.
void printRow(Viewer& v, const Chooser& c, int64_t row, bool lit) {
    if (lit)
        v.con.setTextColour(0, 15);
    else
        v.con.setTextColour(15, 0);
    printName(v, c, row);
    v.con.setTextColour(15, 0);
}

// Every shown row: blanked to the screen's edge, so nothing of a longer name that was there
// before is left, then the name (the highlighted row highlighted).
void redrawNames(Viewer& v, const Chooser& c) {
    const std::string blanks(kBlankCells, ' ');
    const int fg = v.con.textForeground();
    const int bg = v.con.textBackground();
    for (int64_t r = 0; r <= c.listShown; ++r) {
        v.con.moveTextCursor(static_cast<int>(r + kListRow), kListCol);
        v.con.printText(blanks);
        if (r + 1 == c.hiRow)
            printRow(v, c, r, true);
        else
            printName(v, c, r);
        v.con.setTextColour(fg, bg);
    }
}

// Moves the highlight to the entry at index (kept within the list), scrolling the list by as
// little as brings it into view.
void highlightEntry(Viewer& v, Chooser& c, int64_t index) {
    index = std::clamp<int64_t>(index, 0, c.listLast);
    int64_t top = c.listTop;
    if (index < top) top = index;
    if (index > top + c.listShown) top = index - c.listShown;
    const int64_t row = index - top + 1;
    if (top != c.listTop) {
        c.listTop = top;
        c.hiRow = row;
        redrawNames(v, c);
        c.repaint = true;
    } else if (row != c.hiRow) {
        if (c.hiRow > 0) printRow(v, c, c.hiRow - 1, false);
        printRow(v, c, row - 1, true);
        c.hiRow = row;
    }
}

// The first character of a name, for the jump of a typed one: ASCII letters in either case.
char foldedInitial(const std::string& name) {
    const char ch = name.empty() ? '\0' : name[0];
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// The entry after the highlighted one (from the first when none is) whose name starts with
// ch, going on from the first after the last; -1 when none does.
int64_t nextStartingWith(const Chooser& c, char ch) {
    const char want = foldedInitial(std::string(1, ch));
    const int64_t n = c.listLast + 1;
    const int64_t from = c.hiRow > 0 ? c.listTop + c.hiRow : 0;
    for (int64_t k = 0; k < n; ++k) {
        const int64_t i = (from + k) % n;
        if (foldedInitial(c.entries[static_cast<size_t>(i)].name) == want) return i;
    }
    return -1;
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

// What a file or folder dropped on the window since the last look opens, if anything.
std::optional<NextScreen> takeDrop(Viewer& v) {
    const std::string path = v.dev.pollDrop();
    if (path.empty()) return std::nullopt;
    const std::vector<std::string> more = absolutePaths(v.dev.pollDropMore());
    const std::optional<NextScreen> next = openPath(v, path);
    // Files dropped together are shown together.
    if (next == NextScreen::MainLoop && !more.empty()) addFilesShown(v, more);
    return next;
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

// The graph as it was, after the list that adds a file: its folder the current one again, its
// title, its picture.
NextScreen backToGraph(Viewer& v) {
    v.st.addingFile = 0;
    if (!v.st.addFolder.empty()) enterFolder(v.st.addFolder);
    v.st.addFolder.clear();
    v.st.press.consume();
    setWindowTitle(v, filesTitle(v));
    clearHoverFlags(v.st);
    fullRedraw(v);
    v.st.recalc = 0;
    return NextScreen::MainLoop;
}

// Escape or Exit: the end of the program, or, while a file is being added, the graph again.
NextScreen leaveList(Viewer& v) {
    return v.st.addingFile == 1 ? backToGraph(v) : NextScreen::Exit;
}

// A file picked to be added: shown beside the others, or its refusal, then the graph.
NextScreen addPickedFile(Viewer& v, const std::string& name) {
    v.st.mouseButtons = 0;
    v.st.leftLatch = 1;
    const LoadOutcome load = addFile(v, name);
    if (load.ok) {
        recomputeAllPoints(v.prog, v.st, v.sd);
    } else {
        v.con.clearScreen();
        showRefusal(v, load.reason);
    }
    return backToGraph(v);
}

void printNoFile(Viewer& v, const ShellTexts& texts) {
    v.con.setTextColour(0, 6);
    v.con.moveTextCursor(26, 8);
    v.con.printText(" In the current directory there is no file ");
    v.con.moveTextCursor(27, 8);
    v.con.printText(texts.noFileLine2);
    v.con.setTextColour(15, 0);
}

// A folder with nothing to list (the root without subfolders, or one that cannot be read):
// only Escape leaves the "no file" message, or a drop; the mouse does nothing.
NextScreen showNoFile(Viewer& v) {
    for (;;) {
        v.st.keyText = v.dev.pollKey();
        if (!v.st.keyText.empty() && v.st.keyText[0] == keys::kEscape) return leaveList(v);
        if (const std::optional<NextScreen> next = takeDrop(v)) return *next;
        v.dev.sleepMs(15);
    }
}

// What a picked row opens: its file, or the list of its folder (nothing when the folder
// cannot be entered).
std::optional<NextScreen> openEntry(Viewer& v, const ListEntry& e) {
    const bool adding = v.st.addingFile == 1;
    if (!e.folder) return adding ? addPickedFile(v, e.name) : loadPickedFile(v, e.name);
    if (!enterFolder(e.name)) return std::nullopt;
    return adding ? NextScreen::AddFile : NextScreen::StartScreen;
}

// The list's keys: Up and Down move the highlight (with none, Down takes the first row shown
// and Up the last), Enter opens the highlighted row, and a printable character moves the
// highlight to the next name starting with it.
std::optional<NextScreen> listKey(Viewer& v, Chooser& c, const std::string& key) {
    constexpr char kUp = 72, kDown = 80;  // the cursor keys' second characters
    const int64_t at = c.listTop + c.hiRow - 1;
    if (key.size() == 2 && key[0] == 0 && (key[1] == kUp || key[1] == kDown)) {
        const bool down = key[1] == kDown;
        if (c.hiRow == 0)
            highlightEntry(v, c, down ? c.listTop : c.listTop + c.listShown);
        else
            highlightEntry(v, c, down ? at + 1 : at - 1);
    } else if (key.size() == 1 && key[0] == keys::kEnter) {
        if (c.hiRow > 0) {
            v.st.press.consume();
            return openEntry(v, c.entries[static_cast<size_t>(at)]);
        }
    } else if (key.size() == 1 && key[0] > ' ' && key[0] < 127) {
        const int64_t found = nextStartingWith(c, key[0]);
        if (found >= 0) highlightEntry(v, c, found);
    }
    return std::nullopt;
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
    con.printText(st.addingFile == 1 ? "   Choose the file to add to the graph"
                                     : "   Choose the file to be displayed");
    printExitButton(con, false);
    con.setTextForeground(15);

    Chooser c;
    c.entries = listEntries(v.prog, c.fileCount);
    if (c.fileCount == 0) {
        printNoFile(v, texts);
        if (c.entries.empty()) return showNoFile(v);
        c.exitLive = false;
    }

    c.listLast = static_cast<int64_t>(c.entries.size()) - 1;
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
    c.hiRow = 0;

    c.wheelSeen = st.mouseWheel;
    pollMouseInto(v);
    // A button already down at the first look was pressed before the list could be seen.
    press.track(st.mouseButtons, kNoOwner);
    if (onScreen(st)) c.wheelSeen = st.mouseWheel;
    c.lastX = st.mouseX;
    c.lastY = st.mouseY;

    for (;;) {
        pollMouseInto(v);
        if (const std::optional<NextScreen> next = takeDrop(v)) return *next;
        const int x = st.mouseX;
        const int y = st.mouseY;
        const bool moved = x != c.lastX || y != c.lastY;
        c.lastX = x;
        c.lastY = y;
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
        if (!st.keyText.empty() && st.keyText[0] == keys::kEscape) return leaveList(v);
        if (!st.keyText.empty())
            if (const std::optional<NextScreen> next = listKey(v, c, st.keyText)) return *next;

        if (c.exitLive) {
            hoverControl(c.exitHover, overExit(x, y),
                         [&con](bool lit) { printExitButton(con, lit); });
            // Back to the list's own colours, so names redrawn while the button is lit stay on
            // black.
            con.setTextColour(15, 0);
            if (c.exitHover == 1 && (press.take(kExitButton, 1) || press.take(kExitButton, 2)))
                return leaveList(v);
        }

        const bool onList = overList(c, x, y) && c.thumbGrabY == 0;
        if (onList) {
            const int64_t pointerRow = (y - 16) / 16 + 1;
            // The pointer takes the highlight as it comes onto the list or moves on it.
            if (moved || !c.listHover) {
                c.listHover = true;
                if (c.hiRow != pointerRow) {
                    printRow(v, c, pointerRow - 1, true);
                    if (c.hiRow > 0) printRow(v, c, c.hiRow - 1, false);
                    c.hiRow = pointerRow;
                    c.repaint = true;
                }
            }
            con.setTextColour(15, 0);
            // A left press picks the row under the pointer at once, without waiting for the
            // release.
            if (press.take(kNameList, 1)) {
                press.consume();
                const ListEntry& e = c.entries[static_cast<size_t>(c.listTop + pointerRow - 1)];
                if (const std::optional<NextScreen> next = openEntry(v, e)) return *next;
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

// The progress of a long load on the cleared screen, where a refusal is shown. The device is
// first told of the work once a MiB has been read, so that a file read at once makes no
// device call between the pick and its picture.
class ScreenProgress : public LoadWatcher {
  public:
    ScreenProgress(Viewer& v, std::string name) : v_(v), name_(std::move(name)) {}

    void reached(uint64_t bytes, uint64_t total) override {
        v_.dev.workedOn(bytes - told_);
        told_ = bytes;
        const double now = v_.dev.seconds();
        if (!pace_) pace_.emplace(now);
        if (!pace_->due(now)) return;
        v_.con.moveTextCursor(5, 5);
        v_.con.printText(" " + loadProgressText(name_, bytes, total) + " ");
        v_.dev.workedOn(0);
    }

    bool shown() const { return pace_ && pace_->shown(); }

  private:
    Viewer& v_;
    const std::string name_;
    uint64_t told_ = 0;
    std::optional<ProgressPace> pace_;
};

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

    ScreenProgress progress(v, where.name);
    const LoadOutcome load = loadMeasurementFile(v, path, &progress);
    // What follows is drawn on the screen the load began with.
    if (progress.shown()) v.con.clearScreen();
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

// Between the program's name and what the window shows: " — ".
const char* const kTitleDash = " \xE2\x80\x94 ";

void setWindowTitle(Viewer& v, const std::string& what) {
    v.dev.setTitle(std::string(v.prog.name) + kTitleDash + what);
}

NextScreen loadPickedFile(Viewer& v, const std::string& name) {
    return showFile(v, name, PathParts{"", name});
}

namespace {

// Gives back the pages of the file the reading has passed, and tells the progress on.
class PassedPages : public LoadWatcher {
  public:
    PassedPages(MappedFile& file, LoadWatcher* shown) : file_(file), shown_(shown) {}
    void reached(uint64_t bytes, uint64_t total) override {
        file_.release(static_cast<size_t>(bytes));
        if (shown_ != nullptr) shown_->reached(bytes, total);
    }

  private:
    MappedFile& file_;
    LoadWatcher* const shown_;
};

}  // namespace

LoadOutcome loadMeasurementFile(Viewer& v, const std::string& path, LoadWatcher* progress) {
    MappedFile file;
    LoadOutcome load;
    switch (file.open(path, kMaxFileBytes)) {
        case ReadResult::Ok: {
            PassedPages passed(file, progress);
            load = loadSweep(v, file.data(), file.size(), path, &passed);
            break;
        }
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
