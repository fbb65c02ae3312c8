// The choices of the "Parameter:" field for a file of more than two ports (see port_choices.h).
#include "core/port_choices.h"

namespace {

constexpr size_t kNameCells = 13;  // the field's 14 cells after its leading blank

// The names of a typed choice: one, or the two of a pair; empty when the text is neither. A
// comma inside a name comes before a digit ("s12,3"), a comma between two names before an s.
std::vector<std::string> typedNames(const std::string& text) {
    std::string squeezed;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        squeezed += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::vector<std::string> names(1);
    for (size_t i = 0; i < squeezed.size(); ++i) {
        const char c = squeezed[i];
        if (c == '&' || (c == ',' && i + 1 < squeezed.size() && squeezed[i + 1] == 's'))
            names.emplace_back();
        else
            names.back() += c;
    }
    for (const std::string& n : names)
        if (n.empty()) return {};
    return names.size() <= 2 ? names : std::vector<std::string>{};
}

}  // namespace

bool showsReflections(const Program& prog) {
    return prog.shown[0].row == prog.shown[0].col;
}

int portChoiceCount(const Program& prog, int ports) {
    if (showsReflections(prog)) return ports + ports / 2;
    return ports * (ports - 1) + ports * (ports - 1) / 2;
}

PortChoice portChoice(const Program& prog, int ports, int choice) {
    if (choice < 1 || choice > portChoiceCount(prog, ports)) choice = 1;
    const int k = choice - 1;
    if (showsReflections(prog)) {
        if (k < ports) return {k + 1, k + 1, false, 0, 0};
        const int first = 2 * (k - ports) + 1;
        return {first, first, true, first + 1, first + 1};
    }
    // Transmission: the pairs of ports (i, j), j < i, in order; each forward then reverse.
    const int singles = ports * (ports - 1);
    const int pairIndex = k < singles ? k / 2 : k - singles;
    int i = 2;
    int before = 0;  // pairs of ports of the rows above row i
    while (before + (i - 1) <= pairIndex) {
        before += i - 1;
        ++i;
    }
    const int j = pairIndex - before + 1;
    if (k >= singles) return {i, j, true, j, i};
    return k % 2 == 0 ? PortChoice{i, j, false, 0, 0} : PortChoice{j, i, false, 0, 0};
}

std::string parameterName(int row, int col) {
    const std::string r = std::to_string(row);
    const std::string c = std::to_string(col);
    return "s" + r + (r.size() > 1 || c.size() > 1 ? "," : "") + c;
}

std::string portChoiceName(const PortChoice& c) {
    const std::string first = parameterName(c.row, c.col);
    if (!c.pair) return first;
    const std::string second = parameterName(c.row2, c.col2);
    const std::string spaced = first + " & " + second;
    return spaced.size() <= kNameCells ? spaced : first + "&" + second;
}

int portChoiceNamed(const Program& prog, int ports, const std::string& text) {
    const std::vector<std::string> names = typedNames(text);
    if (names.empty()) return 0;
    const int count = portChoiceCount(prog, ports);
    for (int k = 1; k <= count; ++k) {
        const PortChoice c = portChoice(prog, ports, k);
        if (c.pair != (names.size() == 2)) continue;
        const std::string first = parameterName(c.row, c.col);
        if (!c.pair) {
            if (names[0] == first) return k;
            continue;
        }
        const std::string second = parameterName(c.row2, c.col2);
        if ((names[0] == first && names[1] == second) || (names[0] == second && names[1] == first))
            return k;
    }
    return 0;
}
