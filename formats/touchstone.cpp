// The Touchstone reader (the grammar is described in touchstone.h).
//
// The bytes are walked once by one state machine; every byte passes the same decisions in the
// same order as if it were read one at a time:
//   - inside a comment ("!" to the line feed) only the line feed matters;
//   - inside the option line ("#" to the line feed or a "!") the words are collected and
//     interpreted (unit, parameter, format, reference impedance);
//   - otherwise "!" ends the data line and starts a comment, "#" starts the option line (a
//     second one is refused), a blank, a tab or a carriage return separates words, a number
//     character starts a number, a line feed ends the data line, a "[" at the start of a line
//     starts a keyword (where the file's version has them), and any other byte starts a word
//     of text.
// The header of a version 2 file, from [Version] to [Network Data], is read line by line, its
// keywords with their values; its data go through the state machine, counted number by number.
// A number is converted in one pass over its bytes where it lies. The lines that hold nothing
// but numbers between blanks - nearly every line of a file - are read by a shorter path that
// takes them number by number and leaves every other line to the state machine; both read
// each line the same. Y- and Z-parameters are converted to S point by point as each is read;
// a point that cannot be converted refuses the file only once the rest of it has been read.
// About once per MiB the reading tells a receiver how far it has come.
#include "formats/touchstone.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kMaxToken = 64;  // a longer number token is refused
constexpr double kPi = 3.141592653589793;

enum CharClass : uint8_t { kOther, kNumberChar, kBlank, kLineFeed, kBang, kHash };

struct ClassTable {
    uint8_t c[256];
    constexpr ClassTable() : c() {
        for (int i = 0; i < 256; ++i) c[i] = kOther;
        for (int i = '0'; i <= '9'; ++i) c[i] = kNumberChar;
        c[static_cast<unsigned char>('+')] = kNumberChar;
        c[static_cast<unsigned char>(',')] = kNumberChar;
        c[static_cast<unsigned char>('-')] = kNumberChar;
        c[static_cast<unsigned char>('.')] = kNumberChar;
        c[static_cast<unsigned char>('E')] = kNumberChar;
        c[static_cast<unsigned char>('e')] = kNumberChar;
        c[static_cast<unsigned char>(' ')] = kBlank;
        c[static_cast<unsigned char>('\t')] = kBlank;
        c[static_cast<unsigned char>('\r')] = kBlank;
        c[static_cast<unsigned char>('\n')] = kLineFeed;
        c[static_cast<unsigned char>('!')] = kBang;
        c[static_cast<unsigned char>('#')] = kHash;
    }
};
constexpr ClassTable kClass;

// A byte that ends a number: blank, tab, line feed, "!" or "#".
inline bool endsNumber(unsigned char c) {
    return kClass.c[c] >= kBlank;
}

// True when the whole word is one decimal number (an optional "+" allowed before it).
bool wholeNumber(const char* w, size_t n, double& v) {
    const char* p = w;
    const char* end = w + n;
    if (p < end && *p == '+') {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) return false;
    }
    const auto r = fast_float::from_chars(p, end, v);
    return r.ec == std::errc() && r.ptr == end;
}

// The bytes a number of the usual shape may take, with a margin: the quick conversion below
// reads this far without looking for the end of the bytes.
constexpr ptrdiff_t kQuickReach = 72;

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool isDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// The number of the usual shape that starts at s - an optional sign, at most 19 significant
// digits with an optional point, an optional exponent of one or two digits - ending at a
// blank, tab, carriage return, line feed, "!" or "#": its value, correctly rounded, and where
// it ends. nullptr for any other word, which the full conversion then decides; at least
// kQuickReach bytes must follow s.
//
// This is the full conversion's own arithmetic without its generality: the digits gathered in
// one 64-bit integer, eight at a time after the point; a product or quotient of two exact
// doubles where that is exact, and otherwise the conversion's 128-bit approximation, whose
// rare undecided cases also go to the full conversion.
inline __attribute__((always_inline)) const char* quickNumber(const char* s, double& out) {
    const char* p = s;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    const char* const lim = s + kQuickReach - 8;
    uint64_t m = 0;
    const char* const intStart = p;
    while (p < lim && *p == '0') ++p;  // leading zeros are not significant
    const char* const intDigits = p;
    while (p < lim && isDigit(*p)) m = m * 10 + static_cast<uint64_t>(*p++ - '0');
    bool anyDigit = p != intStart;
    int64_t digits = p - intDigits;
    int64_t exponent = 0;
    if (*p == '.') {
        ++p;
        const char* const fracStart = p;
        if (digits == 0)
            while (p < lim && *p == '0') ++p;
        const char* const sigStart = p;
        while (p < lim && fast_float::is_made_of_eight_digits_fast(p)) {
            m = m * 100000000 + fast_float::parse_eight_digits_unrolled(p);
            p += 8;
        }
        while (p < lim && isDigit(*p)) m = m * 10 + static_cast<uint64_t>(*p++ - '0');
        anyDigit = anyDigit || p != fracStart;
        digits += p - sigStart;
        exponent = fracStart - p;
    }
    if (!anyDigit || digits > 19 || p >= lim) return nullptr;
    if ((*p | 0x20) == 'e') {
        ++p;
        const bool down = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        if (!isDigit(*p)) return nullptr;
        int e = *p++ - '0';
        if (isDigit(*p)) e = e * 10 + (*p++ - '0');
        if (isDigit(*p)) return nullptr;
        exponent += down ? -e : e;
    }
    if (!endsNumber(static_cast<unsigned char>(*p))) return nullptr;
    double v = 0.0;
    if (m <= fast_float::binary_format<double>::max_mantissa_fast_path() && exponent >= -22 &&
        exponent <= 22) {
        v = static_cast<double>(m);
        v = exponent < 0 ? v / kExactPowersOfTen[-exponent] : v * kExactPowersOfTen[exponent];
    } else {
        const fast_float::adjusted_mantissa am =
            fast_float::compute_float<fast_float::binary_format<double>>(exponent, m);
        if (am.power2 < 0) return nullptr;
        fast_float::to_float(false, am, v);
    }
    out = negative ? -v : v;
    return p;
}

// A word of the file as a reason names it: cut to fit the reason's line, with a "?" for each
// byte that is not printable text.
constexpr size_t kShownWord = 24;
constexpr size_t kShownValue = 16;    // a word beside a keyword
constexpr size_t kShownKeyword = 32;  // a keyword, brackets included
constexpr size_t kShownCount = 10;
constexpr int kAnyCount = 1 << 30;  // a whole count read only to be named

// The reason a file of more ports than the reader holds is refused.
std::string tooManyPorts(int ports) {
    return std::to_string(ports) + " ports; at most " + std::to_string(kTouchstoneMaxPorts) +
           " are read";
}  // a count too large
std::string shown(const unsigned char* w, const unsigned char* end, size_t most = kShownWord) {
    std::string word(reinterpret_cast<const char*>(w), static_cast<size_t>(end - w));
    if (word.size() > most) word = word.substr(0, most - 3) + "...";
    for (char& c : word)
        if (c < ' ' || c > '~') c = '?';
    return word;
}

bool wordIs(const char* w, size_t n, const char* keyword) {
    if (std::strlen(keyword) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = w[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != keyword[i]) return false;
    }
    return true;
}

