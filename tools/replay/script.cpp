// The replay script: one command per line (mouse, wheel, key, type, wait, snap), parsed into
// the scripted device's timeline. Every malformed line is refused with its line number before
// anything runs.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "tools/replay/replay.h"

namespace {

// A zero in first marks a two-character key, and only then is second used; a plain character key
// leaves second at 0.
struct NamedKey {
    const char* name;
    char first;
    char second;  // 0 for a one-character key
};

// Function and cursor keys are "\0" followed by the PC scan code.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", '\r', 0},    {"Escape", '\x1b', 0}, {"Backspace", '\b', 0}, {"Space", ' ', 0},
    {"Tab", '\t', 0},      {"F1", 0, 59},         {"F2", 0, 60},          {"F3", 0, 61},
    {"F4", 0, 62},         {"F5", 0, 63},         {"F6", 0, 64},          {"F7", 0, 65},
    {"F8", 0, 66},         {"F9", 0, 67},         {"F10", 0, 68},         {"F11", 0, char(133)},
    {"F12", 0, char(134)}, {"Home", 0, 71},       {"Up", 0, 72},          {"PgUp", 0, 73},
    {"Left", 0, 75},       {"Right", 0, 77},      {"End", 0, 79},         {"Down", 0, 80},
    {"PgDn", 0, 81},       {"Ins", 0, 82},        {"Del", 0, 83},
};

// Used for key names only, so "f1" and "F1" are the same key while commands must be in lower case.
// The casts are needed because tolower is undefined for negative char values other than EOF.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The words are views into s and copy nothing, so they are valid only as long as the text behind
// s. Runs of blanks count as one gap: "mouse  10 20" gives three words.
std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        size_t j = i;
        while (j < s.size() && !isBlank(s[j])) ++j;
        // After trailing blanks i and j both stand at the end, and this test keeps an empty word
        // out of the list.
        if (j > i) words.push_back(s.substr(i, j - i));
        i = j;
    }
    return words;
}

// A whole word as a decimal integer within [lo, hi].
bool parseInt(std::string_view word, long long lo, long long hi, long long& out) {
    // Twenty characters are enough for the longest long long, -9223372036854775808. The word is
    // copied because strtoll needs a terminated string, which a string_view does not promise.
    if (word.empty() || word.size() > 20) return false;
    std::string s(word);
    const char* p = s.c_str();
    // strtoll would skip leading white space, so the first character is checked here. A lone sign
    // passes this test and is refused below, where end == p.
    if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+')) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    // Three failures are told apart from a number: a value too large for long long (errno), no
    // digits at all, and leftovers as in "12x". out is written only when all checks have passed.
    if (errno != 0 || end == p || *end != '\0') return false;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Snap names become file names in the output folder: keep them to plain names.
bool goodSnapName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '_' || c == '-' || c == '.')) return false;
    }
    return true;
}

// Compares as long long and narrows only a value already known to fit.
int clampInt(long long v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : static_cast<int>(v);
}

}  // namespace

std::string keyTextForName(const std::string& name) {
    // A single character stands for itself and keeps its case, so "a" and "A" are different keys.
    // The blank (32) is left out and has to be written as Space.
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (c > 32 && c < 127) return name;
        return {};
    }
    for (const NamedKey& k : kNamedKeys) {
        if (!equalsIgnoringCase(name, k.name)) continue;
        // Built by count, since a C string starting with '\0' would come out empty. Up becomes the
        // two characters 0 and 72, Enter the single '\r'.
        std::string text(1, k.first);
        if (k.first == 0) text.push_back(k.second);
        return text;
    }
    return {};
}

