/*
 * Turns JSON text into a Json value in one forward pass, and leaves whatever that pass does not
 * take to the general parser. parseJson tries parseJsonFast, which runs a FastReader over the
 * text; document() calls readValue, which picks a reader by the first character and recurses
 * through objects and arrays. The readers share one cursor, p_, bounded by end_. A false from any
 * of them unwinds the whole pass and drops the half-built value, so none has to undo its output or
 * restore the cursor. Json::parse then starts again from the beginning of the text.
 */
#include "platform/core/JsonReader.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zk {
namespace {

// One pass over the text, building the value as it goes. Any fault, and anything it leaves to
// the general parser, ends the pass with `failed` set.
class FastReader {
  public:
    // Keeps pointers into the caller's text without copying it, so the text must outlive the
    // reader.
    explicit FastReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    std::optional<Json> document() {
        // The general parser skips a byte order mark: leave that text to it.
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) return std::nullopt;
        Json value;
        skipSpace();
        if (!readValue(value, 1)) return std::nullopt;
        skipSpace();
        // Anything but white space after the value is refused, as in "1 2".
        if (p_ != end_) return std::nullopt;
        return value;
    }

  private:
    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    // Moves the cursor only on a full match. For "truex" it takes four characters, and the caller
    // then refuses the "x".
    bool literal(const char* word, std::size_t length) {
        if (static_cast<std::size_t>(end_ - p_) < length || std::memcmp(p_, word, length) != 0)
            return false;
        p_ += length;
        return true;
    }

