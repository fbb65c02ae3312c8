// reflview's tables, each defined in the file of its subject and reached from the program
// record in program.cpp.
#pragma once

#include "display/display_tables.h"
#include "shell/shell_tables.h"
#include "ui/field_tables.h"
#include "ui/help.h"
#include "ui/save_as.h"

namespace reflview {
extern const DisplayTables kDisplay;
extern const ShellTexts kShell;
extern const FieldTables kFields;
extern const HelpPage kHelp;
extern const SaveAsTexts kSaveAs;
}  // namespace reflview
