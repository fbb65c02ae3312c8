// A file's pairs in the stores' dB and degrees, rounded to single precision.
#pragma once

#include <cstddef>

#include "formats/touchstone.h"

// One pair of the file's format in dB and degrees, rounded to the stores' single precision;
// false when either is not finite there.
bool pairToDbDeg(PairFormat format, const ParameterPair& pair, float& db, float& deg);

// Converts the n pairs pairs[0], pairs[stride], pairs[2 stride] ... as pairToDbDeg converts
// each, into db[k] and deg[k]. Returns -1, or the first k whose value the stores cannot hold
// (db and deg then hold the pairs before it). Four pairs are converted at a time, with the
// processor's 256-bit instructions where it has them and widest is true; widest false takes
// the 128-bit ones every processor of the kind has (the results are the same).
int pairsToDbDeg(PairFormat format, const ParameterPair* pairs, size_t stride, int n, float* db,
                 float* deg, bool widest = true);
