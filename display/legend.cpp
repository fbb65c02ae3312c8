// The legend of several files (see legend.h).
#include "display/legend.h"

#include "platform/console.h"

namespace {

// A name cut to the cells it has, "~" in the last one where it was cut.
std::string cut(const std::string& name, size_t cells) {
    // Short names are padded with spaces, so the result fills exactly `cells` cells; `cells` must
    // be at least 1, since the cut below subtracts one from an unsigned size.
    if (name.size() <= cells) return name + std::string(cells - name.size(), ' ');
    return name.substr(0, cells - 1) + "~";
}

// The `others` list leaves out the active file, so places after it shift down by one: with place 1
// active, place 2 reads others[1].
int colourOf(const SweepData& sd, int place) {
    if (place == sd.activePlace) return kFileColours[sd.activeColourPlace][0];
    const size_t i = static_cast<size_t>(place < sd.activePlace ? place : place - 1);
    return kFileColours[sd.others[i]->colourPlace][0];
}

}  // namespace

std::string fileNameAt(const Viewer& v, int place) {
    const SweepData& sd = v.sd;
    if (place == sd.activePlace) return v.st.chosenFile;
    if (place < 0 || place >= sd.fileCount()) return std::string();
    return sd.others[static_cast<size_t>(place < sd.activePlace ? place : place - 1)]->name;
}

void drawLegend(Viewer& v) {
    Console& con = v.con;
    // Drawn before the file count is tested, so the memory entry also shows for a single file.
    if (v.sd.memory) {
        con.moveTextCursor(kMemoryRow, kMemoryCol);
        con.setTextColour(kMemoryColours[0], 0);
        con.printText(cut("memory: " + v.sd.memory->name, kMemoryWidth));
        con.setTextColour(15, 0);
    }
    const int count = v.sd.fileCount();
    if (count < 2) return;
    // Places fill the first column, then the second: place 5 lands on row 46, column 85. Files
    // past the eighth get no entry.
    for (int place = 0; place < count && place < 2 * kLegendRows; ++place) {
        con.moveTextCursor(kLegendRow + place % kLegendRows, kLegendCols[place / kLegendRows]);
        con.setTextColour(colourOf(v.sd, place), 0);
        const std::string mark = place == v.sd.activePlace ? ">" : " ";
        con.printText(mark + std::to_string(place + 1) + " " +
                      cut(fileNameAt(v, place), static_cast<size_t>(kLegendWidth - 3)));
    }
    con.setTextColour(15, 0);
}

int legendPlaceAt(const Viewer& v, int x, int y) {
    const int count = v.sd.fileCount();
    if (count < 2) return -1;
    // Pixels become one-based text cells of 8 by 16, so y = 704 gives row 45.
    const int row = y / 16 + 1, col = x / 8 + 1;
    const int r = row - kLegendRow;
    if (r < 0 || r >= kLegendRows) return -1;
    for (int c = 0; c < 2; ++c) {
        // Column 84 lies between the two entries and matches neither.
        if (col < kLegendCols[c] || col >= kLegendCols[c] + kLegendWidth) continue;
        const int place = c * kLegendRows + r;
        return place < count ? place : -1;
    }
    return -1;
}