// The keywords of a version 2 file.
enum class Keyword {
    Version,
    NumberOfPorts,
    TwoPortDataOrder,
    NumberOfFrequencies,
    NumberOfNoiseFrequencies,
    Reference,
    MatrixFormat,
    MixedModeOrder,
    BeginInformation,
    EndInformation,
    NetworkData,
    NoiseData,
    End,
    Unknown,
};

struct KeywordName {
    Keyword keyword;
    const char* name;  // in capitals, words separated by one blank
};

constexpr KeywordName kKeywords[] = {
    {Keyword::Version, "VERSION"},
    {Keyword::NumberOfPorts, "NUMBER OF PORTS"},
    {Keyword::TwoPortDataOrder, "TWO-PORT DATA ORDER"},
    {Keyword::NumberOfFrequencies, "NUMBER OF FREQUENCIES"},
    {Keyword::NumberOfNoiseFrequencies, "NUMBER OF NOISE FREQUENCIES"},
    {Keyword::Reference, "REFERENCE"},
    {Keyword::MatrixFormat, "MATRIX FORMAT"},
    {Keyword::MixedModeOrder, "MIXED-MODE ORDER"},
    {Keyword::BeginInformation, "BEGIN INFORMATION"},
    {Keyword::EndInformation, "END INFORMATION"},
    {Keyword::NetworkData, "NETWORK DATA"},
    {Keyword::NoiseData, "NOISE DATA"},
    {Keyword::End, "END"},
};

inline bool lineBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The keyword between "[" and "]", in any letter case and with any blanks between its words.
Keyword keywordOf(const unsigned char* w, const unsigned char* end) {
    char name[40];
    size_t n = 0;
    bool blank = false;
    for (; w < end; ++w) {
        if (lineBlank(*w)) {
            blank = n > 0;
            continue;
        }
        if (n + 2 > sizeof name) return Keyword::Unknown;
        if (blank) name[n++] = ' ';
        blank = false;
        char c = static_cast<char>(*w);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        name[n++] = c;
    }
    for (const KeywordName& k : kKeywords)
        if (std::strlen(k.name) == n && std::memcmp(k.name, name, n) == 0) return k.keyword;
    return Keyword::Unknown;
}

// How the pairs of a point follow each other in the file.
enum class Layout {
    RowMajor,   // S11 S12 ... S1n S21 ...
    TwoPort21,  // S11 S21 S12 S22
    Lower,      // S11, S21 S22, S31 S32 S33, ...
    Upper,      // S11 S12 ... S1n, S22 ... S2n, ...
};

