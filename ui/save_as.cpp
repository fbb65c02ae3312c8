// The Save As dialog (a name typed over the name field, "save" or the exit item) and the copy
// of the graph screen written after it, a BMP or a PNG picture.
#include "ui/save_as.h"

#include <cctype>
#include <string>
#include <vector>

#include "display/panel.h"
#include "platform/console.h"
#include "platform/device.h"
#include "platform/files.h"
#include "ui/controls.h"
#include "ui/page_picture.h"

namespace {

constexpr size_t kNameCells = 41;  // the longest name, and the width of the name field
constexpr int kNameRow = 8;
constexpr int kNameCol = 23;
constexpr int kSaveRow = 12;
constexpr int kSaveCol = 23;
constexpr int kExitRow = 45;
constexpr int kExitCol = 5;
constexpr int kExitColour = 1;
constexpr int kTypingPollMs = 10;
constexpr int kEmptyNamePauseMs = 200;
constexpr int kWarnRow = 32;  // the two rows telling that the picture already exists
constexpr int kWarnCol = 5;
constexpr const char* kReadOnlyLine =
    "It is read-only and cannot be overwritten: type another name.";

// What a press in the dialog can belong to.
constexpr int kNameControl = 0;
constexpr int kSaveControl = 1;
constexpr int kExitControl = 2;

bool isNameChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           c == '-' || c == '.';
}

// A character typed after `name` that the name takes: a name does not start with a point, so
// that it never names a hidden file, "." or "..".
bool takesChar(const std::string& name, char c) {
    return isNameChar(c) && !(c == '.' && name.empty());
}

// True where the name ends in the ending, in either letter case, after at least one other
// character.
bool endsIn(const std::string& name, const std::string& ending) {
    if (name.size() <= ending.size()) return false;
    const size_t at = name.size() - ending.size();
    for (size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[at + i])) != ending[i]) return false;
    return true;
}

// The note's row of the picture's name: a name wider than the row keeps its beginning and its
// end (the type), the middle given as "...".
std::string noteName(const std::string& file) {
    if (file.size() <= static_cast<size_t>(kPanelNoteWidth)) return file;
    const size_t side = (kPanelNoteWidth - 3) / 2;
    return file.substr(0, side) + "..." + file.substr(file.size() - side);
}

std::string padded(std::string s, size_t cells) {
    if (s.size() < cells) s.resize(cells, ' ');
    return s;
}

// Pointer areas in pixels: left and right edges excluded, the bottom edge included.
bool overNameField(int x, int y) {
    return x > 24 && x < 504 && y > 112 && y <= 128;
}
bool overSaveItem(int x, int y) {
    return x > 24 && x < 264 && y > 176 && y <= 192;
}
bool overExitItem(int x, int y) {
    return x > 24 && x < 120 && y > 704 && y <= 720;
}

class SaveAs {
  public:
    explicit SaveAs(Viewer& v) : v_(v), con_(v.con), st_(v.st), texts_(*v.prog.saveAs) {}

    void run() {
        // The press that opened the dialog, if still held, is not one of the dialog's; nor is
        // the rest of the press that closes it one of the screen's underneath.
        st_.press.track(st_.mouseButtons, kNoOwner);
        st_.press.consume();
        open();
        while (!pass()) {
        }
        st_.press.consume();
        con_.clearScreen();
    }

  private:
    void print(int row, int col, const std::string& text) {
        con_.moveTextCursor(row, col);
        con_.printText(text);
    }

    void open() {
        con_.clearScreen();
        nameHover_ = saveHover_ = exitHover_ = 0;
        st_.fileName = "noname";
        con_.setTextColour(15, 0);
        print(5, 5, "Save As");
        print(8, 10, "file name :");
        print(10, 10, "     type :");
        drawType();
        print(12, 22, "  save    ");
        print(8, 22, " noname ");
        con_.setTextForeground(15);
        con_.setTextColour(kExitColour, 0);
        print(kExitRow, kExitCol, "Exit (Esc)");
        con_.setTextColour(15, 0);
        warnIfTaken();
    }

    // The type the name saves.
    void drawType() {
        con_.setTextColour(15, 0);
        print(10, 22, savesPng(st_.fileName) ? texts_.pngTypeText : texts_.typeText);
    }

    void drawName(int fg, int bg) {
        con_.setTextColour(fg, bg);
        print(kNameRow, kNameCol, padded(st_.fileName, kNameCells));
    }

    void echoTyping() {
        con_.setTextColour(0, 14);
        print(kNameRow, kNameCol, std::string(kNameCells, ' '));
        print(kNameRow, kNameCol, nameText_);
    }

