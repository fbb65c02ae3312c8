// The Touchstone reader: one-port and two-port S-parameter files (Touchstone 1) into SweepData.
//
// The file is read in one block and then walked byte by byte by one state machine; every byte
// passes the same decisions in the same order as if it were read one at a time:
//   - inside a comment ("!" to the line feed) only the line feed matters;
//   - inside the option line ("#" to the line feed or a "!") the words are collected and
//     interpreted (unit, parameter, format, reference impedance);
//   - otherwise "!" ends the data line and starts a comment, "#" starts the option line (a
//     second one is refused), a blank or a tab ends a number, a number character (digits,
//     "+", "-", ".", ",", "E", "e") starts or continues one, a line feed ends the data line,
//     and every other byte (carriage return, other letters) is ignored.
// Every value is converted as it is read into hertz, dB and degrees, so the stores mean the
// same whatever the file's option line declares.
#include "formats/touchstone.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "platform/files.h"

namespace {

constexpr double kPi = 3.1415926;
constexpr int kMaxToken = 64;  // a longer number token makes the file not compatible
constexpr uint64_t kMaxFileBytes = 256ull * 1024 * 1024;
constexpr double kZeroMagnitudeDb = -400.0;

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
        c[static_cast<unsigned char>('\n')] = kLineFeed;
        c[static_cast<unsigned char>('!')] = kBang;
        c[static_cast<unsigned char>('#')] = kHash;
    }
};
constexpr ClassTable kClass;

// 0, 1 or 2 for a mask with no bit, one bit or more bits set: the exponent letters are
// counted only that far (without the processor's population count, which is not assumed).
inline unsigned oneOrMore(unsigned mask) {
    if (mask == 0) return 0;
    return (mask & (mask - 1)) == 0 ? 1 : 2;
}

// The first byte at or after p that is not a number character, counting the "E" and "e"
// passed over (two standing for two or more). Sixteen bytes at a time where the buffer allows it.
const unsigned char* scanNumberChars(const unsigned char* p, const unsigned char* end,
                                     unsigned& exponents) {
#if defined(__SSE2__)
    // A number character is '+' .. '9' except '/', or 'E' / 'e'. The range test is unsigned:
    // v - '+' <= 14, done with the signed compare on values offset by 128.
    const __m128i plus = _mm_set1_epi8('+');
    const __m128i offset = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i rangeTop = _mm_set1_epi8(static_cast<char>(14 + 1 - 128));
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i lowerE = _mm_set1_epi8('e');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i shifted = _mm_xor_si128(_mm_sub_epi8(v, plus), offset);
        const __m128i inRange = _mm_cmpgt_epi8(rangeTop, shifted);
        const __m128i notSlash = _mm_andnot_si128(_mm_cmpeq_epi8(v, slash), inRange);
        const __m128i isE = _mm_cmpeq_epi8(_mm_or_si128(v, caseBit), lowerE);
        const unsigned numberMask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(notSlash, isE)));
        const unsigned eMask = static_cast<unsigned>(_mm_movemask_epi8(isE));
        if (numberMask != 0xFFFFu) {
            const unsigned n = static_cast<unsigned>(__builtin_ctz(~numberMask));
            exponents += oneOrMore(eMask & ((1u << n) - 1u));
            return p + n;
        }
        exponents += oneOrMore(eMask);
        p += 16;
    }
#endif
    while (p < end && kClass.c[*p] == kNumberChar) {
        if (*p == 'e' || *p == 'E') ++exponents;
        ++p;
    }
    return p;
}

enum class Format { DB, MA, RI };

// The longest leading part of the token that forms a decimal number (optional sign, digits
// with an optional point, optional exponent), independent of the locale; no such part gives 0.
double convertToken(const char* s, size_t n) {
    const char* p = s;
    const char* end = s + n;
    if (p < end && *p == '+') {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) return 0.0;
    }
    double v = 0.0;
    auto r = fast_float::from_chars(p, end, v);
    if (r.ec != std::errc()) return 0.0;
    return v;
}