// A frequency in hertz as a reason names it: "1.2 GHz".
std::string frequencyText(double hz) {
    const double a = std::fabs(hz);
    const char* unit = "Hz";
    double v = hz;
    if (a >= 1e9) {
        unit = "GHz";
        v = hz / 1e9;
    } else if (a >= 1e6) {
        unit = "MHz";
        v = hz / 1e6;
    } else if (a >= 1e3) {
        unit = "kHz";
        v = hz / 1e3;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.9g %s", v, unit);
    return text;
}

// S(row, col) of a pair in its format as a complex number.
std::complex<double> complexOf(PairFormat format, const ParameterPair& p);

// The n x n matrix of Y- or Z-parameters of one point (in, of the given format, scaled by the
// roots of the ports' reference impedances) as S-parameters in real and imaginary parts into
// out; false when Zn + I (I + Yn) cannot be inverted.
bool pointToS(ParameterKind kind, PairFormat format, int n, const double* root,
              const ParameterPair* in, ParameterPair* out);

// The bytes between two reports of the reading's progress.
constexpr size_t kProgressStep = size_t{1} << 20;

class Reader {
  public:
    // ports: the port count of a version 1 file; pointsGuess: the most points the bytes may
    // hold, which the record's storage is made ready for; receiver: where the points go
    // instead of the record's pairs (nullptr: into the pairs).
    Reader(int ports, size_t pointsGuess, Network& net, PointReceiver* receiver)
        : pointsGuess_(pointsGuess), ports_(ports), net_(net), receiver_(receiver) {}

    // The bytes from start to end are read; when on, the progress of the reading is
    // reported to the receiver as offset + (p - start) for a byte p of them.
    void readFrom(const unsigned char* start, const unsigned char* end, size_t offset, bool on) {
        start_ = start;
        end_ = end;
        offset_ = offset;
        reporting_ = on && receiver_ != nullptr;
        nextReport_ = reporting_ && static_cast<size_t>(end - start) > kProgressStep
                          ? start + kProgressStep
                          : end;
    }

    // The point of a Y- or Z-file at which S could not be had, or -1.
    int singularPoint() const { return singularPoint_; }

    // The most points the bytes may hold, as the record's storage was made ready for them.
    size_t pointsGuess() const { return net_.frequencies.capacity(); }

    // Version 1: the layout of a point of ports_ ports.
    void startVersion1() {
        linesPerPoint_ = 0;
        perPoint_ = 1 + 2 * ports_ * ports_;
        if (ports_ <= 2) {
            lineCounts_[linesPerPoint_++] = perPoint_;
            layout_ = ports_ == 2 ? Layout::TwoPort21 : Layout::RowMajor;
            return;
        }
        // Each row starts a line and wraps after four pairs; the frequency opens the first.
        for (int row = 0; row < ports_; ++row) {
            for (int left = ports_; left > 0; left -= 4) {
                const int pairs = left < 4 ? left : 4;
                lineCounts_[linesPerPoint_] = 2 * pairs + (linesPerPoint_ == 0 ? 1 : 0);
                ++linesPerPoint_;
            }
        }
        layout_ = Layout::RowMajor;
    }

    bool run(const unsigned char* p, const unsigned char* end) {
        while (p < end) {
            const unsigned char c = *p++;
            if (inComment_) {
                if (c == '\n') {
                    inComment_ = false;
                    ++line_;
                    if (p >= nextReport_) report(p);
                }
                continue;
            }
            if (hashCount_ == 1) {
                if (!optionByte(c)) return false;
                continue;
            }
            switch (kClass.c[c]) {
                case kNumberChar: {
                    if (hashCount_ == 0) return refuse("a number before the option line");
                    if (textWord_ != nullptr) return refuseWord(textWord_, textWordEnd_);
                    ++col_;
                    if (version_ == 1 && col_ > lineCounts_[lineOfPoint_])
                        return refuseCount(p - 1, end);
                    double v = 0.0;
                    p = takeNumber(p - 1, end, v);
                    if (p == nullptr) return false;
                    if (version_ == 1) {
                        vals_[filled_ + col_ - 1] = v;
                    } else if (!addValue(v)) {
                        return false;
                    }
                    break;
                }
                case kBlank:
                    break;
                case kLineFeed: {
                    const LineEnd e = endLine();
                    if (e == LineEnd::Fail) return false;
                    if (e == LineEnd::Stop) return true;
                    ++line_;
                    if (p >= nextReport_) report(p);
                    if (hashCount_ == 2) {
                        p = version_ == 1 ? plainLines(p, end) : plainValues(p, end);
                        if (p == nullptr) return false;
                    }
                    break;
                }
                case kBang: {
                    // A comment after the numbers ends the data line as a line feed would.
                    const LineEnd e = endLine();
                    if (e == LineEnd::Fail) return false;
                    if (e == LineEnd::Stop) return true;
                    inComment_ = true;
                    break;
                }
                case kHash:
                    if (hashCount_ != 0) return refuse("a second option line");
                    hashCount_ = 1;
                    break;
                default: {
                    const unsigned char* w = p - 1;
                    if (c == '[' && col_ == 0 && textWord_ == nullptr) {
                        // A keyword at the start of a line: [Version] before the option line
                        // makes a version 2 file; after [Network Data] the data end at one.
                        if (version_ == 2) {
                            const LineEnd e = dataKeyword(w, end);
                            if (e == LineEnd::Fail) return false;
                            if (e == LineEnd::Stop) return true;
                            continue;
                        }
                        if (hashCount_ == 0 && lineKeyword(w, end) == Keyword::Version) {
                            p = readHeader(w, end);
                            if (p == nullptr) return false;
                            p = plainValues(p, end);
                            if (p == nullptr) return false;
                            continue;
                        }
                    }
                    // A word that does not start like a number: text on a line without
                    // numbers (a title, "DATA", a byte order mark), refused on a line of them
                    // and anywhere in the data of a version 2 file.
                    const unsigned char* q = w;
                    bool numberChar = false;
                    for (; q < end && !endsNumber(*q); ++q)
                        if (kClass.c[*q] == kNumberChar) numberChar = true;
                    if (numberChar) {
                        if (hashCount_ == 0) return refuse("a number before the option line");
                        return refuseWord(w, q);
                    }
                    if (hashCount_ == 2) {
                        if (col_ > 0 || version_ == 2) return refuseWord(w, q);
                        if (textWord_ == nullptr) {
                            textWord_ = w;
                            textWordEnd_ = q;
                        }
                    }
                    p = q;
                    break;
                }
            }
        }
        // The end of the bytes ends an unfinished option line and data line.
        if (hashCount_ == 1 && !endOptionLine()) return false;
        if (endLine() == LineEnd::Fail) return false;
        if (version_ == 1 && lineOfPoint_ != 0) {
            char what[80];
            std::snprintf(what, sizeof what, "the point of line %d ends after %d of its %d lines",
                          pointLine_, lineOfPoint_, linesPerPoint_);
            reason_ = what;
            return false;
        }
        return true;
    }

    // What a version 2 file must hold besides its data, checked once they end.
    bool finish() {
        if (version_ != 2) return true;
        if (filled_ != 0) {
            char what[80];
            std::snprintf(what, sizeof what, "the frequency of line %d has %d of its %d numbers",
                          pointLine_, filled_, perPoint_);
            reason_ = what;
            return false;
        }
        if (net_.points() != frequencyCount_) {
            char what[80];
            std::snprintf(what, sizeof what, "[Number of Frequencies] %d, %d found",
                          frequencyCount_, net_.points());
            reason_ = what;
            return false;
        }
        if (!endSeen_) {
            reason_ = "[End] missing";
            return false;
        }
        return true;
    }

    const std::string& reason() const { return reason_; }
    int ports() const { return ports_; }
    int version() const { return version_ == 2 ? 2 : 1; }
    ParameterKind kind() const { return kind_; }

    // The reference impedance of each port: [Reference], else the option line's R, else 50.
    void referenceImpedances(std::vector<double>& refs) const {
        refs.clear();
        for (int i = 0; i < ports_; ++i) {
            if (references_ == ports_)
                refs.push_back(referenceValues_[i]);
            else
                refs.push_back(rCount_ == 0 ? 50.0 : rValues_[rCount_ == 1 ? 0 : i]);
        }
    }

  private:
    enum class LineEnd { Next, Stop, Fail };

    // Tells the receiver how far the reading has come, at most once per kProgressStep bytes.
    void report(const unsigned char* p) {
        if (reporting_ && p < end_) receiver_->reached(offset_ + static_cast<size_t>(p - start_));
        nextReport_ = static_cast<size_t>(end_ - p) > kProgressStep ? p + kProgressStep : end_;
    }

    bool refuse(const char* what) {
        char text[96];
        std::snprintf(text, sizeof text, "line %d: %s", line_, what);
        reason_ = text;
        return false;
    }

    bool refuseText(const std::string& what) { return refuse(what.c_str()); }

    // ---- option line ----
    bool optionByte(unsigned char c) {
        if (c == '\n') {
            if (!endOptionLine()) return false;
            ++line_;
            return true;
        }
        if (c == '!') {
            inComment_ = true;
            return endOptionLine();
        }
        if (c == ' ' || c == '\t' || c == '\r') return endOptionWord();
        if (wordLen_ < kMaxToken) {
            word_[wordLen_++] = static_cast<char>(c);
        } else {
            wordLong_ = true;
        }
        return true;
    }

    bool endOptionWord() {
        if (wordLen_ == 0 && !wordLong_) return true;
        const size_t n = static_cast<size_t>(wordLen_);
        const bool longWord = wordLong_;
        wordLen_ = 0;
        wordLong_ = false;
        if (inR_) {
            // The reference impedances: the numbers after "R", one for every port or one for
            // them all; the first word that is no number ends them.
            double r = 0.0;
            if (!longWord && wholeNumber(word_, n, r)) {
                if (!(r > 0.0) || !std::isfinite(r)) return refuse("R needs a positive number");
                if (rCount_ < kTouchstoneMaxPorts) rValues_[rCount_] = r;
                ++rCount_;
                return true;
            }
            if (rCount_ == 0) return refuse("R needs a positive number");
            inR_ = false;
        }
        if (!longWord) {
            if (wordIs(word_, n, "HZ")) {
                freqFactor_ = 1.0;
                return true;
            }
            if (wordIs(word_, n, "KHZ")) {
                freqFactor_ = 1e3;
                return true;
            }
            if (wordIs(word_, n, "MHZ")) {
                freqFactor_ = 1e6;
                return true;
            }
            if (wordIs(word_, n, "GHZ")) {
                freqFactor_ = 1e9;
                return true;
            }
            if (wordIs(word_, n, "S")) {
                kind_ = ParameterKind::S;
                return true;
            }
            if (wordIs(word_, n, "Y")) {
                kind_ = ParameterKind::Y;
                return true;
            }
            if (wordIs(word_, n, "Z")) {
                kind_ = ParameterKind::Z;
                return true;
            }
            if (wordIs(word_, n, "H") || wordIs(word_, n, "G")) {
                char what[48];
                std::snprintf(what, sizeof what, "%c-parameters are not read, only S, Y and Z",
                              word_[0] & ~0x20);
                return refuse(what);
            }
            if (wordIs(word_, n, "DB")) {
                net_.format = PairFormat::DB;
                return true;
            }
            if (wordIs(word_, n, "MA")) {
                net_.format = PairFormat::MA;
                return true;
            }
            if (wordIs(word_, n, "RI")) {
                net_.format = PairFormat::RI;
                return true;
            }
            if (wordIs(word_, n, "R")) {
                inR_ = true;
                return true;
            }
        }
        // A word the format does not define.
        const auto* w = reinterpret_cast<const unsigned char*>(word_);
        reason_ = "unknown word '" + shown(w, w + n) + "' in the option line";
        return false;
    }

    bool endOptionLine() {
        if (!endOptionWord()) return false;
        hashCount_ = 2;
        if (inR_ && rCount_ == 0) return refuse("R needs a positive number");
        inR_ = false;
        if (version_ == 2) {
            // The port count is a keyword's, which may follow; R holds one value for them all.
            if (rCount_ > 1) {
                reason_ = "R takes one value in a version 2 file";
                return false;
            }
            return true;
        }
        version_ = 1;
        if (ports_ > kTouchstoneMaxPorts) {
            reason_ = tooManyPorts(ports_);
            return false;
        }
        if (ports_ < 1) {
            char text[64];
            std::snprintf(text, sizeof text, "%d-port files are not read", ports_);
            reason_ = text;
            return false;
        }
        startVersion1();
        if (rCount_ > 1 && rCount_ != ports_) {
            char text[64];
            std::snprintf(text, sizeof text, "R gives %d values for %d port%s", rCount_, ports_,
                          ports_ == 1 ? "" : "s");
            reason_ = text;
            return false;
        }
        return true;
    }

    // ---- numbers ----

    // Reads the number starting at s, which must be one decimal number up to the next blank,
    // tab, carriage return, line feed, "!" or "#" (left for the caller), into v. Returns where
    // reading goes on, or nullptr when the file is refused.
    const unsigned char* takeNumber(const unsigned char* s, const unsigned char* end, double& v) {
        const char* t = reinterpret_cast<const char*>(s);
        const char* e = reinterpret_cast<const char*>(end);
        if (e - t > kQuickReach) {
            const char* q = quickNumber(t, v);
            if (q != nullptr) return reinterpret_cast<const unsigned char*>(q);
        }
        const char* b = *t == '+' ? t + 1 : t;  // a plus sign, which the conversion lacks
        if (b == t || (b < e && *b != '+' && *b != '-')) {
            const auto r = fast_float::from_chars(b, e, v);
            if (r.ec == std::errc() &&
                (r.ptr == e || endsNumber(static_cast<unsigned char>(*r.ptr)))) {
                if (r.ptr - t > kMaxToken) {
                    refuse("a number of more than 64 characters");
                    return nullptr;
                }
                if (!std::isfinite(v)) {
                    refuse("a number that is not finite");
                    return nullptr;
                }
                return reinterpret_cast<const unsigned char*>(r.ptr);
            }
        }
        const unsigned char* q = s;
        while (q < end && !endsNumber(*q)) ++q;
        refuseWord(s, q);
        return nullptr;
    }

    // Refuses the line for the word w .. q, named (cut to fit the reason's line, a "?" for
    // each byte that is not printable text).
    bool refuseWord(const unsigned char* w, const unsigned char* q) {
        char what[64];
        std::snprintf(what, sizeof what, "'%s' is not a number", shown(w, q).c_str());
        return refuse(what);
    }

    // ---- version 1 data lines ----

    // Reads the data lines from p on that hold nothing but a line's numbers of a point between
    // blanks (the lines of nearly every file) without deciding each byte in turn, and returns
    // where the first other line starts, or nullptr when the file is refused. Each line read
    // so is read as the byte-by-byte reading would read it.
    const unsigned char* plainLines(const unsigned char* p, const unsigned char* end) {
        if (linesPerPoint_ == 1) return plainPointLines(p, end);
        for (;;) {
            const unsigned char* q = p;
            const int count = lineCounts_[lineOfPoint_];
            double* out = vals_ + filled_;
            for (int i = 0; i < count; ++i) {
                while (q < end && kClass.c[*q] == kBlank) ++q;
                if (end - q <= kQuickReach) return p;
                const char* n = quickNumber(reinterpret_cast<const char*>(q), out[i]);
                if (n == nullptr) return p;
                q = reinterpret_cast<const unsigned char*>(n);
            }
            while (q < end && kClass.c[*q] == kBlank) ++q;
            if (q == end || *q != '\n') return p;
            if (!lineOfPointRead(count)) return nullptr;
            ++line_;
            p = q + 1;
            if (p >= nextReport_) report(p);
        }
    }

    // plainLines for points of one line each.
    const unsigned char* plainPointLines(const unsigned char* p, const unsigned char* end) {
        const int count = perPoint_;
        for (;;) {
            const unsigned char* q = p;
            for (int i = 0; i < count; ++i) {
                while (q < end && kClass.c[*q] == kBlank) ++q;
                if (end - q <= kQuickReach) return p;
                const char* n = quickNumber(reinterpret_cast<const char*>(q), vals_[i]);
                if (n == nullptr) return p;
                q = reinterpret_cast<const unsigned char*>(n);
            }
            while (q < end && kClass.c[*q] == kBlank) ++q;
            if (q == end || *q != '\n') return p;
            pointLine_ = line_;
            if (!storePoint()) return nullptr;
            ++line_;
            p = q + 1;
            if (p >= nextReport_) report(p);
        }
    }

    // A line of the point's count numbers has been read.
    bool lineOfPointRead(int count) {
        if (lineOfPoint_ == 0) pointLine_ = line_;
        filled_ += count;
        if (++lineOfPoint_ < linesPerPoint_) return true;
        lineOfPoint_ = 0;
        filled_ = 0;
        return storePoint();
    }

    // Refuses a data line of more numbers than its place in a point holds, counting them all
    // for the reason; p is the first character of the number that is one too many.
    bool refuseCount(const unsigned char* p, const unsigned char* end) {
        int count = lineCounts_[lineOfPoint_];
        bool inToken = false;
        for (; p < end; ++p) {
            const uint8_t cls = kClass.c[*p];
            if (cls == kLineFeed || cls == kBang || cls == kHash) break;
            if (cls == kBlank) {
                inToken = false;
            } else if (cls == kNumberChar && !inToken) {
                inToken = true;
                ++count;
            }
        }
        return refuseNumbers(count);
    }

    bool refuseNumbers(int found) {
        char what[64];
        std::snprintf(what, sizeof what, "%d numbers expected, %d found", lineCounts_[lineOfPoint_],
                      found);
        return refuse(what);
    }

    LineEnd endLine() {
        const int cols = col_;
        col_ = 0;
        textWord_ = nullptr;
        if (cols == 0 || version_ != 1) return LineEnd::Next;  // a line holding no number
        if (cols == lineCounts_[lineOfPoint_])
            return lineOfPointRead(cols) ? LineEnd::Next : LineEnd::Fail;
        if (ports_ == 2 && cols == 5 && net_.points() > 0) {
            // The noise parameters that may follow two-port data start with a frequency not
            // above the last data point's; the data end there.
            const double f = vals_[0] * freqFactor_;
            if (std::isfinite(f) && f <= net_.frequencies.back()) return LineEnd::Stop;
        }
        refuseNumbers(cols);
        return LineEnd::Fail;
    }

    // ---- the points ----

    bool storePoint() {
        if (net_.points() >= kTouchstoneMaxPoints) {
            char text[64];
            std::snprintf(text, sizeof text, "more than %d points", kTouchstoneMaxPoints);
            reason_ = text;
            return false;
        }
        const double f = vals_[0] * freqFactor_;
        if (!std::isfinite(f)) return refuse("frequency out of range");
        if (!net_.frequencies.empty() && f < net_.frequencies.back()) {
            char text[64];
            std::snprintf(text, sizeof text, "frequencies fall at line %d", pointLine_);
            reason_ = text;
            return false;
        }
        net_.frequencies.push_back(f);
        net_.lines.push_back(pointLine_);
        const double* v = vals_ + 1;
        const int n = ports_;
        // The point's matrix row by row.
        ParameterPair* m = point_;
        switch (layout_) {
            case Layout::RowMajor:
                for (int i = 0; i < n * n; ++i) m[i] = {v[2 * i], v[2 * i + 1]};
                break;
            case Layout::TwoPort21:
                // S11 S21 S12 S22
                m[0] = {v[0], v[1]};
                m[1] = {v[4], v[5]};
                m[2] = {v[2], v[3]};
                m[3] = {v[6], v[7]};
                break;
            case Layout::Lower:
            case Layout::Upper:
                for (int r = 0; r < n; ++r) {
                    for (int c = 0; c < n; ++c) {
                        const int i =
                            layout_ == Layout::Lower ? lowerIndex(r, c) : upperIndex(r, c);
                        m[r * n + c] = {v[2 * i], v[2 * i + 1]};
                    }
                }
                break;
        }
        const int k = net_.points() - 1;
        PairFormat format = net_.format;
        if (kind_ != ParameterKind::S) {
            // Each point is converted as it is read, so that no more than one point of the
            // file's own parameters is held; a point that cannot be converted refuses the file
            // once the rest has been read, as any other fault of the file comes first.
            if (k == 0) {
                // Version 1 values are normalised already; version 2 values are ohms and
                // siemens.
                std::vector<double> refs;
                referenceImpedances(refs);
                for (int i = 0; i < n; ++i)
                    roots_[i] = version_ == 2 ? std::sqrt(refs[static_cast<size_t>(i)]) : 1.0;
            }
            if (!pointToS(kind_, format, n, roots_, point_, converted_)) {
                if (singularPoint_ < 0) singularPoint_ = k;
            }
            m = converted_;
            format = PairFormat::RI;
        }
        if (receiver_ != nullptr) {
            if (k == 0) receiver_->begin(n, format, pointsGuess());
            receiver_->point(k, m);
        } else {
            // The storage is reserved for the points the file's size allows.
            net_.pairs.insert(net_.pairs.end(), m, m + n * n);
        }
        return true;
    }

    // The place of S(r + 1, c + 1) among a point's pairs of the half matrices (the mirror of the
    // half not written).
    static int lowerIndex(int r, int c) {
        return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r;
    }
    int upperIndex(int r, int c) const {
        if (r > c) return upperIndex(c, r);
        return r * ports_ - r * (r - 1) / 2 + (c - r);
    }

    // ---- version 2 ----

    // The keyword of the line whose "[" is at w (Unknown when no "]" closes it on the line).
    static Keyword lineKeyword(const unsigned char* w, const unsigned char* end) {
        const unsigned char* q = w + 1;
        while (q < end && *q != ']' && *q != '\n') ++q;
        if (q == end || *q != ']') return Keyword::Unknown;
        return keywordOf(w + 1, q);
    }

    // The next word of the line from p on (moved past it); false at the line's end, a comment
    // or the end of the bytes.
    static bool nextWord(const unsigned char*& p, const unsigned char* end, const unsigned char*& w,
                         const unsigned char*& we) {
        while (p < end && lineBlank(*p)) ++p;
        if (p == end || *p == '\n' || *p == '!') return false;
        w = p;
        while (p < end && !lineBlank(*p) && *p != '\n' && *p != '!') ++p;
        we = p;
        return true;
    }

    // Past the rest of the line from p, its line feed included.
    const unsigned char* nextLine(const unsigned char* p, const unsigned char* end) {
        while (p < end && *p != '\n') ++p;
        if (p < end) {
            ++p;
            ++line_;
        }
        return p;
    }

    // The keyword's values end with its line: any other word there is refused.
    bool lineEnds(const unsigned char* p, const unsigned char* end) {
        const unsigned char* w = nullptr;
        const unsigned char* we = nullptr;
        if (!nextWord(p, end, w, we)) return true;
        return refuseText("'" + shown(w, we, kShownValue) + "' is one word too many");
    }

    // A whole number from lowest to highest as the only value of the keyword's line.
    bool wholeValue(const unsigned char*& p, const unsigned char* end, const char* keyword,
                    int lowest, int highest, int& value) {
        const unsigned char* w = nullptr;
        const unsigned char* we = nullptr;
        double v = 0.0;
        if (!nextWord(p, end, w, we) ||
            !wholeNumber(reinterpret_cast<const char*>(w), static_cast<size_t>(we - w), v) ||
            v != std::floor(v) || v < lowest) {
            reason_ = std::string(keyword) +
                      (lowest > 0 ? " needs a whole number above 0" : " needs a whole number");
            return false;
        }
        if (v > highest) {
            reason_ = std::string(keyword) + " " + shown(w, we, kShownCount) + ": at most " +
                      std::to_string(highest);
            return false;
        }
        value = static_cast<int>(v);
        return lineEnds(p, end);
    }

    // Reads the lines of a version 2 file from its [Version] keyword (at p) to [Network Data]
    // and returns where the data start, or nullptr when the file is refused.
    const unsigned char* readHeader(const unsigned char* p, const unsigned char* end) {
        version_ = 2;
        ports_ = 0;
        for (;;) {
            while (p < end && lineBlank(*p)) ++p;
            if (p == end) {
                reason_ = "[Network Data] missing";
                return nullptr;
            }
            const unsigned char c = *p;
            if (c == '\n' || c == '!') {
                p = nextLine(p, end);
                continue;
            }
            if (c == '#') {
                if (hashCount_ != 0) {
                    refuse("a second option line");
                    return nullptr;
                }
                hashCount_ = 1;
                ++p;
                while (p < end && hashCount_ == 1)
                    if (!optionByte(*p++)) return nullptr;
                if (hashCount_ == 1 && !endOptionLine()) return nullptr;
                if (inComment_) {
                    inComment_ = false;
                    p = nextLine(p, end);
                }
                continue;
            }
            if (c != '[') {
                const unsigned char* w = p;
                const unsigned char* we = p;
                nextWord(p, end, w, we);
                refuseText("'" + shown(w, we, kShownValue) + "' before [Network Data]");
                return nullptr;
            }
            const unsigned char* close = p + 1;
            while (close < end && *close != ']' && *close != '\n') ++close;
            if (close == end || *close != ']') {
                refuseText("'" + shown(p, close, kShownValue) + "' is no keyword");
                return nullptr;
            }
            const Keyword k = keywordOf(p + 1, close);
            const unsigned char* q = close + 1;
            if (k == Keyword::NetworkData) {
                if (!lineEnds(q, end) || !startData()) return nullptr;
                return nextLine(q, end);
            }
            q = headerKeyword(k, p, close, q, end);
            if (q == nullptr) return nullptr;
            p = nextLine(q, end);
        }
    }

    // One keyword of the header, [ at w and ] at close, its values from q on. Returns where the
    // last line it reads goes on, or nullptr when the file is refused.
    const unsigned char* headerKeyword(Keyword k, const unsigned char* w,
                                       const unsigned char* close, const unsigned char* q,
                                       const unsigned char* end) {
        const unsigned char* v = nullptr;
        const unsigned char* ve = nullptr;
        if (k != Keyword::Unknown && k != Keyword::BeginInformation && k != Keyword::Reference) {
            if (seen_[static_cast<int>(k)]) {
                reason_ = "a second " + shown(w, close + 1, kShownKeyword);
                return nullptr;
            }
            seen_[static_cast<int>(k)] = true;
        }
        switch (k) {
            case Keyword::Version:
                if (!nextWord(q, end, v, ve) || !(wordIs(reinterpret_cast<const char*>(v),
                                                         static_cast<size_t>(ve - v), "2.0") ||
                                                  wordIs(reinterpret_cast<const char*>(v),
                                                         static_cast<size_t>(ve - v), "2.1"))) {
                    reason_ = "[Version] " + (v ? shown(v, ve, kShownValue) : std::string()) +
                              " is not read";
                    return nullptr;
                }
                return lineEnds(q, end) ? q : nullptr;
            case Keyword::NumberOfPorts:
                // Any whole count is read, so that a count beyond the most is named as such.
                if (!wholeValue(q, end, "[Number of Ports]", 1, kAnyCount, ports_)) return nullptr;
                if (ports_ > kTouchstoneMaxPorts) {
                    reason_ = tooManyPorts(ports_);
                    return nullptr;
                }
                return q;
            case Keyword::NumberOfFrequencies:
                return wholeValue(q, end, "[Number of Frequencies]", 1, kTouchstoneMaxPoints,
                                  frequencyCount_)
                           ? q
                           : nullptr;
            case Keyword::NumberOfNoiseFrequencies: {
                int noise = 0;
                return wholeValue(q, end, "[Number of Noise Frequencies]", 0, kTouchstoneMaxPoints,
                                  noise)
                           ? q
                           : nullptr;
            }
            case Keyword::TwoPortDataOrder:
                if (nextWord(q, end, v, ve)) {
                    const char* t = reinterpret_cast<const char*>(v);
                    const size_t n = static_cast<size_t>(ve - v);
                    if (wordIs(t, n, "12_21")) twoPortOrder_ = 12;
                    if (wordIs(t, n, "21_12")) twoPortOrder_ = 21;
                }
                if (twoPortOrder_ == 0) {
                    reason_ = "[Two-Port Data Order] is 12_21 or 21_12";
                    return nullptr;
                }
                return lineEnds(q, end) ? q : nullptr;
            case Keyword::MatrixFormat: {
                bool named = false;
                if (nextWord(q, end, v, ve)) {
                    const char* t = reinterpret_cast<const char*>(v);
                    const size_t n = static_cast<size_t>(ve - v);
                    named = true;
                    if (wordIs(t, n, "FULL"))
                        matrix_ = Layout::RowMajor;
                    else if (wordIs(t, n, "LOWER"))
                        matrix_ = Layout::Lower;
                    else if (wordIs(t, n, "UPPER"))
                        matrix_ = Layout::Upper;
                    else
                        named = false;
                }
                if (!named) {
                    reason_ = "[Matrix Format] is Full, Lower or Upper";
                    return nullptr;
                }
                return lineEnds(q, end) ? q : nullptr;
            }
            case Keyword::Reference:
                return readReferences(q, end);
            case Keyword::MixedModeOrder:
                reason_ = "mixed-mode data is not shown";
                return nullptr;
            case Keyword::BeginInformation:
                return skipInformation(q, end);
            case Keyword::EndInformation:
                reason_ = "[End Information] without [Begin Information]";
                return nullptr;
            case Keyword::NoiseData:
            case Keyword::End:
            case Keyword::NetworkData:
                reason_ = shown(w, close + 1, kShownKeyword) + " before [Network Data]";
                return nullptr;
            case Keyword::Unknown:
                break;
        }
        reason_ = "unknown keyword " + shown(w, close + 1, kShownKeyword);
        return nullptr;
    }

    // [Reference]: one value per port, from q on over as many lines as they take. Returns where
    // the last of them ends, or nullptr when the file is refused.
    const unsigned char* readReferences(const unsigned char* q, const unsigned char* end) {
        if (references_ >= 0) {
            reason_ = "a second [Reference]";
            return nullptr;
        }
        if (ports_ == 0) {
            reason_ = "[Reference] before [Number of Ports]";
            return nullptr;
        }
        references_ = 0;
        for (;;) {
            const unsigned char* w = nullptr;
            const unsigned char* we = nullptr;
            while (nextWord(q, end, w, we)) {
                double r = 0.0;
                if (!wholeNumber(reinterpret_cast<const char*>(w), static_cast<size_t>(we - w),
                                 r) ||
                    !(r > 0.0) || !std::isfinite(r)) {
                    reason_ = "[Reference] needs positive numbers, not '" +
                              shown(w, we, kShownValue) + "'";
                    return nullptr;
                }
                if (references_ == ports_) {
                    char what[64];
                    std::snprintf(what, sizeof what, "[Reference] gives more than %d values",
                                  ports_);
                    reason_ = what;
                    return nullptr;
                }
                referenceValues_[references_++] = r;
            }
            if (references_ == ports_) return q;
            // The values go on in the next line that holds any.
            const unsigned char* next = nextLine(q, end);
            while (next < end && lineBlank(*next)) ++next;
            if (next == end || *next == '[' || *next == '#') {
                char what[64];
                std::snprintf(what, sizeof what, "[Reference] needs %d values, %d found", ports_,
                              references_);
                reason_ = what;
                return nullptr;
            }
            q = next;
        }
    }

    // [Begin Information]: the lines up to [End Information] are passed over. Returns where
    // that keyword's line goes on, or nullptr when the file is refused.
    const unsigned char* skipInformation(const unsigned char* q, const unsigned char* end) {
        for (;;) {
            q = nextLine(q, end);
            while (q < end && lineBlank(*q)) ++q;
            if (q == end) {
                reason_ = "[Begin Information] without [End Information]";
                return nullptr;
            }
            if (*q == '[' && lineKeyword(q, end) == Keyword::EndInformation) {
                while (*q != ']') ++q;
                return q + 1;
            }
        }
    }

    // [Network Data]: everything the data need is known.
    bool startData() {
        if (hashCount_ == 0) return refuse("[Network Data] before the option line");
        if (ports_ == 0) {
            reason_ = "[Number of Ports] missing";
            return false;
        }
        if (frequencyCount_ < 0) {
            reason_ = "[Number of Frequencies] missing";
            return false;
        }
        if (ports_ == 2 && twoPortOrder_ == 0) {
            reason_ = "two-port file without [Two-Port Data Order]";
            return false;
        }
        if (references_ >= 0 && references_ != ports_) {
            reason_ = "[Reference] needs a value for each port";
            return false;
        }
        layout_ = matrix_;
        if (layout_ == Layout::RowMajor && ports_ == 2 && twoPortOrder_ == 21)
            layout_ = Layout::TwoPort21;
        const int pairs = layout_ == Layout::Lower || layout_ == Layout::Upper
                              ? ports_ * (ports_ + 1) / 2
                              : ports_ * ports_;
        perPoint_ = 1 + 2 * pairs;
        const size_t n = static_cast<size_t>(ports_);
        const size_t points = static_cast<size_t>(frequencyCount_) < pointsGuess_
                                  ? static_cast<size_t>(frequencyCount_)
                                  : pointsGuess_;
        net_.frequencies.reserve(points);
        net_.lines.reserve(points);
        if (receiver_ == nullptr) net_.pairs.reserve(points * n * n);
        return true;
    }

    // One number of the data of a version 2 file.
    bool addValue(double v) {
        if (filled_ == 0) pointLine_ = line_;
        vals_[filled_++] = v;
        if (filled_ < perPoint_) return true;
        filled_ = 0;
        return storePoint();
    }

    // Reads the data of a version 2 file from p on while they are nothing but numbers between
    // blanks and line feeds, without deciding each byte in turn; returns where anything else
    // starts (or the bytes near their end), or nullptr when the file is refused.
    const unsigned char* plainValues(const unsigned char* p, const unsigned char* end) {
        for (;;) {
            while (p < end && kClass.c[*p] == kBlank) ++p;
            if (p < end && *p == '\n') {
                col_ = 0;
                ++line_;
                ++p;
                if (p >= nextReport_) report(p);
                continue;
            }
            if (end - p <= kQuickReach || kClass.c[*p] != kNumberChar) return p;
            double v = 0.0;
            const char* n = quickNumber(reinterpret_cast<const char*>(p), v);
            if (n == nullptr) return p;
            p = reinterpret_cast<const unsigned char*>(n);
            ++col_;
            if (!addValue(v)) return nullptr;
        }
    }

    // A keyword at the start of a line after [Network Data]: the data end at [Noise Data],
    // whose lines up to [End] are passed over, or at [End].
    LineEnd dataKeyword(const unsigned char* w, const unsigned char* end) {
        const Keyword k = lineKeyword(w, end);
        if (k == Keyword::End) {
            endSeen_ = true;
            return LineEnd::Stop;
        }
        if (k == Keyword::NoiseData) {
            const unsigned char* q = w;
            for (;;) {
                q = nextLine(q, end);
                while (q < end && lineBlank(*q)) ++q;
                if (q == end) return LineEnd::Stop;  // [End] missing, which finish() says
                if (*q == '[' && lineKeyword(q, end) == Keyword::End) {
                    endSeen_ = true;
                    return LineEnd::Stop;
                }
            }
        }
        const unsigned char* close = w + 1;
        while (close < end && *close != ']' && *close != '\n') ++close;
        if (close < end && *close == ']') ++close;
        reason_ = shown(w, close, kShownKeyword) + " after [Network Data]";
        return LineEnd::Fail;
    }

    const size_t pointsGuess_;
    int ports_;
    Network& net_;
    PointReceiver* receiver_;
    std::string reason_;

    // Progress.
    const unsigned char* start_ = nullptr;
    const unsigned char* end_ = nullptr;
    const unsigned char* nextReport_ = nullptr;
    size_t offset_ = 0;
    bool reporting_ = false;

    // The point being stored, and for a Y- or Z-file its S-parameters.
    ParameterPair point_[kTouchstoneMaxPorts * kTouchstoneMaxPorts] = {};
    ParameterPair converted_[kTouchstoneMaxPorts * kTouchstoneMaxPorts] = {};
    double roots_[kTouchstoneMaxPorts] = {};
    int singularPoint_ = -1;

    bool inComment_ = false;
    int hashCount_ = 0;  // 0 before the option line, 1 inside it, 2 after it
    int line_ = 1;
    int version_ = 0;  // 0 until the option line or [Version] decides it

    // Option line.
    char word_[kMaxToken] = {};
    int wordLen_ = 0;
    bool wordLong_ = false;
    bool inR_ = false;
    int rCount_ = 0;
    double rValues_[kTouchstoneMaxPorts] = {};
    double freqFactor_ = 1e9;  // what a file declares nothing about: GHz, S, MA, R 50
    ParameterKind kind_ = ParameterKind::S;

    // Version 2 keywords.
    bool seen_[static_cast<int>(Keyword::Unknown) + 1] = {};
    int frequencyCount_ = -1;
    int twoPortOrder_ = 0;  // 12 or 21 once given
    Layout matrix_ = Layout::RowMajor;
    int references_ = -1;  // the [Reference] values read, -1 without the keyword
    double referenceValues_[kTouchstoneMaxPorts] = {};
    bool endSeen_ = false;

    // The layout of a point.
    Layout layout_ = Layout::RowMajor;
    int perPoint_ = 0;  // numbers of a point, its frequency included
    // Version 1: the numbers of each line; a row wraps after four pairs.
    int lineCounts_[kTouchstoneMaxPorts * ((kTouchstoneMaxPorts + 3) / 4)] = {};
    int linesPerPoint_ = 1;
    int lineOfPoint_ = 0;  // version 1: the point's lines read
    int filled_ = 0;       // numbers of the point read from its earlier lines
    int pointLine_ = 1;    // the line the point starts on

    // Current data line.
    int col_ = 0;
    const unsigned char* textWord_ = nullptr;  // the line's first word of text, if any
    const unsigned char* textWordEnd_ = nullptr;
    double vals_[1 + 2 * kTouchstoneMaxPorts * kTouchstoneMaxPorts] = {};
};

// When the bytes are UTF-16 - a byte order mark, or a first character of ASCII in two bytes -
// the text they hold, one byte per code unit ("?" for each beyond ASCII). Leaves text empty for
// bytes that are not UTF-16; false for UTF-16 cut in the middle of a code unit.
// The receiver is told of the bytes passed, and start is where the text starts in them.
bool decodeUtf16(const char* data, size_t size, std::string& text, PointReceiver* receiver,
                 size_t& start) {
    if (size < 2) return true;
    const auto* u = reinterpret_cast<const unsigned char*>(data);
    const bool markLittle = u[0] == 0xFF && u[1] == 0xFE;
    const bool markBig = u[0] == 0xFE && u[1] == 0xFF;
    const bool little = markLittle || (size >= 4 && u[0] != 0 && u[0] < 0x80 && u[1] == 0 &&
                                       u[2] != 0 && u[3] == 0);
    const bool big =
        markBig || (size >= 4 && u[0] == 0 && u[1] != 0 && u[1] < 0x80 && u[2] == 0 && u[3] != 0);
    if (!little && !big) return true;
    start = markLittle || markBig ? 2 : 0;
    if ((size - start) % 2 != 0) return false;
    text.resize((size - start) / 2);
    char* out = &text[0];
    for (size_t i = start; i < size; i += 2) {
        const unsigned unit = little ? u[i] | u[i + 1] << 8 : u[i] << 8 | u[i + 1];
        *out++ = unit < 0x80 ? static_cast<char>(unit) : '?';
        if (receiver != nullptr && (i - start) % kProgressStep == 0 && i > start)
            receiver->reached(i);
    }
    return true;
}

// A square matrix of complex numbers, row by row.
using Matrix = std::complex<double>[kTouchstoneMaxPorts][kTouchstoneMaxPorts];

// Replaces m (n x n) by its inverse; false when it has none (a pivot vanishes against the
// size of its entries).
bool invert(Matrix& m, int n) {
    double scale = 0.0;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) scale = std::max(scale, std::abs(m[r][c]));
    static thread_local Matrix inv;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) inv[r][c] = r == c ? 1.0 : 0.0;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r)
            if (std::abs(m[r][col]) > std::abs(m[pivot][col])) pivot = r;
        const double size = std::abs(m[pivot][col]);
        if (!(size > 1e-13 * scale)) return false;
        if (pivot != col) {
            for (int c = 0; c < n; ++c) {
                std::swap(m[pivot][c], m[col][c]);
                std::swap(inv[pivot][c], inv[col][c]);
            }
        }
        const std::complex<double> d = 1.0 / m[col][col];
        for (int c = 0; c < n; ++c) {
            m[col][c] *= d;
            inv[col][c] *= d;
        }
        for (int r = 0; r < n; ++r) {
            if (r == col) continue;
            const std::complex<double> f = m[r][col];
            if (f == 0.0) continue;
            for (int c = 0; c < n; ++c) {
                m[r][c] -= f * m[col][c];
                inv[r][c] -= f * inv[col][c];
            }
        }
    }
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) m[r][c] = inv[r][c];
    return true;
}