    // One pass of the dialog loop; true when the dialog is to be left.
    bool pass() {
        st_.keyText = v_.dev.pollKey();
        v_.dev.sleepMs(texts_.pollMs);
        if (!st_.keyText.empty() && st_.keyText[0] == keys::kEscape) return true;

        MouseState m = v_.dev.pollMouse();
        st_.mouseX = m.x;
        st_.mouseY = m.y;
        st_.mouseWheel = m.wheel;
        st_.mouseButtons = m.buttons;
        const int x = st_.mouseX, y = st_.mouseY;
        const bool overName = overNameField(x, y);
        const bool overSave = overSaveItem(x, y);
        const bool overExit = overExitItem(x, y);
        Press& press = st_.press;
        press.track(st_.mouseButtons, overName   ? kNameControl
                                      : overSave ? kSaveControl
                                      : overExit ? kExitControl
                                                 : kNoOwner);

        // The name field takes a press only once it is drawn highlighted, a pass after the
        // pointer reached it.
        const bool nameWasLit = nameHover_ == 1;
        hoverControl(nameHover_, overName, [this](bool lit) {
            if (lit) {
                drawName(0, 15);
                con_.setTextColour(15, 0);
            } else {
                drawName(15, 0);
            }
        });
        if (overName && nameWasLit && press.take(kNameControl, 1)) {
            // The typing prompt; the name itself is unchanged until Enter.
            con_.setTextColour(0, 14);
            print(kNameRow, kNameCol, "_" + std::string(kNameCells - 1, ' '));
        }

        hoverControl(saveHover_, overSave, [this](bool lit) {
            con_.setTextColour(lit ? 0 : 15, lit ? 15 : 0);
            print(kSaveRow, kSaveCol, "save     ");
            if (lit) con_.setTextColour(15, 0);
        });

        hoverControl(exitHover_, overExit, [this](bool lit) {
            con_.setTextColour(lit ? 0 : kExitColour, lit ? kExitColour : 0);
            print(kExitRow, kExitCol, "Exit (ESC)");
            if (lit)
                con_.setTextColour(15, 0);
            else
                con_.setTextForeground(15);
        });
        if (exitHover_ == 1 && (press.take(kExitControl, 1) || press.take(kExitControl, 2)))
            return true;

        if (saveHover_ == 1 && press.take(kSaveControl, 1)) {
            st_.bmpRequested = 1;
            return true;
        }

        if (st_.keyText.size() > 1) st_.keyText.resize(1);
        if (nameHover_ == 1 && !st_.keyText.empty() && takesChar(nameText_, st_.keyText[0])) {
            con_.setTextForeground(0);
            print(kNameRow, kNameCol, std::string(kNameCells, ' '));
            return typeName(st_.keyText[0]);
        }
        return false;
    }

    // Typing a name: the pointer is not read until Enter; true when Escape ends the dialog.
    bool typeName(char c) {
        for (;;) {
            if (takesChar(nameText_, c)) {
                // Past the longest name further characters are dropped.
                if (nameText_.size() < kNameCells) {
                    nameTyping_ = 1;
                    nameText_ += c;
                    echoTyping();
                }
            } else if (c == keys::kBackspace) {
                if (!nameText_.empty()) nameText_.pop_back();
                echoTyping();
            } else if (c == keys::kEnter) {
                finishName();
            }
            if (nameTyping_ == 0) return false;

            do {
                st_.keyText = v_.dev.pollKey();
                v_.dev.sleepMs(kTypingPollMs);
            } while (st_.keyText.empty());
            if (st_.keyText[0] == keys::kEscape) {
                nameText_.clear();
                nameTyping_ = 0;
                return true;
            }
            st_.keyText.resize(1);
            c = st_.keyText[0];
        }
    }

    void finishName() {
        if (nameText_.empty()) {
            // Nothing typed: the previous name stays.
            drawConfirmedName();
            v_.dev.sleepMs(kEmptyNamePauseMs);
        } else {
            st_.fileName = nameText_;
            drawConfirmedName();
            drawType();
            con_.fillBox(1, 464, 1020, 560, 0);
            warnIfTaken();
        }
        nameText_.clear();
        nameTyping_ = 0;
    }

    // The picture "save" would write already exists: say so under the items, and whether it
    // will be replaced or kept (a read-only picture is never replaced, so saving would fail).
    void warnIfTaken() {
        const std::string path = pictureFileName(st_.fileName);
        if (!fileExists(path)) return;
        con_.setTextColour(15, 0);
        print(kWarnRow, kWarnCol, "The file " + path + " already exists.");
        print(kWarnRow + 1, kWarnCol,
              fileReadOnly(path) ? kReadOnlyLine : "So, this file will be overwritten.");
    }

    void drawConfirmedName() {
        con_.setTextColour(0, 15);
        print(kNameRow, kNameCol, std::string(kNameCells, ' '));
        print(kNameRow, kNameCol, st_.fileName);
    }

    Viewer& v_;
    Console& con_;
    ViewerState& st_;
    const SaveAsTexts& texts_;
    int nameHover_ = 0;
    int saveHover_ = 0;
    int exitHover_ = 0;
    std::string nameText_;
    int nameTyping_ = 0;
};

}  // namespace

bool isBmpBaseName(const std::string& name) {
    if (name.empty() || name.size() > kNameCells || name[0] == '.') return false;
    for (char c : name)
        if (!isNameChar(c)) return false;
    return true;
}

bool savesPng(const std::string& name) {
    return endsIn(name, ".png");
}

std::string pictureFileName(const std::string& name) {
    return savesPng(name) || endsIn(name, ".bmp") ? name : name + ".bmp";
}

void saveAsDialog(Viewer& v) {
    SaveAs(v).run();
}

void copyScreenToBmp(Viewer& v) {
    // Only a name the dialog could have produced is written, so the picture never lands
    // outside the current directory. The write goes through a temporary file renamed over
    // the target: a failure leaves any existing picture whole, and a read-only one is kept.
    WriteResult r = WriteResult::CannotCreate;
    const std::string file = pictureFileName(v.st.fileName);
    if (isBmpBaseName(v.st.fileName)) {
        const int page = v.con.workPage();
        r = writeFileReplacing(
            file, savesPng(v.st.fileName) ? encodePng(v.con, page) : encodeBmp(v.con, page));
    }
    // The failure note sits in the panel below the rows of the scale error box, so that both
    // can be seen at once; it stays until the next copy. The note of a picture written is the
    // one of the marker keys, which the graph screen draws over its picture and ends with the
    // next key or click.
    v.st.saveFailed = r != WriteResult::Ok ? 1 : 0;
    drawSaveFailedNote(v);
    if (r == WriteResult::Ok) {
        v.st.markerNote[0] = "Saved as";
        v.st.markerNote[1] = noteName(file);
    }
}
