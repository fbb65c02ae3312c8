// The help screen: a full page of fixed text over the visible page, left with Escape or with a
// click on its exit item.
#include "ui/help.h"

#include "platform/console.h"
#include "platform/device.h"

namespace {
constexpr int kExitRow = 45;
constexpr int kExitCol = 4;
constexpr int kExitColour = 1;
constexpr int kPollMs = 14;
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
    drawHelpPage(con, *v.prog.help);

    int exitHover = 0;
    for (;;) {
        st.keyText = v.dev.pollKey();
        if (!st.keyText.empty() && st.keyText[0] == keys::kEscape) return;
        v.dev.sleepMs(kPollMs);
        MouseState m = v.dev.pollMouse();
        st.mouseX = m.x;
        st.mouseY = m.y;
        st.mouseWheel = m.wheel;
        st.mouseButtons = m.buttons;

        bool over = overExitItem(st.mouseX, st.mouseY);
        if (over && exitHover == 0) {
            con.moveTextCursor(kExitRow, kExitCol);
            con.setTextColour(0, kExitColour);
            con.printText(kExitTextCrossed);
            exitHover = 1;
            con.setTextColour(15, 0);
        } else if (!over && exitHover == 1) {
            con.moveTextCursor(kExitRow, kExitCol);
            con.setTextColour(kExitColour, 0);
            con.printText(kExitTextCrossed);
            exitHover = 0;
            con.setTextForeground(15);
        }

        if (exitHover == 1) {
            if (st.mouseButtons == 1 && st.leftLatch == 0) return;
            if (st.mouseButtons == 2 && st.rightLatch == 0) return;
            if (st.mouseButtons == 0) {
                st.leftLatch = 0;
                st.rightLatch = 0;
            }
        }
    }
}