bool pointToS(ParameterKind kind, PairFormat format, int n, const double* root,
              const ParameterPair* in, ParameterPair* out) {
    const bool z = kind == ParameterKind::Z;
    static thread_local Matrix m;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const std::complex<double> v = complexOf(format, in[r * n + c]);
            const double s = root[r] * root[c];
            m[r][c] = (z ? v / s : v * s) + (r == c ? 1.0 : 0.0);
        }
    }
    if (!invert(m, n)) return false;
    // Z: S = I - 2 (Zn + I)^-1; Y: S = 2 (I + Yn)^-1 - I.
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const std::complex<double> e = r == c ? 1.0 : 0.0;
            const std::complex<double> s = z ? e - 2.0 * m[r][c] : 2.0 * m[r][c] - e;
            out[r * n + c] = {s.real(), s.imag()};
        }
    }
    return true;
}

std::complex<double> complexOf(PairFormat format, const ParameterPair& p) {
    switch (format) {
        case PairFormat::DB:
            return std::polar(std::pow(10.0, p.a / 20.0), p.b * kPi / 180.0);
        case PairFormat::MA:
            return std::polar(1.0, p.b * kPi / 180.0) * p.a;
        case PairFormat::RI:
            break;
    }
    return {p.a, p.b};
}

}  // namespace