// True when the token, holding the given count of "E" and "e", surely converts to a finite
// number, found without converting it. A token has at most 64 characters, so only an
// exponent of three or more significant digits can leave the range of a double; a token
// whose one "E" is followed by a sign and one or two digits up to its end is finite.
// Whatever this cannot tell at a glance is left to the full conversion.
bool surelyFinite(const char* s, size_t n, unsigned exponents) {
    if (exponents == 0) return true;
    if (exponents > 1) return false;
    size_t i = n;
    int digits = 0;
    while (i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') {
        --i;
        ++digits;
    }
    size_t j = i;
    while (j < n && s[j] == '0') {  // leading zeros of the exponent
        ++j;
        --digits;
    }
    if (i > 0 && (s[i - 1] == '+' || s[i - 1] == '-')) {
        if (s[i - 1] == '-') digits = 0;  // a negative exponent can only underflow to zero
        --i;
    }
    return i > 0 && (s[i - 1] == 'e' || s[i - 1] == 'E') && digits < 3;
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

// A magnitude in dB from a linear magnitude; an exact zero gives -400 dB.
double magnitudeToDb(double m) {
    if (m == 0.0) return kZeroMagnitudeDb;
    return 20.0 * std::log10(m);
}

class Reader {
  public:
    Reader(bool twoPort, ProgramKind kind, SweepData& sd)
        : twoPort_(twoPort), kind_(kind), expected_(twoPort ? 9 : 3), sd_(sd) {}

    enum class Outcome { Ok, NotCompatible };

    Outcome run(const unsigned char* p, const unsigned char* end) {
        while (p < end) {
            const unsigned char c = *p++;
            if (inComment_) {
                if (c == '\n') inComment_ = false;
                continue;
            }
            if (hashCount_ == 1) {
                if (!optionByte(c)) return Outcome::NotCompatible;
                continue;
            }
            switch (kClass.c[c]) {
                case kNumberChar: {
                    if (hashCount_ == 0) return Outcome::NotCompatible;  // data before "#"
                    if (++col_ > expected_) return Outcome::NotCompatible;
                    p = takeNumber(p - 1, end);
                    if (p == nullptr) return Outcome::NotCompatible;
                    break;
                }
                case kBlank:
                    break;
                case kLineFeed: {
                    LineEnd e = endLine();
                    if (e == LineEnd::Fail) return Outcome::NotCompatible;
                    if (e == LineEnd::Stop) return Outcome::Ok;
                    break;
                }
                case kBang: {
                    // A comment after the numbers ends the data line as a line feed would.
                    LineEnd e = endLine();
                    if (e == LineEnd::Fail) return Outcome::NotCompatible;
                    if (e == LineEnd::Stop) return Outcome::Ok;
                    inComment_ = true;
                    break;
                }
                case kHash:
                    if (hashCount_ != 0) return Outcome::NotCompatible;  // a second option line
                    hashCount_ = 1;
                    break;
                default:
                    break;
            }
        }
        // The end of the file ends an unfinished option line and data line.
        if (hashCount_ == 1 && !endOptionLine()) return Outcome::NotCompatible;
        if (endLine() == LineEnd::Fail) return Outcome::NotCompatible;
        return Outcome::Ok;
    }

    int pointsRead() const { return n_; }
    double refImpedance() const { return r0_; }

  private:
    enum class LineEnd { Next, Stop, Fail };

    // ---- option line ----
    bool optionByte(unsigned char c) {
        if (c == '\n') return endOptionLine();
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
        if (expectR_) {
            expectR_ = false;
            if (longWord) return false;
            const double r = convertToken(word_, n);
            if (!(r > 0.0) || !std::isfinite(r)) return false;
            r0_ = r;
            return true;
        }
        if (longWord) return true;  // not a keyword: ignored
        if (wordIs(word_, n, "HZ")) {
            freqFactor_ = 1.0;
        } else if (wordIs(word_, n, "KHZ")) {
            freqFactor_ = 1e3;
        } else if (wordIs(word_, n, "MHZ")) {
            freqFactor_ = 1e6;
        } else if (wordIs(word_, n, "GHZ")) {
            freqFactor_ = 1e9;
        } else if (wordIs(word_, n, "Y") || wordIs(word_, n, "Z") || wordIs(word_, n, "H") ||
                   wordIs(word_, n, "G")) {
            return false;  // only scattering parameters are shown
        } else if (wordIs(word_, n, "DB")) {
            format_ = Format::DB;
        } else if (wordIs(word_, n, "MA")) {
            format_ = Format::MA;
        } else if (wordIs(word_, n, "RI")) {
            format_ = Format::RI;
        } else if (wordIs(word_, n, "R")) {
            expectR_ = true;
        }
        return true;
    }

    bool endOptionLine() {
        if (!endOptionWord()) return false;
        hashCount_ = 2;
        return !expectR_;  // "R" without a value is no positive reference impedance
    }

    // ---- data lines ----
    bool stored(int column) const {
        // Columns from 1: 1 frequency; reflview 2,3 (s11) and 8,9 (s22); transview 4..7.
        if (column == 1) return true;
        if (kind_ == ProgramKind::Transview) return column >= 4 && column <= 7;
        return column <= 3 || column >= 8;
    }

    // Reads the number starting at s: number characters, with ignored bytes (a carriage return,
    // other letters) skipped, up to the first blank, tab, line feed, "!" or "#", which is left
    // for the caller. Returns where reading goes on, or nullptr when the file is refused.
    const unsigned char* takeNumber(const unsigned char* s, const unsigned char* end) {
        unsigned exponents = 0;
        const unsigned char* q = scanNumberChars(s, end, exponents);
        if (q == end || kClass.c[*q] != kOther) {
            // The usual case: the token lies in one piece in the buffer.
            const size_t len = static_cast<size_t>(q - s);
            if (len > kMaxToken) return nullptr;
            return endNumber(reinterpret_cast<const char*>(s), len, exponents) ? q : nullptr;
        }
        exponents = 0;
        size_t len = 0;
        bool digits = false;
        for (q = s; q < end; ++q) {
            const uint8_t cls = kClass.c[*q];
            if (cls == kNumberChar) {
                if (len == kMaxToken) return nullptr;
                if (*q == 'e' || *q == 'E') ++exponents;
                if (*q >= '0' && *q <= '9') digits = true;
                tok_[len++] = static_cast<char>(*q);
            } else if (cls != kOther) {
                break;
            } else if (!digits && ((*q | 0x20) == 'i' || (*q | 0x20) == 'n')) {
                // A sign followed by "inf", "infinity" or "nan": tools write a value that is
                // not finite so. Its letters are passed over like any other byte, which would
                // leave the sign alone to read as 0, a plainly wrong value: refused instead.
                return nullptr;
            }
        }
        return endNumber(tok_, len, exponents) ? q : nullptr;
    }

    bool endNumber(const char* t, size_t n, unsigned exponents) {
        if (stored(col_)) {
            const double v = convertToken(t, n);
            if (!std::isfinite(v)) return false;
            vals_[col_ - 1] = v;
            return true;
        }
        // A dropped column is still refused when it is not a finite number.
        return surelyFinite(t, n, exponents) || std::isfinite(convertToken(t, n));
    }

    LineEnd endLine() {
        const int cols = col_;
        col_ = 0;
        if (cols == 0) return LineEnd::Next;  // a line holding no number
        if (cols == expected_) return storePoint() ? LineEnd::Next : LineEnd::Fail;
        if (twoPort_ && cols == 5 && n_ > 0) {
            // The noise parameters that may follow two-port data start with a frequency not
            // above the last data point's; the data end there.
            const double f = vals_[0] * freqFactor_;
            if (std::isfinite(f) && f <= sd_.freqRead[n_ - 1]) return LineEnd::Stop;
        }
        return LineEnd::Fail;
    }

    // One pair of the file's format into dB and degrees, rounded to the stores' precision.
    bool convertPair(double a, double b, float& db, float& deg) const {
        double d = 0.0;
        double g = 0.0;
        switch (format_) {
            case Format::DB:
                d = a;
                g = b;
                break;
            case Format::MA:
                if (a < 0.0) {  // a negative magnitude is the same number turned by 180 degrees
                    a = -a;
                    b += 180.0;
                    if (b > 180.0) b -= 360.0;
                }
                d = magnitudeToDb(a);
                g = b;
                break;
            case Format::RI:
                d = magnitudeToDb(std::hypot(a, b));
                g = std::atan2(b, a) * 180.0 / kPi;
                break;
        }
        db = static_cast<float>(d);
        deg = static_cast<float>(g);
        return std::isfinite(db) && std::isfinite(deg);
    }

    bool storePoint() {
        if (n_ >= kMaxPoints) return false;
        const double f = vals_[0] * freqFactor_;
        if (!std::isfinite(f)) return false;
        float db1 = 0, deg1 = 0, db2 = 0, deg2 = 0;
        const size_t i = static_cast<size_t>(n_);
        sd_.freqRead[i] = f;
        if (kind_ == ProgramKind::Transview) {
            if (!convertPair(vals_[3], vals_[4], db1, deg1)) return false;
            if (!convertPair(vals_[5], vals_[6], db2, deg2)) return false;
            sd_.s21Db[i] = db1;
            sd_.s21Deg[i] = deg1;
            sd_.s12Db[i] = db2;
            sd_.s12Deg[i] = deg2;
        } else {
            if (!convertPair(vals_[1], vals_[2], db1, deg1)) return false;
            sd_.s11Db[i] = db1;
            sd_.s11Deg[i] = deg1;
            if (twoPort_) {
                if (!convertPair(vals_[7], vals_[8], db2, deg2)) return false;
                sd_.s22Db[i] = db2;
                sd_.s22Deg[i] = deg2;
            }
        }
        ++n_;
        return true;
    }

    const bool twoPort_;
    const ProgramKind kind_;
    const int expected_;
    SweepData& sd_;

    bool inComment_ = false;
    int hashCount_ = 0;  // 0 before the option line, 1 inside it, 2 after it
    int n_ = 0;

    // Option line.
    char word_[kMaxToken] = {};
    int wordLen_ = 0;
    bool wordLong_ = false;
    bool expectR_ = false;
    double freqFactor_ = 1e9;  // what a file declares nothing about: GHz, S, MA, R 50
    Format format_ = Format::MA;
    double r0_ = 50.0;

    // Current data line.
    int col_ = 0;
    char tok_[kMaxToken] = {};  // a number interrupted by ignored bytes, gathered
    double vals_[9] = {};
};

bool nameIsTwoPort(const std::string& name) {
    if (name.size() < 3) return false;
    return wordIs(name.data() + name.size() - 3, 3, "S2P");
}

}  // namespace

bool parseTouchstone(const char* data, size_t size, ProgramKind kind, int portCount, SweepData& sd,
                     int& nRead) {
    const bool twoPort = kind == ProgramKind::Transview || portCount == 2;
    Reader reader(twoPort, kind, sd);
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const bool ok = reader.run(p, p + size) == Reader::Outcome::Ok;
    nRead = reader.pointsRead();
    if (ok) sd.refImpedance = reader.refImpedance();
    return ok;
}

bool readTouchstone(const std::string& fileName, ProgramKind kind, ViewerState& st, SweepData& sd,
                    int& nRead) {
    nRead = 0;
    if (kind == ProgramKind::Reflview) st.portCount = nameIsTwoPort(fileName) ? 2 : 1;
    std::vector<char> buf;
    if (readWholeFile(fileName, buf, kMaxFileBytes) != ReadResult::Ok) return false;
    if (buf.empty()) return false;
    return parseTouchstone(buf.data(), buf.size(), kind, st.portCount, sd, nRead);
}
