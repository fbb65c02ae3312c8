// The settings file (see settings_file.h): one table of keys, each with the values it takes.
#include "shell/settings_file.h"

#include <cstdlib>

#include "display/graph_views.h"
#include "platform/files.h"
#include "shell/graph_keys.h"
#include "ui/validate.h"

namespace {

// Turns the text of a settings file into Preferences, starting from the defaults and overwriting
// one field for each accepted line. loadSettingsFile fetches the bytes, readSettings cuts them
// into lines and looks each key up in kSettings, and that entry's read function checks the value
// and stores it. A rejected line adds to problems and leaves prefs unchanged. Once a measurement
// is loaded, autoscaleAfterLoad acts on the stored switch. The constant here, 1 MiB, is the size
// limit passed to readWholeFile.
constexpr uint64_t kMaxSettingsBytes = 1 << 20;

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trimmed(const std::string& s) {
    // The \r lets files with CRLF line ends work; \n is absent because readSettings has already
    // cut the text there.
    const char* blanks = " \t\r\f\v";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// A value as a message quotes it: printable, on one line.
std::string quoted(const std::string& s) {
    std::string out = "'";
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would turn into question marks.
    for (char c : s) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out + "'";
}

// A switch: "on" or "off" in either letter case.
template <bool Preferences::*flag>
bool onOff(const std::string& value, Preferences& prefs) {
    const std::string v = lowerAscii(value);
    if (v != "on" && v != "off") return false;
    prefs.*flag = v == "on";
    return true;
}

// A number within the range the panel's field takes.
template <double Preferences::*field, const double* range>
bool inRange(const std::string& value, Preferences& prefs) {
    char* end = nullptr;
    const double x = std::strtod(value.c_str(), &end);
    // strtod must consume the whole value, so "0.66x" fails. The negated comparisons also reject
    // NaN, for which every ordered comparison is false.
    if (value.empty() || end != value.c_str() + value.size() || !(x >= range[0]) ||
        !(x <= range[1]))
        return false;
    prefs.*field = x;
    return true;
}

struct Setting {
    const char* key;
    // Stores the value; false for a value the key does not take.
    bool (*read)(const std::string& value, Preferences& prefs);
    // Written by hand, so a changed range needs its text changed too.
    const char* values;  // what it takes, for the message
};

// Keys must be lower case here, since readSettings lowers the file's key before comparing.
constexpr Setting kSettings[] = {
    {"autoscale", onOff<&Preferences::autoscale>, "on or off"},
    {"labels", onOff<&Preferences::labels>, "on or off"},
    {"velocity", inRange<&Preferences::velocity, kVelocityRange>, "a number from 0.1 to 1"},
    {"window", inRange<&Preferences::window, kWindowRange>, "a number from 0 to 20"},
};

std::string settingNames() {
    std::string names;
    for (const Setting& s : kSettings) names += (names.empty() ? "" : ", ") + std::string(s.key);
    return names;
}

}  // namespace

std::string userSettingsPath(const std::function<const char*(const char*)>& env) {
    const char* config = env ? env("XDG_CONFIG_HOME") : nullptr;
    // A relative or empty value falls through to HOME.
    if (config && config[0] == '/') return std::string(config) + "/vna-viewers/settings";
    const char* home = env ? env("HOME") : nullptr;
    if (home && home[0] != '\0') return std::string(home) + "/.config/vna-viewers/settings";
    return "";
}

void readSettings(const std::string& text, const std::string& fileName, Preferences& prefs,
                  std::string& problems) {
    size_t start = 0;
    // The count advances on continue as well, so blank and comment lines keep the reported line
    // numbers right.
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t hash = line.find('#');
        // Cut before the search for '=', so "labels = on # x = y" yields the value "on", and no
        // value can contain '#'.
        if (hash != std::string::npos) line.erase(hash);
        line = trimmed(line);
        if (line.empty()) continue;
        const std::string at = fileName + ":" + std::to_string(number) + ": ";
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            problems += at + quoted(line) + ": key = value expected\n";
            continue;
        }
        const std::string key = lowerAscii(trimmed(line.substr(0, eq)));
        const std::string value = trimmed(line.substr(eq + 1));
        const Setting* setting = nullptr;
        for (const Setting& s : kSettings)
            if (key == s.key) setting = &s;
        if (!setting) {
            problems += at + "unknown setting " + quoted(key) + " (the settings are " +
                        settingNames() + ")\n";
            continue;
        }
        if (!setting->read(value, prefs))
            problems += at + key + ": " + quoted(value) + " is not a value it takes (" +
                        setting->values + ")\n";
    }
}

Preferences loadSettingsFile(const std::string& path, std::string& problems) {
    Preferences prefs;
    if (path.empty() || pathKindOnDisk(path) == PathKind::Missing) return prefs;
    FileBytes bytes;
    if (readWholeFile(path, bytes, kMaxSettingsBytes) != ReadResult::Ok) {
        problems += path + ": the settings file cannot be read; the defaults hold\n";
        return prefs;
    }
    readSettings(std::string(bytes.begin(), bytes.end()), path, prefs, problems);
    return prefs;
}

void autoscaleAfterLoad(Viewer& v) {
    if (!v.prefs.autoscale || !graphView(v.st).scaleKeys) return;
    autoscaleScales(v.prog, v.st, v.sd);
    // Cleared after the autoscaling but before the check, so a note written by validateScales
    // would stay.
    v.st.markerNote[0].clear();
    v.st.markerNote[1].clear();
    validateScales(v);
}
