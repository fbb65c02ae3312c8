// The Touchstone reader: the bytes of a network analyzer's or a simulator's parameter file
// into a Network record of S-parameters, or the reason why they are refused. It reads no file,
// knows neither program and keeps no state between calls; the caller says how many ports a
// version 1 file has (from its name: see touchstonePortCount).
//
// THE BYTES
//
// ASCII text (UTF-16 text, with or without a byte order mark, is read as the text it holds)
// forming lines that end at a line feed (the end of the bytes ends the last line). Within a
// line, words are separated by blanks, tabs and carriage returns; "!" starts a comment, up to
// the line feed, anywhere on a line: it ends the line's words before it.
//
// Every number is one decimal number: an optional sign, digits with an optional point (at least
// one digit), and an optional exponent ("E" or "e", an optional sign, digits), of at most 64
// characters and within the range of a double. Anything else where a number belongs - "1,5",
// "0x1p3", "1k5", "1e", "nan", "-inf", a word of text among the numbers - refuses the file,
// naming the word.
//
// THE OPTION LINE
//
//   # words      Exactly one, before the first number; blanks, a tab or a byte order mark may
//                stand before the "#", and a word may follow it with no blank ("#MHz"). Its
//                words may come in any order and letter case:
//                  HZ KHZ MHZ GHZ   the frequency unit (GHZ when none is given; of several,
//                                   the last stands)
//                  S Y Z            scattering, admittance or impedance parameters (S when
//                                   none is given); H and G are refused
//                  DB MA RI         the pair format (MA when none is given): magnitude in dB
//                                   and angle in degrees, linear magnitude and angle in
//                                   degrees, or real and imaginary part
//                  R values         the reference impedance in ohms: one value for every
//                                   port, or (version 1) one for each port in turn (50 when
//                                   none is given); each a positive finite number written as
//                                   a whole word
//                Any other word is refused, and named in the reason.
//
// VERSION 1 (no [Version] keyword before the option line)
//
// The port count n (1 to 16) comes from the caller. Each point is a frequency f in the option
// line's unit followed by its matrix of n x n parameters, each a pair of numbers in the option
// line's format, laid out in lines:
//   one port:    f S11                            3 numbers on a line
//   two ports:   f S11 S21 S12 S22                9 numbers on a line (note 21 before 12)
//   n ports:     f S11 S12 ... S1n                the matrix row by row, each row starting a
//                  S21 S22 ... S2n                new line and wrapping after four pairs: a
//                  ...                            row of five ports is a line of four pairs
//                  Sn1 Sn2 ... Snn                and a line of one, the first of them after f
// Every line of a point must hold exactly the numbers the layout gives it. A line of words none
// of which holds a digit or one of "+ - . , E e" (blank lines, "DATA", a title) is passed over.
// In a two-port file, a line of five numbers whose frequency is not above the last point's
// starts the noise parameters; the data end there and the rest of the bytes are not read.
// Y- and Z-parameters are normalised: divided by sqrt(Ri Rj) (by R when all ports share it)
// and multiplied by it, they are in siemens and ohms.
//
// VERSION 2 ([Version] 2.0 or 2.1 before the option line)
//
// Keywords stand in square brackets at the start of a line, in any letter case, their values
// after them on the line:
//   [Version] 2.0 | 2.1                 first; then, in any order, each at most once:
//   the option line                     R, when given, has one value
//   [Number of Ports] n                 1 to 16; required
//   [Two-Port Data Order] 12_21 | 21_12 required for two ports: S12 before S21 or after it
//   [Number of Frequencies] k           required: the data hold exactly k points
//   [Number of Noise Frequencies] m     passed over
//   [Reference] z1 ... zn               one positive reference impedance per port, in ohms,
//                                       on this line and, when they do not fit, the lines
//                                       after it; it replaces the option line's R
//   [Matrix Format] Full|Lower|Upper    Full when not given: n x n pairs a point, row by
//                                       row; Lower: S11, S21 S22, S31 S32 S33 ...; Upper:
//                                       S11 S12 ... S1n, S22 ... S2n, ...: the other half is
//                                       the mirror of the one written
//   [Mixed-Mode Order] ...              refused: mixed-mode data are not shown
//   [Begin Information] ... [End Information]   the lines between passed over
//   [Network Data]                      the data follow: points of f and the pairs of the
//                                       matrix format, counted number by number over any
//                                       number of lines
//   [Noise Data]                        optional: the lines up to [End] are passed over
//   [End]                               required: the rest of the bytes is not read
// Other words than comments, keywords and their values, the option line and the data are
// refused. Y- and Z-parameters are in siemens and ohms.
//
// EVERY FILE
//
// A file holds at most 32767 points; the frequency in hertz must be finite and no lower than
// the point's before it (equal neighbours, as at the joins of a segmented sweep, are read). The
// frequencies are kept as read: a sweep of any law. Y- and Z-parameters are converted to S with
// the ports' reference impedances R = diag(z1 ... zn): with Zn = R^-1/2 Z R^-1/2 (Yn = R^1/2 Y
// R^1/2), S = (Zn - I)(Zn + I)^-1 = (I - Yn)(I + Yn)^-1; a point where Zn + I (I + Yn) cannot be
// inverted refuses the file, naming its frequency.
//
// WHAT COMES OUT
//
// A Network: the port count, each point's frequency in hertz, each point's full matrix of
// S-parameters as the pairs the file writes (with their format, so that nothing is lost to a
// conversion: complexParameter gives the complex value; converted Y and Z files give real and
// imaginary parts), one reference impedance per port, and the line each point starts on. A
// refusal gives a short reason for the user, such as "line 12: 3 numbers expected, 2 found" or
// "[Number of Frequencies] 201, 200 found".
#pragma once

