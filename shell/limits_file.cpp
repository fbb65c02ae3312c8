// The limits file (see limits_file.h).
#include "shell/limits_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Only the ends are cut, so blanks inside a cell stay. Taking "\r" as blank lets a file with CRLF
// line ends parse, since the file is read in binary.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// A whole cell as a finite number; from_chars reads the same in every locale.
bool number(const std::string& text, double& v) {
    if (text.empty()) return false;
    // from_chars takes no leading plus, so it is stepped over; a lone "+" leaves an empty range,
    // which fails.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(begin, end, v, std::chars_format::general);
    // The end check refuses "12abc", and isfinite refuses the "inf" and "nan" that from_chars
    // accepts.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(v);
}

}  // namespace

bool parseLimits(const std::string& text, LimitLines& out, std::string& error) {
    out.rows.clear();
    std::istringstream in(text);
    int lineNo = 0;
    bool first = true;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (trimmed(line).empty()) continue;
        std::vector<std::string> cells;
        std::istringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');) cells.push_back(trimmed(cell));
        // getline gives no cell after a final comma: "100,5," yields two, and this adds the empty
        // max.
        if (!line.empty() && trimmed(line).back() == ',') cells.push_back("");
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        double hz = 0;
        // Only the first line that isn't blank can be a header; a later one without a number is an
        // error.
        if (first && !cells.empty() && !number(cells[0], hz)) {
            first = false;
            continue;  // a header
        }
        first = false;
        if (cells.size() != 3) {
            error = where + "three cells expected, freq_Hz,min,max";
            return false;
        }
        LimitRow row;
        if (!number(cells[0], row.hz) || row.hz < 0) {
            error = where + "'" + cells[0] + "' is not a frequency in Hz";
            return false;
        }
        // An empty cell leaves the row's initial value untouched; the check below compares the two
        // sides only when neither is NaN.
        for (int side = 1; side <= 2; ++side) {
            double& limit = side == 1 ? row.min : row.max;
            if (!cells[side].empty() && !number(cells[side], limit)) {
                error = where + "'" + cells[side] + "' is not a number";
                return false;
            }
        }
        if (!std::isnan(row.min) && !std::isnan(row.max) && row.min > row.max) {
            error = where + "min is above max";
            return false;
        }
        // An equal frequency is refused too: 100 after 100 fails.
        if (!out.rows.empty() && !(row.hz > out.rows.back().hz)) {
            error = where + "the frequency does not rise";
            return false;
        }
        out.rows.push_back(row);
    }
    if (out.rows.empty()) {
        error = "line " + std::to_string(lineNo + 1) + ": no rows of freq_Hz,min,max";
        return false;
    }
    return true;
}

bool readLimitsFile(const std::string& path, LimitLines& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno != 0 ? errno : ENOENT);
        return false;
    }
    std::ostringstream s;
    // An empty file leaves the text empty, and parseLimits then refuses it as having no rows.
    s << in.rdbuf();
    return parseLimits(s.str(), out, error);
}
