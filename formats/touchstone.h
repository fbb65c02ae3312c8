// The Touchstone reader: one-port and two-port S-parameter files into SweepData.
#pragma once

#include <cstddef>
#include <string>

#include "core/sweep_data.h"
#include "core/viewer_state.h"

// Which columns the reader keeps: s11 and s22, or s21 and s12.
enum class ProgramKind { Reflview, Transview };

// Reads the named file of the current directory. In reflview it also sets st.portCount from
// the name. Returns false when the file is not compatible; on success nRead holds the number
// of points read (the caller still refuses fewer than 50).
bool readTouchstone(const std::string& fileName, ProgramKind kind, ViewerState& st, SweepData& sd,
                    int& nRead);

// The same reader over a file's bytes already in memory; portCount decides the line kind in
// reflview (transview always reads two-port lines). On success sd.refImpedance holds the
// file's reference impedance.
bool parseTouchstone(const char* data, size_t size, ProgramKind kind, int portCount, SweepData& sd,
                     int& nRead);