#include <complex>
#include <cstddef>
#include <string>
#include <vector>

// The most points a file may hold.
constexpr int kTouchstoneMaxPoints = 32767;
// The most ports a Network can hold. A point of n ports holds n * n pairs, so a file's bytes
// bound what its points take in memory whatever the count.
constexpr int kTouchstoneMaxPorts = 64;

// How a pair of numbers writes one complex parameter.
enum class PairFormat {
    DB,  // magnitude in dB, angle in degrees
    MA,  // linear magnitude, angle in degrees
    RI,  // real part, imaginary part
};

// The parameters a file holds, before the reader converts them to S.
enum class ParameterKind { S, Y, Z };

// A pair of numbers as the file writes it.
struct ParameterPair {
    double a;
    double b;
};

// One network: every S-parameter of every port at every frequency of a file.
struct Network {
    int portCount = 0;
    int version = 1;                        // 1 or 2
    ParameterKind kind = ParameterKind::S;  // what the file held
    PairFormat format = PairFormat::MA;
    // Each point's frequency in hertz.
    std::vector<double> frequencies;
    // Each point's portCount x portCount matrix of pairs, row by row: S(row, col) of point k
    // (rows and columns counted from 1) is pairs[k * n * n + (row - 1) * n + (col - 1)].
    std::vector<ParameterPair> pairs;
    // Each port's reference impedance in ohms.
    std::vector<double> referenceImpedances;
    // The line of the file each point starts on, counted from 1.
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

// Takes the points of a file as they are read, in place of the record's pairs, so that a
// caller keeping the values in another form never holds more than one point of the file's
// numbers. Y- and Z-parameters come already converted to S.
class PointReceiver {
  public:
    virtual ~PointReceiver() = default;
    // Before the first point: the port count, the format of every matrix to come, and the
    // most points the bytes may hold (a file of version 2 holds what it declares).
    virtual void begin(int ports, PairFormat format, size_t pointsGuess) = 0;
    // Point k (counted from 0, in order) as its ports x ports matrix of pairs, row by row.
    // A point that refuses the file later (a Y- or Z-point that cannot be converted) may come
    // with any values.
    virtual void point(int k, const ParameterPair* matrix) = 0;
    // The reading has passed the first `bytes` bytes and does not come back to them; told
    // about once per MiB read (for UTF-16 bytes, of the decoding; the reading of the text
    // they hold tells nothing).
    virtual void reached(size_t bytes) { (void)bytes; }
};

// Reads a file's bytes; a version 1 file is read as a file of portCount ports (1 to
// kTouchstoneMaxPorts; any other count refuses it with its reason, for a count beyond the
// most "65 ports; at most 64 are read", as for a version 2 file's [Number of Ports]), a version 2
// file as its [Number of Ports] says. Returns true with net filled, or false with reason set (net
// then holds what was read before the refusal). With a receiver, the points go to it and net's
// pairs stay empty; net's format is then that of the matrices the receiver was given.
bool readTouchstone(const char* data, size_t size, int portCount, Network& net, std::string& reason,
                    PointReceiver* receiver = nullptr);

// The port count a file name declares: N for a name ending in ".sNp" (any letter case, N from
// 1 to kTouchstoneMaxPorts), 0 for any other name.
int touchstonePortCount(const std::string& name);
// The port count a name ending in ".sNp" writes, N of one to three digits without a leading
// zero, whether or not a file of that many ports is read ("x.s65p" gives 65); 0 for any other
// name. readTouchstone refuses a count beyond kTouchstoneMaxPorts with its reason.
int touchstoneNamedPorts(const std::string& name);

// The port count that a "[Number of Ports] n" line (n from 1 to kTouchstoneMaxPorts) gives
// among the first bytes of a version 2 file, for a quick look that reads only the head of a
// file: 0 when no whole line of them says it before "[Network Data]". Comments and the letter
// case of the keyword are as readTouchstone takes them; whether the file is readable is not
// decided here.
int touchstoneHeaderPorts(const char* data, size_t size);