bool parseScript(const std::string& text, ScriptTimeline& out, std::string& error) {
    // Events are gathered here and moved to out only at the end, so a script that fails leaves the
    // caller's timeline untouched.
    ScriptTimeline tl;
    size_t pos = 0;
    int lineNo = 0;
    // With <=, a text ending in a newline yields one more, empty line, which the break below
    // drops. Without a final newline, pos ends up past the size and the loop stops by itself.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        std::string_view line(text.data() + pos, eol - pos);
        const bool last = eol >= text.size();
        pos = eol + 1;
        ++lineNo;
        if (last && line.empty()) break;
        // Only one '\r' is removed, for files with CRLF line ends; another one anywhere in the
        // line is refused by the byte check.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(lineNo) + ": " + why;
            return false;
        };

        // This runs before comments are skipped, so a non-ASCII character in a # line is an error
        // too.
        for (char c : line) {
            const unsigned char u = static_cast<unsigned char>(c);
            if ((u < 32 && c != '\t') || u >= 127)
                return fail("unexpected control or non-ASCII byte");
        }
        size_t start = 0;
        while (start < line.size() && isBlank(line[start])) ++start;
        line.remove_prefix(start);
        if (line.empty() || line[0] == '#') continue;

        // Remembers where this command's events begin, so that the loop at the end can give its
        // line number to each of them, however many it added.
        const size_t before = tl.events.size();
        // Handled before the line is split, because splitWords would lose the blanks. One
        // separator is dropped and the rest is typed: with two blanks before "a", the text is a
        // blank and "a". A word such as "typed" fails the test and ends up as an unknown command.
        if (line.substr(0, 4) == "type" && (line.size() == 4 || isBlank(line[4]))) {
            // Everything after "type " is typed, blanks included.
            std::string_view typed = line.size() > 5 ? line.substr(5) : std::string_view();
            if (typed.empty()) return fail("type needs the text to type");
            for (char c : typed)
                if (c == '\t') return fail("type takes printable characters and blanks only");
            tl.type(typed);
        } else {
            const std::vector<std::string_view> w = splitWords(line);
            // There is a first word for certain: leading blanks are gone and the line is not
            // empty.
            const std::string_view cmd = w[0];
            long long a = 0, b = 0, c = 0;
            if (cmd == "mouse") {
                if (w.size() < 3 || w.size() > 4) return fail("usage: mouse X Y [BUTTONS]");
                // The range is far wider than the screen on purpose of clamping: "mouse 2000 -5"
                // is accepted and lands at x 1023, y 0. Only values beyond a million are refused.
                if (!parseInt(w[1], -1000000, 1000000, a) || !parseInt(w[2], -1000000, 1000000, b))
                    return fail("mouse needs whole-number pixel coordinates");
                // Without a fourth word c stays 0, so a mouse command that names no buttons
                // releases them all. Left and right together are 1 + 2 = 3.
                if (w.size() == 4 && !parseInt(w[3], 0, 7, c))
                    return fail(
                        "mouse buttons are a bit set from 0 to 7 (1 left, 2 right, 4 middle)");
                // The pointer stays on the screen, as it does in the window.
                tl.mouse(clampInt(a, 0, Console::kWidth - 1), clampInt(b, 0, Console::kHeight - 1),
                         static_cast<int>(c));
            } else if (cmd == "wheel") {
                if (w.size() != 2 || !parseInt(w[1], -1000000, 1000000, a))
                    return fail("usage: wheel N (a whole number, may be negative)");
                tl.wheel(static_cast<int>(a));
            } else if (cmd == "key") {
                if (w.size() != 2) return fail("usage: key NAME");
                const std::string k = keyTextForName(std::string(w[1]));
                if (k.empty()) return fail("unknown key '" + std::string(w[1]) + "'");
                tl.key(k);
            } else if (cmd == "wait") {
                if (w.size() != 2 || !parseInt(w[1], 0, 1000000000, a))
                    return fail("usage: wait MS (0 to 1000000000 milliseconds)");
                tl.wait(a);
            } else if (cmd == "snap") {
                if (w.size() != 2) return fail("usage: snap NAME");
                if (!goodSnapName(w[1]))
                    return fail(
                        "snap names are letters, digits, '_', '-' and '.', not starting with '.'");
                tl.snap(std::string(w[1]));
            } else {
                return fail("unknown command '" + std::string(cmd) + "'");
            }
        }
        for (size_t i = before; i < tl.events.size(); ++i) tl.events[i].line = lineNo;
    }
    out = std::move(tl);
    error.clear();
    return true;
}