    bool readValue(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{':
                return readObject(out, depth);
            case '[':
                return readArray(out, depth);
            case '"': {
                std::string s;
                if (!readString(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't':
                out = true;
                return literal("true", 4);
            case 'f':
                out = false;
                return literal("false", 5);
            case 'n':
                out = nullptr;
                return literal("null", 4);
            // Any other character lands here too; readNumber refuses what is neither '-' nor a
            // digit.
            default:
                return readNumber(out);
        }
    }

    bool readObject(Json& out, int depth) {
        // The outermost value has depth 1, so 256 nested containers pass and the 257th is refused.
        // This bounds the recursion on hostile or broken input.
        if (depth > maxFastDepth) return false;
        ++p_;  // '{'
        out = Json::object();
        // Members are written straight into the underlying container. The reference holds because
        // `out` is not assigned again below.
        auto& members = out.get_ref<Json::object_t&>();
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        std::string key;
        while (true) {
            // Also catches a trailing comma: in {"a":1,} the character after the comma is '}', not
            // a quote.
            if (p_ == end_ || *p_ != '"') return false;
            key.clear();
            if (!readString(key)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skipSpace();
            // As the general parser does: the last of equal keys wins, in the first one's place.
            Json& slot = members[key];
            slot = Json();
            if (!readValue(slot, depth + 1)) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skipSpace();
        }
    }

    bool readArray(Json& out, int depth) {
        if (depth > maxFastDepth) return false;
        ++p_;  // '['
        out = Json::array();
        auto& elements = out.get_ref<Json::array_t&>();
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        while (true) {
            // The element is added first and filled in place, which saves moving a finished value.
            // In [1,] the new element meets ']' and readNumber refuses it.
            elements.emplace_back();
            if (!readValue(elements.back(), depth + 1)) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skipSpace();
        }
    }

    // Tests for the bytes that follow a lead byte in UTF-8, 10xxxxxx in binary.
    static bool continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

    // Four hex digits after "\\u"; -1 when they are not.
    int hex4() {
        if (end_ - p_ < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = p_[i];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return -1;
            // For "00E9" v ends as 14 * 16 + 9 = 233. The cursor moves only after all four digits
            // have proved good.
            v = v * 16 + d;
        }
        p_ += 4;
        return v;
    }

    // "\\uXXXX" (p_ on the 'u'), a surrogate pair as two of them, written as UTF-8.
    bool readEscapedPoint(std::string& out) {
        ++p_;
        int point = hex4();
        if (point < 0) return false;
        if (point >= 0xD800 && point <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            int low = hex4();
            // Refuses a failed hex4 as well, since -1 lies below the range.
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
        } else if (point >= 0xDC00 && point <= 0xDFFF) {
            // A low half with no high half before it.
            return false;
        }
        // Writes one byte. The branches below spread the point over one to four of them, six bits
        // in each byte after the first: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
        auto put = [&](int byte) { out += static_cast<char>(byte); };
        if (point < 0x80) {
            put(point);
        } else if (point < 0x800) {
            put(0xC0 | (point >> 6));
            put(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            put(0xE0 | (point >> 12));
            put(0x80 | ((point >> 6) & 0x3F));
            put(0x80 | (point & 0x3F));
        } else {
            put(0xF0 | (point >> 18));
            put(0x80 | ((point >> 12) & 0x3F));
            put(0x80 | ((point >> 6) & 0x3F));
            put(0x80 | (point & 0x3F));
        }
        return true;
    }

    // Well-formed UTF-8 only (no overlong forms, no surrogates, nothing past U+10FFFF), as the
    // general parser takes it; the escapes, a lone surrogate refused.
    bool readString(std::string& out) {
        ++p_;  // '"'
        // Start of the bytes not yet copied. Plain stretches are appended in one go, at an escape
        // or at the closing quote. The text is added to `out`, so callers pass an empty string.
        const char* run = p_;
        while (true) {
            if (p_ == end_) return false;
            // Unsigned, so that bytes from 0x80 up do not turn negative and fall under the control
            // character test below.
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c < 0x80 && c != '\\') {
                ++p_;
                continue;
            }
            if (c == '\\') {
                out.append(run, p_);
                if (++p_ == end_) return false;
                switch (*p_) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u':
                        if (!readEscapedPoint(out)) return false;
                        // The cursor is already past the last hex digit, so unlike the one-letter
                        // escapes below there is no further step.
                        run = p_;
                        continue;
                    default:
                        return false;
                }
                run = ++p_;
                continue;
            }
            // Checked before each look ahead, so a sequence cut off by the end of the text is
            // refused without reading past it.
            std::ptrdiff_t left = end_ - p_;
            auto at = [&](int i) { return static_cast<unsigned char>(p_[i]); };
            int length = 0;
            // C0 and C1 could only begin overlong forms. They, stray continuation bytes and
            // anything from F5 up match no branch and leave the length at 0.
            if (c >= 0xC2 && c <= 0xDF) {
                length = left >= 2 && continuation(at(1)) ? 2 : 0;
            } else if (c >= 0xE0 && c <= 0xEF) {
                // After E0 a second byte below A0 would be overlong; after ED one above 9F would
                // encode a surrogate.
                unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
                length = left >= 3 && at(1) >= lo && at(1) <= hi && continuation(at(2)) ? 3 : 0;
            } else if (c >= 0xF0 && c <= 0xF4) {
                // After F0 a second byte below 90 would be overlong; after F4 one above 8F would
                // pass U+10FFFF.
                unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
                length = left >= 4 && at(1) >= lo && at(1) <= hi && continuation(at(2)) &&
                                 continuation(at(3))
                             ? 4
                             : 0;
            }
            if (length == 0) return false;
            p_ += length;
        }
    }

    // The grammar's number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool readNumber(Json& out) {
        // The caller has checked that there is at least one character. First the grammar is
        // walked, then the text from `begin` to p_ is converted. `whole` stays true while there is
        // neither fraction nor exponent.
        const char* begin = p_;
        bool negative = false, whole = true;
        if (*p_ == '-') {
            negative = true;
            ++p_;
        }
        // Returns how many digits it passed; zero exposes "1." and "1e".
        auto digits = [&] {
            const char* from = p_;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
            return p_ - from;
        };
        if (p_ == end_) return false;
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            digits();
        } else {
            return false;
        }
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            whole = false;
            if (digits() == 0) return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            whole = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (digits() == 0) return false;
        }
        // A digit straight after a leading zero is a fault the general parser reports.
        if (p_ != end_ && *p_ >= '0' && *p_ <= '9') return false;
        // The sign picks the type: "5" becomes unsigned, "-5" and "-0" signed. A value out of
        // range, such as 18446744073709551616, fails in from_chars and goes on to be read as a
        // double.
        if (whole) {
            if (negative) {
                std::int64_t v = 0;
                auto r = std::from_chars(begin, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                auto r = std::from_chars(begin, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return true;
                }
            }
        }
        if (double d; shortDecimal(begin, p_, d)) {
            out = d;
            return true;
        }
        // As the general parser reads a fraction, or a whole number past 64 bits: strtod on
        // the number's text (in a locale whose decimal point is '.'), which must be finite.
        char buffer[64];
        auto n = static_cast<std::size_t>(p_ - begin);
        // strtod needs a terminated string, which the view does not promise, hence the copy. A
        // number of 64 characters or more is left to the general parser.
        if (n >= sizeof buffer) return false;
        std::memcpy(buffer, begin, n);
        buffer[n] = '\0';
        char* stop = nullptr;
        double d = std::strtod(buffer, &stop);
        // An overflow such as "1e999" comes back infinite and is refused here.
        if (stop != buffer + n || !std::isfinite(d)) return false;
        out = d;
        return true;
    }

    // Most numbers of a scene have a few digits and a small exponent: with at most 2^53 for
    // their digits and a power of ten up to 1e22, both are exact doubles, and one division or
    // multiplication rounds once, to the double strtod gives for the same text.
    static bool shortDecimal(const char* from, const char* to, double& out) {
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        bool negative = *from == '-';
        if (negative) ++from;
        std::uint64_t digits = 0;
        int count = 0, exponent = 0;
        const char* p = from;
        for (; p != to && *p >= '0' && *p <= '9'; ++p) {
            // Leading zeros do not count: "0.001" has one digit and exponent -3.
            if (count > 0 || *p != '0') ++count;
            digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
            // Fifteen digits stay below 10^15, well under 2^53, and `digits` cannot overflow.
            if (count > 15) return false;
        }
        if (p != to && *p == '.') {
            for (++p; p != to && *p >= '0' && *p <= '9'; ++p) {
                if (count > 0 || *p != '0') ++count;
                digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
                --exponent;
                if (count > 15 || exponent < -22) return false;
            }
        }
        if (p != to) {
            ++p;  // 'e' or 'E'
            bool down = *p == '-';
            if (*p == '+' || *p == '-') ++p;
            int e = 0;
            for (; p != to; ++p) {
                e = e * 10 + (*p - '0');
                // Stops before `e` can overflow. The fraction lowers the exponent by 22 at most,
                // so nothing this large could come back into range.
                if (e > 400) return false;
            }
            exponent += down ? -e : e;
        }
        // Keeps the index into kTens within 0 to 22.
        if (exponent < -22 || exponent > 22) return false;
        auto m = static_cast<double>(digits);  // exact: at most 15 digits
        // Divides for a negative exponent because 0.1 or 0.001 is not an exact double, while 10
        // and 1000 are.
        double v = exponent < 0 ? m / kTens[-exponent] : m * kTens[exponent];
        // Negating the double keeps the sign of "-0.0", as strtod does.
        out = negative ? -v : v;
        return true;
    }

    const char* p_;
    const char* end_;
};

// strtod follows the C locale: where the decimal point is a comma, it would stop at the '.' of
// "1.5". parseJsonFast therefore declines such a locale before reading anything.
bool pointIsDot() {
    const std::lconv* l = std::localeconv();
    return l && l->decimal_point && std::strcmp(l->decimal_point, ".") == 0;
}

}  // namespace

std::optional<Json> parseJsonFast(std::string_view text) {
    if (!pointIsDot()) return std::nullopt;
    return FastReader(text).document();
}

Json parseJson(std::string_view text) {
    if (std::optional<Json> value = parseJsonFast(text)) return std::move(*value);
    return Json::parse(text.begin(), text.end());
}

}  // namespace zk
