// Reading the snaps of a replay run: a snap by name, the cells of its decoded text lines and
// the values of its state lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/replay/replay.h"

namespace support {

// The snap of that name; null when the run took none.
inline const ReplaySnap* findSnap(const ReplayRun& r, const std::string& name) {
    for (const ReplaySnap& s : r.snaps)
        if (s.name == name) return &s;
    return nullptr;
}

// The cells of a decoded line, one UTF-8 character each.
inline std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        const size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        cells.push_back(line.substr(i, n));
        i += n;
    }
    return cells;
}

// Cells col .. col + n - 1 of text row `row` of a snap, both counted from 1; what lies past the
// end of the line is left out, and a row the snap does not have reads "<no row>".
inline std::string snapCells(const ReplaySnap& s, int row, int col, int n) {
    if (row < 1 || row > static_cast<int>(s.text.size())) return "<no row>";
    const std::vector<std::string> all = cellsOf(s.text[row - 1]);
    std::string out;
    for (int c = col; c < col + n && c <= static_cast<int>(all.size()); ++c) out += all[c - 1];
    return out;
}

// The value of one "name value" line of the snap's state, as text; a missing line fails the
// test and reads empty.
inline std::string stateText(const ReplaySnap& s, const std::string& name) {
    size_t pos = 0;
    while (pos < s.state.size()) {
        size_t end = s.state.find('\n', pos);
        if (end == std::string::npos) end = s.state.size();
        const std::string line = s.state.substr(pos, end - pos);
        if (line.compare(0, name.size() + 1, name + " ") == 0) return line.substr(name.size() + 1);
        pos = end + 1;
    }
    ADD_FAILURE() << "no state line " << name;
    return "";
}

}  // namespace support
