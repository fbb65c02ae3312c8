// The choices of the "Parameter:" field for a file of more than two ports: each S-parameter
// the program shows, one at a time, and then pairs of them shown together. A reflection
// program steps through s11, s22, ..., snn and then s11 & s22, s33 & s44, ...; a transmission
// program through s21, s12, s31, s13, s32, s23, s41, ... (each pair of ports forward, then
// reverse) and then s21 & s12, s31 & s13, .... Files of one and two ports keep the field's
// three choices of the program's tables.
#pragma once

#include <string>
#include <vector>

#include "core/program.h"

struct PortChoice {
    int row;  // the parameter shown, S(row, col), ports counted from 1
    int col;
    bool pair;  // a second parameter is shown beside it:
    int row2;
    int col2;
};

// True for a program that shows reflections (its first parameter is s11).
bool showsReflections(const Program& prog);

// How many choices the field has for a file of the given ports (more than two).
int portChoiceCount(const Program& prog, int ports);

// Choice 1 .. portChoiceCount of the field (a choice outside them reads the first).
PortChoice portChoice(const Program& prog, int ports, int choice);

// "s33"; with a comma between the indexes where one has two digits: "s12,3".
std::string parameterName(int row, int col);

// The names the choice shows: "s33", "s33 & s44", or where that is too long for the field's
// 14 cells beside its leading blank, "s16,15&s15,16".
std::string portChoiceName(const PortChoice& c);

// The choice of the field, 1 .. portChoiceCount, whose parameters `text` names as the field
// writes them, in either letter case: "s33", "s12,3"; a pair in either order, its names
// apart by "&" or by a comma ("s33 & s44", "s44,s33", "s16,15&s15,16"); blanks anywhere.
// 0 when no choice of the file's field is named so.
int portChoiceNamed(const Program& prog, int ports, const std::string& text);