std::complex<double> Network::complexParameter(int point, int row, int col) const {
    return complexOf(format, pair(point, row, col));
}

bool readTouchstone(const char* data, size_t size, int portCount, Network& net, std::string& reason,
                    PointReceiver* receiver) {
    net.portCount = 0;
    net.version = 1;
    net.kind = ParameterKind::S;
    net.format = PairFormat::MA;
    net.frequencies.clear();
    net.pairs.clear();
    net.referenceImpedances.clear();
    net.lines.clear();
    reason.clear();
    if (size == 0) {
        reason = "the file is empty";
        return false;
    }

    // A file of UTF-16 code units, as some tools write them, read as the text it holds.
    // The decoding passes every byte of the file, and the reading of the text it makes
    // reports no further progress.
    std::string text;
    size_t start = 0;
    if (!decodeUtf16(data, size, text, receiver, start)) {
        reason = "not a text file (UTF-16?)";
        return false;
    }
    const bool decoded = !text.empty();
    if (decoded) {
        data = text.data();
        size = text.size();
    }
    // A UTF-8 byte order mark, which stands before a first keyword as it may before "#".
    size_t offset = 0;
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        data += 3;
        size -= 3;
        offset = 3;
    }

    // A data line of n pairs holds at least 4 n + 2 bytes.
    const bool ports = portCount >= 1 && portCount <= kTouchstoneMaxPorts;
    const size_t perPoint = ports ? static_cast<size_t>(portCount * portCount) : 1;
    const size_t guess = size / (4 * perPoint + 2) + 1;
    const size_t points = guess < kTouchstoneMaxPoints ? guess : kTouchstoneMaxPoints;
    if (ports) {
        net.frequencies.reserve(points);
        net.lines.reserve(points);
        if (receiver == nullptr) net.pairs.reserve(points * perPoint);
    }

    // The reader's point buffers grow with the square of the most ports: on the heap, not the
    // caller's stack.
    const auto held = std::make_unique<Reader>(portCount, size / 6 + 1, net, receiver);
    Reader& reader = *held;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    reader.readFrom(p, p + size, offset, !decoded);
    if (!reader.run(p, p + size) || !reader.finish()) {
        reason = reader.reason();
        return false;
    }
    net.portCount = reader.ports();
    net.version = reader.version();
    net.kind = reader.kind();
    reader.referenceImpedances(net.referenceImpedances);
    if (net.kind == ParameterKind::S) return true;
    const int singular = reader.singularPoint();
    if (singular >= 0) {
        reason = std::string(net.kind == ParameterKind::Z ? "Z + Zref" : "Y + Yref") +
                 " singular at " + frequencyText(net.frequencies[static_cast<size_t>(singular)]);
        return false;
    }
    net.format = PairFormat::RI;
    return true;
}

