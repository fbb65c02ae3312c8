// Pictures of a console page as the files the programs write: the BMP of Save As and the PNG
// of the export, with the palette the page is shown in.
#pragma once

#include <cstdint>
#include <vector>

class Console;

std::vector<uint8_t> encodeBmp(const Console& con, int page);
std::vector<uint8_t> encodePng(const Console& con, int page);
