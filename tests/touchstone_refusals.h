// The reader's table of refusals beyond version 1 one- and two-port S-parameter files: each
// file, the name it is picked by (which gives a version 1 file its port count) and the reason
// it is refused with. The reader's tests check the reasons; the message screen's show them.
#pragma once

#include <string>
#include <vector>

namespace touchstone_cases {

// One refused input and the exact reason expected for it. The three pointers refer to string
// literals, while the file's content is an owned string, because most rows join it from pieces at
// run time.
struct Refusal {
    const char* what;
    // The version 1 rows have names such as a.s3p, whose ending gives the port count. The version
    // 2 rows are named a.ts, and their text has to give the count itself.
    const char* name;
    std::string text;
    // Compared as a whole string, so it includes any line of the text it names, counted from 1,
    // and the dots that stand for the rest of a word too long to quote.
    const char* reason;
};

// Builds the table anew at each call and returns it by value. The pieces joined as v + opt +
// ports1 + freq2 + data + "[End]\n" form a complete one-port file of two points, and most version
// 2 rows leave out, repeat or change one part of it, so that a single rule is broken.
inline std::vector<Refusal> refusals() {
    const std::string v = "[Version] 2.0\n";
    const std::string opt = "# HZ S RI R 50\n";
    // With one port, a point is a frequency and one pair, three numbers. That is why a last point
    // of "2 0" is reported as having 2 of its 3 numbers.
    const std::string ports1 = "[Number of Ports] 1\n";
    const std::string freq2 = "[Number of Frequencies] 2\n";
    // Holds two rising points, in agreement with freq2, and stops before [End], so that a row can
    // leave the end out or put something else after the data.
    const std::string data = "[Network Data]\n1 0 0\n2 0 0\n";
    // The matrix rows at the end are singular by arithmetic. In version 1 the values are relative
    // to R, so -1 with R 50 means Z = -50, and Z + 50 is 0. The version 2 row is in ohms: Z has 0
    // on the diagonal and 50 off it, adding 50 to the diagonal makes all four entries 50, and the
    // determinant is 2500 - 2500 = 0.
    return {
        {"a wrong [Number of Frequencies]", "a.ts",
         v + opt + ports1 + "[Number of Frequencies] 3\n" + data + "[End]\n",
         "[Number of Frequencies] 3, 2 found"},
        {"more frequencies than said", "a.ts",
         v + opt + ports1 + "[Number of Frequencies] 1\n" + data + "[End]\n",
         "[Number of Frequencies] 1, 2 found"},
        {"no [Two-Port Data Order]", "a.ts",
         v + opt + "[Number of Ports] 2\n" + freq2 + "[Network Data]\n1 0 0 0 0 0 0 0 0\n[End]\n",
         "two-port file without [Two-Port Data Order]"},
        {"no [End]", "a.ts", v + opt + ports1 + freq2 + data, "[End] missing"},
        {"no [End] after noise data", "a.ts",
         v + opt + ports1 + freq2 + data + "[Noise Data]\n1 2 3\n", "[End] missing"},
        {"mixed-mode", "a.ts",
         v + opt + "[Number of Ports] 4\n[Mixed-Mode Order] D2,3 D1,4 C2,3 C1,4\n",
         "mixed-mode data is not shown"},
        {"an unknown version", "a.ts", "[Version] 3.0\n" + opt, "[Version] 3.0 is not read"},
        {"no [Number of Ports]", "a.ts", v + opt + freq2 + data + "[End]\n",
         "[Number of Ports] missing"},
        {"no [Number of Frequencies]", "a.ts", v + opt + ports1 + data + "[End]\n",
         "[Number of Frequencies] missing"},
        {"no option line", "a.ts", v + ports1 + freq2 + data + "[End]\n",
         "line 4: [Network Data] before the option line"},
        {"no [Network Data]", "a.ts", v + opt + ports1 + freq2, "[Network Data] missing"},
        {"sixty-five ports", "a.ts", v + opt + "[Number of Ports] 65\n",
         "65 ports; at most 64 are read"},
        {"a count of noise frequencies too large to say", "a.ts",
         v + opt + ports1 + "[Number of Noise Frequencies] 2000000000000000e+06\n",
         "[Number of Noise Frequencies] 2000000...: at most 32767"},
        {"no port count", "a.ts", v + opt + "[Number of Ports] two\n",
         "[Number of Ports] needs a whole number above 0"},
        {"too many frequencies", "a.ts", v + opt + ports1 + "[Number of Frequencies] 40000\n",
         "[Number of Frequencies] 40000: at most 32767"},
        {"a bad data order", "a.ts", v + opt + "[Number of Ports] 2\n[Two-Port Data Order] 12-21\n",
         "[Two-Port Data Order] is 12_21 or 21_12"},
        {"a bad matrix format", "a.ts", v + opt + ports1 + "[Matrix Format] Diagonal\n",
         "[Matrix Format] is Full, Lower or Upper"},
        {"a reference too few", "a.ts",
         v + opt + "[Number of Ports] 3\n[Reference] 50 50\n" + freq2 + data,
         "[Reference] needs 3 values, 2 found"},
        {"a reference too many", "a.ts", v + opt + ports1 + "[Reference] 50 50\n",
         "[Reference] gives more than 1 values"},
        {"a reference of zero", "a.ts", v + opt + ports1 + "[Reference] 0\n",
         "[Reference] needs positive numbers, not '0'"},
        {"a reference before the ports", "a.ts", v + opt + "[Reference] 50\n" + ports1,
         "[Reference] before [Number of Ports]"},
        {"several R in version 2", "a.ts", v + "# HZ S RI R 50 75\n",
         "R takes one value in a version 2 file"},
        {"a keyword twice", "a.ts", v + opt + ports1 + ports1, "a second [Number of Ports]"},
        {"a second [Version]", "a.ts", v + v, "a second [Version]"},
        {"an unknown keyword", "a.ts", v + opt + "[Number of Wires] 2\n",
         "unknown keyword [Number of Wires]"},
        {"a keyword after the data", "a.ts",
         v + opt + ports1 + freq2 + data + "[Reference] 50\n[End]\n",
         "[Reference] after [Network Data]"},
        {"information without its end", "a.ts", v + opt + "[Begin Information]\nabc\n",
         "[Begin Information] without [End Information]"},
        {"text in the header", "a.ts", v + opt + "ports 2\n",
         "line 3: 'ports' before [Network Data]"},
        {"a word after a keyword's value", "a.ts", v + opt + "[Number of Ports] 1 2\n",
         "line 3: '2' is one word too many"},
        {"text in the data", "a.ts", v + opt + ports1 + freq2 + "[Network Data]\n1 0 0\nDATA\n",
         "line 7: 'DATA' is not a number"},
        {"the last point cut short", "a.ts",
         v + opt + ports1 + freq2 + "[Network Data]\n1 0 0\n2 0\n",
         "the frequency of line 7 has 2 of its 3 numbers"},
        {"a keyword without its bracket", "a.ts", v + opt + "[Number of Ports 2\n",
         "line 3: '[Number of Po...' is no keyword"},
        {"H-parameters", "a.ts", v + "# HZ H RI R 50\n",
         "line 2: H-parameters are not read, only S, Y and Z"},
        {"falling frequencies", "a.ts",
         v + opt + ports1 + freq2 + "[Network Data]\n2 0 0\n1 0 0\n[End]\n",
         "frequencies fall at line 7"},
        // Version 1 matrices of more than two ports, row by row.
        {"a three-port row on one line with the next", "a.s3p",
         "# HZ S RI\n1 1 1 2 2 3 3 4 4\n5 5 6 6\n7 7 8 8 9 9\n",
         "line 2: 7 numbers expected, 9 found"},
        {"a row of five ports on one line", "a.s5p", "# HZ S RI\n1" + std::string(10, ' ') + "\n",
         "line 2: 9 numbers expected, 1 found"},
        {"a five-port row wrapped after four pairs, the rest short", "a.s5p",
         "# HZ S RI\n1 1 1 2 2 3 3 4 4\n5\n", "line 3: 2 numbers expected, 1 found"},
        {"the matrix cut short by the end of the file", "a.s3p",
         "# HZ S RI\n1 1 1 2 2 3 3\n4 4 5 5 6 6\n",
         "the point of line 2 ends after 2 of its 3 lines"},
        // Y and Z matrices that cannot be converted.
        {"Z of minus R", "a.s1p", "# GHZ Z RI R 50\n1 1 0\n1.2 -1 0\n",
         "Z + Zref singular at 1.2 GHz"},
        {"Y of minus 1 / R", "a.s1p", "# MHZ Y RI R 50\n3.5 -1 0\n",
         "Y + Yref singular at 3.5 MHz"},
        {"a two-port Z matrix", "a.ts",
         v + "# HZ Z RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
             "[Number of Frequencies] 1\n[Network Data]\n1500 0 0 50 0 50 0 0 0\n[End]\n",
         "Z + Zref singular at 1.5 kHz"},
    };
}

}  // namespace touchstone_cases
