// The limits file of --limits: a CSV of rows "freq_Hz,min,max", a frequency in hertz and the
// lowest and highest allowed value of the first quantity of the display mode, either left empty
// for no limit on that side. A first line that does not start with a number is a header; empty
// lines are passed over. The frequencies rise from row to row.
#pragma once

#include <string>

#include "core/limit_lines.h"

// Reads the file into `out`. False with `error` naming the line and what is wrong with it
// ("line 3: the frequency does not rise"), or why the file cannot be read.
bool readLimitsFile(const std::string& path, LimitLines& out, std::string& error);

// The same from the file's text.
bool parseLimits(const std::string& text, LimitLines& out, std::string& error);
