// The Touchstone reader (the grammar is described in touchstone.h).
//
// The bytes are walked once by one state machine; every byte passes the same decisions in the
// same order as if it were read one at a time:
//   - inside a comment ("!" to the line feed) only the line feed matters;
//   - inside the option line ("#" to the line feed or a "!") the words are collected and
//     interpreted (unit, parameter, format, reference impedance);
//   - otherwise "!" ends the data line and starts a comment, "#" starts the option line (a
//     second one is refused), a blank, a tab or a carriage return separates words, a number
//     character starts a number, a line feed ends the data line, and any other byte starts a
//     word of text.
// A number is converted in one pass over its bytes where it lies. The lines that hold nothing
// but a point's numbers between blanks - nearly every line of a file - are read by a shorter
// path that takes them number by number and leaves every other line to the state machine;
// both read each line the same.
#include "formats/touchstone.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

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
std::string shown(const unsigned char* w, const unsigned char* end) {
    constexpr size_t kShown = 24;
    std::string word(reinterpret_cast<const char*>(w), static_cast<size_t>(end - w));
    if (word.size() > kShown) word = word.substr(0, kShown - 3) + "...";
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

class Reader {
  public:
    Reader(int ports, Network& net) : ports_(ports), expected_(1 + 2 * ports * ports), net_(net) {}

    bool run(const unsigned char* p, const unsigned char* end) {
        while (p < end) {
            const unsigned char c = *p++;
            if (inComment_) {
                if (c == '\n') {
                    inComment_ = false;
                    ++line_;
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
                    if (++col_ > expected_) return refuseCount(p - 1, end);
                    p = takeNumber(p - 1, end);
                    if (p == nullptr) return false;
                    break;
                }
                case kBlank:
                    break;
                case kLineFeed: {
                    const LineEnd e = endLine();
                    if (e == LineEnd::Fail) return false;
                    if (e == LineEnd::Stop) return true;
                    ++line_;
                    if (hashCount_ == 2) {
                        p = plainLines(p, end);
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
                    // A word that does not start like a number: text on a line without
                    // numbers (a title, "DATA", a byte order mark), refused on a line of them.
                    const unsigned char* w = p - 1;
                    const unsigned char* q = w;
                    bool numberChar = false;
                    for (; q < end && !endsNumber(*q); ++q)
                        if (kClass.c[*q] == kNumberChar) numberChar = true;
                    if (numberChar) {
                        if (hashCount_ == 0) return refuse("a number before the option line");
                        return refuseWord(w, q);
                    }
                    if (hashCount_ == 2) {
                        if (col_ > 0) return refuseWord(w, q);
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
        return endLine() != LineEnd::Fail;
    }

    const std::string& reason() const { return reason_; }
    // The reference impedance of each port: 50 ohms when the option line gives none.
    void referenceImpedances(std::vector<double>& refs) const {
        refs.clear();
        for (int i = 0; i < ports_; ++i)
            refs.push_back(rCount_ == 0 ? 50.0 : rValues_[rCount_ == 1 ? 0 : i]);
    }

  private:
    enum class LineEnd { Next, Stop, Fail };

    bool refuse(const char* what) {
        char text[96];
        std::snprintf(text, sizeof text, "line %d: %s", line_, what);
        reason_ = text;
        return false;
    }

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
            if (wordIs(word_, n, "S")) return true;
            if (wordIs(word_, n, "Y") || wordIs(word_, n, "Z") || wordIs(word_, n, "H") ||
                wordIs(word_, n, "G")) {
                char what[48];
                std::snprintf(what, sizeof what, "%c-parameters are not read, only S",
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
        if (rCount_ > 1 && rCount_ != ports_) {
            char text[64];
            std::snprintf(text, sizeof text, "R gives %d values for %d port%s", rCount_, ports_,
                          ports_ == 1 ? "" : "s");
            reason_ = text;
            return false;
        }
        return true;
    }

    // ---- data lines ----

    // Reads the number starting at s, which must be one decimal number up to the next blank,
    // tab, carriage return, line feed, "!" or "#" (left for the caller). Returns where reading
    // goes on, or nullptr when the file is refused.
    const unsigned char* takeNumber(const unsigned char* s, const unsigned char* end) {
        const char* t = reinterpret_cast<const char*>(s);
        const char* e = reinterpret_cast<const char*>(end);
        if (e - t > kQuickReach) {
            double v = 0.0;
            const char* q = quickNumber(t, v);
            if (q != nullptr) {
                vals_[col_ - 1] = v;
                return reinterpret_cast<const unsigned char*>(q);
            }
        }
        const char* b = *t == '+' ? t + 1 : t;  // a plus sign, which the conversion lacks
        if (b == t || (b < e && *b != '+' && *b != '-')) {
            double v = 0.0;
            const auto r = fast_float::from_chars(b, e, v);
            if (r.ec == std::errc() &&
                (r.ptr == e || endsNumber(static_cast<unsigned char>(*r.ptr)))) {
                if (r.ptr - t > kMaxToken) {
                    refuse("a number of more than 64 characters");
                    return nullptr;
                }
                return keep(v) ? reinterpret_cast<const unsigned char*>(r.ptr) : nullptr;
            }
        }
        const unsigned char* q = s;
        while (q < end && !endsNumber(*q)) ++q;
        refuseWord(s, q);
        return nullptr;
    }

    // Reads the data lines from p on that hold nothing but a point's numbers between blanks
    // (the lines of nearly every file) without deciding each byte in turn, and returns where
    // the first other line starts, or nullptr when the file is refused. Each line read so is
    // read as the byte-by-byte reading would read it.
    const unsigned char* plainLines(const unsigned char* p, const unsigned char* end) {
        for (;;) {
            const unsigned char* q = p;
            for (int i = 0; i < expected_; ++i) {
                while (q < end && kClass.c[*q] == kBlank) ++q;
                if (end - q <= kQuickReach) return p;
                const char* n = quickNumber(reinterpret_cast<const char*>(q), vals_[i]);
                if (n == nullptr) return p;
                q = reinterpret_cast<const unsigned char*>(n);
            }
            while (q < end && kClass.c[*q] == kBlank) ++q;
            if (q == end || *q != '\n') return p;
            if (!storePoint()) return nullptr;
            ++line_;
            p = q + 1;
        }
    }

    // Refuses the line for the word w .. q, named (cut to fit the reason's line, a "?" for
    // each byte that is not printable text).
    bool refuseWord(const unsigned char* w, const unsigned char* q) {
        char what[64];
        std::snprintf(what, sizeof what, "'%s' is not a number", shown(w, q).c_str());
        return refuse(what);
    }

    bool keep(double v) {
        if (!std::isfinite(v)) return refuse("a number that is not finite");
        vals_[col_ - 1] = v;
        return true;
    }

    // Refuses a data line of more numbers than a point has, counting them all for the reason;
    // p is the first character of the number that is one too many.
    bool refuseCount(const unsigned char* p, const unsigned char* end) {
        int count = expected_;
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
        std::snprintf(what, sizeof what, "%d numbers expected, %d found", expected_, found);
        return refuse(what);
    }

    LineEnd endLine() {
        const int cols = col_;
        col_ = 0;
        textWord_ = nullptr;
        if (cols == 0) return LineEnd::Next;  // a line holding no number
        if (cols == expected_) return storePoint() ? LineEnd::Next : LineEnd::Fail;
        if (ports_ == 2 && cols == 5 && net_.points() > 0) {
            // The noise parameters that may follow two-port data start with a frequency not
            // above the last data point's; the data end there.
            const double f = vals_[0] * freqFactor_;
            if (std::isfinite(f) && f <= net_.frequencies.back()) return LineEnd::Stop;
        }
        refuseNumbers(cols);
        return LineEnd::Fail;
    }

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
            std::snprintf(text, sizeof text, "frequencies fall at line %d", line_);
            reason_ = text;
            return false;
        }
        net_.frequencies.push_back(f);
        net_.lines.push_back(line_);
        if (ports_ == 1) {
            net_.pairs.push_back({vals_[1], vals_[2]});
        } else {
            // The file writes S11 S21 S12 S22; the record holds the matrix row by row.
            net_.pairs.push_back({vals_[1], vals_[2]});
            net_.pairs.push_back({vals_[5], vals_[6]});
            net_.pairs.push_back({vals_[3], vals_[4]});
            net_.pairs.push_back({vals_[7], vals_[8]});
        }
        return true;
    }

    const int ports_;
    const int expected_;
    Network& net_;
    std::string reason_;

    bool inComment_ = false;
    int hashCount_ = 0;  // 0 before the option line, 1 inside it, 2 after it
    int line_ = 1;

    // Option line.
    char word_[kMaxToken] = {};
    int wordLen_ = 0;
    bool wordLong_ = false;
    bool inR_ = false;
    int rCount_ = 0;
    double rValues_[kTouchstoneMaxPorts] = {};
    double freqFactor_ = 1e9;  // what a file declares nothing about: GHz, S, MA, R 50

    // Current data line.
    int col_ = 0;
    const unsigned char* textWord_ = nullptr;  // the line's first word of text, if any
    const unsigned char* textWordEnd_ = nullptr;
    double vals_[9] = {};
};

// When the bytes are UTF-16 - a byte order mark, or a first character of ASCII in two bytes -
// the text they hold, one byte per code unit ("?" for each beyond ASCII). Leaves text empty for
// bytes that are not UTF-16; false for UTF-16 cut in the middle of a code unit.
bool decodeUtf16(const char* data, size_t size, std::string& text) {
    if (size < 2) return true;
    const auto* u = reinterpret_cast<const unsigned char*>(data);
    const bool markLittle = u[0] == 0xFF && u[1] == 0xFE;
    const bool markBig = u[0] == 0xFE && u[1] == 0xFF;
    const bool little = markLittle || (size >= 4 && u[0] != 0 && u[0] < 0x80 && u[1] == 0 &&
                                       u[2] != 0 && u[3] == 0);
    const bool big =
        markBig || (size >= 4 && u[0] == 0 && u[1] != 0 && u[1] < 0x80 && u[2] == 0 && u[3] != 0);
    if (!little && !big) return true;
    const size_t start = markLittle || markBig ? 2 : 0;
    if ((size - start) % 2 != 0) return false;
    text.reserve((size - start) / 2);
    for (size_t i = start; i < size; i += 2) {
        const unsigned unit = little ? u[i] | u[i + 1] << 8 : u[i] << 8 | u[i + 1];
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return true;
}

}  // namespace

std::complex<double> Network::complexParameter(int point, int row, int col) const {
    const ParameterPair& p = pair(point, row, col);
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

bool readTouchstone(const char* data, size_t size, int portCount, Network& net,
                    std::string& reason) {
    net.portCount = 0;
    net.format = PairFormat::MA;
    net.frequencies.clear();
    net.pairs.clear();
    net.referenceImpedances.clear();
    net.lines.clear();
    reason.clear();
    if (portCount < 1 || portCount > 2) {
        char text[64];
        std::snprintf(text, sizeof text, "%d-port files are not read", portCount);
        reason = text;
        return false;
    }
    if (size == 0) {
        reason = "the file is empty";
        return false;
    }
    net.portCount = portCount;
    // A data line of n pairs holds at least 4 n + 2 bytes.
    const size_t perPoint = static_cast<size_t>(portCount * portCount);
    const size_t guess = size / (4 * perPoint + 2) + 1;
    const size_t points = guess < kTouchstoneMaxPoints ? guess : kTouchstoneMaxPoints;
    net.frequencies.reserve(points);
    net.lines.reserve(points);
    net.pairs.reserve(points * perPoint);

    // A file of UTF-16 code units, as some tools write them, read as the text it holds.
    std::string text;
    if (!decodeUtf16(data, size, text)) {
        reason = "not a text file (UTF-16?)";
        return false;
    }
    if (!text.empty()) {
        data = text.data();
        size = text.size();
    }

    Reader reader(portCount, net);
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    if (!reader.run(p, p + size)) {
        reason = reader.reason();
        return false;
    }
    reader.referenceImpedances(net.referenceImpedances);
    return true;
}

int touchstonePortCount(const std::string& name) {
    // ".s", one or two digits, "p"
    const size_t n = name.size();
    if (n < 4) return 0;
    if ((name[n - 1] | 0x20) != 'p') return 0;
    size_t i = n - 1;
    int ports = 0;
    int digits = 0;
    int scale = 1;
    while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9' && digits < 2) {
        ports += (name[i - 1] - '0') * scale;
        scale *= 10;
        ++digits;
        --i;
    }
    if (digits == 0 || i < 2) return 0;
    if ((name[i - 1] | 0x20) != 's' || name[i - 2] != '.') return 0;
    if (name[i] == '0') return 0;  // no leading zero
    return ports >= 1 && ports <= kTouchstoneMaxPorts ? ports : 0;
}