int touchstonePortCount(const std::string& name) {
    const int ports = touchstoneNamedPorts(name);
    return ports <= kTouchstoneMaxPorts ? ports : 0;
}

int touchstoneNamedPorts(const std::string& name) {
    // ".s", one to three digits, "p"
    const size_t n = name.size();
    if (n < 4) return 0;
    if ((name[n - 1] | 0x20) != 'p') return 0;
    size_t i = n - 1;
    int ports = 0;
    int digits = 0;
    int scale = 1;
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9' && digits < 3) {
        ports += (name[i - 1] - '0') * scale;
        scale *= 10;
        ++digits;
        --i;
    }
    if (digits == 0 || i < 2) return 0;
    if ((name[i - 1] | 0x20) != 's' || name[i - 2] != '.') return 0;
    if (name[i] == '0') return 0;  // no leading zero
    return ports;
}

namespace {

// True when the text starts with the keyword, ignoring letter case.
bool startsWithKeyword(const char* p, const char* end, const char* keyword) {
    for (; *keyword; ++keyword, ++p)
        if (p == end || (*p | 0x20) != (*keyword | 0x20)) return false;
    return true;
}

}  // namespace

int touchstoneHeaderPorts(const char* data, size_t size) {
    const char* const end = data + size;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    for (const char* line = data; line < end;) {
        const char* eol = static_cast<const char*>(std::memchr(line, '\n', end - line));
        if (!eol) return 0;  // the head may end inside this line
        const char* p = line;
        line = eol + 1;
        while (p < eol && blank(*p)) ++p;
        if (startsWithKeyword(p, eol, "[Network Data]")) return 0;
        static const char kPorts[] = "[Number of Ports]";
        if (!startsWithKeyword(p, eol, kPorts)) continue;
        p += sizeof kPorts - 1;
        while (p < eol && blank(*p)) ++p;
        int n = 0;
        const char* digits = p;
        while (p < eol && *p >= '0' && *p <= '9' && p - digits < 3) n = n * 10 + (*p++ - '0');
        while (p < eol && blank(*p)) ++p;
        const bool ends = p == eol || *p == '!';
        return p > digits && ends && n >= 1 && n <= kTouchstoneMaxPorts ? n : 0;
    }
    return 0;
}
