// The Touchstone reader: the bytes of a network analyzer's S-parameter file into a Network
// record, or the reason why they are refused. It reads no file, knows neither program and
// keeps no state between calls; the caller says how many ports the file has (from its name:
// see touchstonePortCount).
//
// WHAT IS READ
//
// Version 1 files of one or two ports, as instruments and tools write them. The bytes are
// ASCII text (UTF-16 text, with or without a byte order mark, is read as the text it holds)
// forming lines that end at a line feed (the end of the bytes ends the last line). Within a
// line, words are separated by blanks, tabs and carriage returns, and:
//
//   !text        a comment, up to the line feed; it ends the option or data line before it.
//   # words      the option line. Exactly one, before the first number; blanks, a tab or a
//                byte order mark may stand before the "#", and a word may follow it with no
//                blank ("#MHz"). Its words may come in any order and letter case:
//                  HZ KHZ MHZ GHZ   the frequency unit (GHZ when none is given; of several,
//                                   the last stands)
//                  S                scattering parameters, the only kind read (Y, Z, H and G
//                                   are refused)
//                  DB MA RI         the pair format (MA when none is given): magnitude in dB
//                                   and angle in degrees, linear magnitude and angle in
//                                   degrees, or real and imaginary part
//                  R values         the reference impedance in ohms: one value for every
//                                   port, or one for each port in turn (50 when none is
//                                   given); each a positive finite number written as a
//                                   whole word
//                Any other word is refused, and named in the reason.
//   numbers      a data line, which holds exactly one point:
//                  one port:   f  S11                     3 numbers
//                  two ports:  f  S11  S21  S12  S22      9 numbers (note 21 before 12)
//                where f is the frequency in the option line's unit and each parameter a
//                pair of numbers in its format.
//   text         a line of words none of which holds a digit or one of "+ - . , E e" (blank
//                lines, "DATA", a title) is passed over.
//
// Every word of a data line is one decimal number: an optional sign, digits with an optional
// point (at least one digit), and an optional exponent ("E" or "e", an optional sign, digits),
// of at most 64 characters and within the range of a double. Anything else - "1,5", "0x1p3",
// "1k5", "1e", "nan", "-inf", a word of text among the numbers - refuses the file, naming the
// word.
//
// In a two-port file, a line of five numbers whose frequency is not above the last point's
// starts the noise parameters; the data end there and the rest of the bytes are not read.
//
// A file holds at most 32767 points; the frequency in hertz must be finite, and no lower than
// the point's before it (equal neighbours, as at the joins of a segmented sweep, are read). The
// frequencies are kept as read: a sweep of any law.
//
// WHAT COMES OUT
//
// A Network: the port count, each point's frequency in hertz, each point's full matrix of
// parameters as the pairs the file writes (with their format, so that nothing is lost to a
// conversion: complexParameter gives the complex value), one reference impedance per port, and
// the line each point stands on. A refusal gives a short reason for the user that names the
// line, such as "line 12: 3 numbers expected, 2 found".
#pragma once

#include <complex>
#include <cstddef>
#include <string>
#include <vector>

// The most points a file may hold.
constexpr int kTouchstoneMaxPoints = 32767;
// The most ports a Network can hold.
constexpr int kTouchstoneMaxPorts = 16;

// How a pair of numbers writes one complex parameter.
enum class PairFormat {
    DB,  // magnitude in dB, angle in degrees
    MA,  // linear magnitude, angle in degrees
    RI,  // real part, imaginary part
};

// A pair of numbers as the file writes it.
struct ParameterPair {
    double a;
    double b;
};

// One network: every parameter of every port at every frequency of a file.
struct Network {
    int portCount = 0;
    PairFormat format = PairFormat::MA;
    // Each point's frequency in hertz.
    std::vector<double> frequencies;
    // Each point's portCount x portCount matrix of pairs, row by row: S(row, col) of point k
    // (rows and columns counted from 1) is pairs[k * n * n + (row - 1) * n + (col - 1)].
    std::vector<ParameterPair> pairs;
    // Each port's reference impedance in ohms.
    std::vector<double> referenceImpedances;
    // The line of the file each point stands on, counted from 1.
    std::vector<int> lines;

    int points() const { return static_cast<int>(frequencies.size()); }
    const ParameterPair& pair(int point, int row, int col) const {
        const size_t n = static_cast<size_t>(portCount);
        return pairs[static_cast<size_t>(point) * n * n + static_cast<size_t>(row - 1) * n +
                     static_cast<size_t>(col - 1)];
    }
    // S(row, col) of a point as a complex number.
    std::complex<double> complexParameter(int point, int row, int col) const;
};

// Reads a file's bytes as a file of portCount ports (1 or 2; any other count is refused with
// its reason). Returns true with net filled, or false with reason set (net then holds what was
// read before the refusal).
bool readTouchstone(const char* data, size_t size, int portCount, Network& net,
                    std::string& reason);

// The port count a file name declares: N for a name ending in ".sNp" (any letter case, N from
// 1 to kTouchstoneMaxPorts), 0 for any other name.
int touchstonePortCount(const std::string& name);
