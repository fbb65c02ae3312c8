// The help screen: a full page of fixed text over the visible page, left with Escape or with a
// click on its exit item.
#include "ui/help.h"

#include "platform/console.h"
#include "platform/device.h"
#include "ui/controls.h"

namespace {
constexpr int kExitRow = 45;
constexpr int kExitCol = 4;
constexpr int kExitColour = 1;
constexpr int kPollMs = 14;
constexpr int kExitItem = 0;  // the page's one control
// Once the pointer has crossed the item it is redrawn in capitals.
constexpr const char* kExitText = "Exit Help (Esc)";
constexpr const char* kExitTextCrossed = "Exit Help (ESC)";

// The exit item's sensitive area in pixels: left and right edges excluded, the bottom
// edge included.
bool overExitItem(int x, int y) {
    return x > 24 && x < 152 && y > 704 && y <= 720;
}

void drawHelpPage(Console& con, const HelpPage& page) {
    con.clearScreen();
    con.setTextColour(15, 0);
    for (int i = 0; i < page.count; ++i) {
        const HelpLine& line = page.lines[i];
        con.moveTextCursor(line.row, line.col);
        con.setTextForeground(line.colour);
        con.printText(line.text);
    }
    con.moveTextCursor(kExitRow, kExitCol);
    con.setTextForeground(kExitColour);
    con.printText(kExitText);
    con.setTextForeground(15);
}
}  // namespace

void showHelp(Viewer& v) {
    Console& con = v.con;
    ViewerState& st = v.st;
    Press& press = st.press;
    drawHelpPage(con, *v.prog.help);

    // The press that opened the page, if still held, is not one of the page's.
    press.track(st.mouseButtons, kNoOwner);
    press.consume();
    int32_t exitHover = 0;
    for (;;) {
        st.keyText = v.dev.pollKey();
        if (!st.keyText.empty() && st.keyText[0] == keys::kEscape) break;
        v.dev.sleepMs(kPollMs);
        MouseState m = v.dev.pollMouse();
        st.mouseX = m.x;
        st.mouseY = m.y;
        st.mouseWheel = m.wheel;
        st.mouseButtons = m.buttons;

        const bool over = overExitItem(st.mouseX, st.mouseY);
        press.track(st.mouseButtons, over ? kExitItem : kNoOwner);
        hoverControl(exitHover, over, [&con](bool lit) {
            con.moveTextCursor(kExitRow, kExitCol);
            if (lit) {
                con.setTextColour(0, kExitColour);
                con.printText(kExitTextCrossed);
                con.setTextColour(15, 0);
            } else {
                con.setTextColour(kExitColour, 0);
                con.printText(kExitTextCrossed);
                con.setTextForeground(15);
            }
        });
        if (exitHover == 1 && (press.take(kExitItem, 1) || press.take(kExitItem, 2))) break;
    }
    // The rest of a press still held belongs to no control of the screen underneath.
    press.consume();
}
