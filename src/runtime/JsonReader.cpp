// JSON reader. Sections: helpers - values and literals - objects and arrays - numbers - strings.
#include "runtime/JsonReader.hpp"

#include "runtime/DecimalFloat.hpp"
#include "runtime/Digits.hpp"
#include "runtime/Error.hpp"
#include "runtime/Object.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace runtime {
namespace {

// Bytes that may belong to a number run. The run is collected greedily before the grammar check,
// so "1-2" is taken whole and then refused, instead of ending at "1".
bool isNumberByte(char c) { return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// JSON's number grammar: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool isJsonNumber(std::string_view s) {
    size_t i = 0, n = s.size();
    // Consumes a run of digits and tells whether it held at least one.
    auto digits = [&] {
        size_t from = i;
        while (i < n && isDigit(s[i])) ++i;
        return i > from;
    };
    if (i < n && s[i] == '-') ++i;
    // A leading 0 stands alone as the integer part, so in "01" the scan stops at the 1 and the
    // final i == n test refuses it.
    if (i < n && s[i] == '0')
        ++i;
    else if (!digits())
        return false;
    // The comma expression steps past the dot before requiring digits, so "1." fails while "1.5"
    // goes on.
    if (i < n && s[i] == '.' && (++i, !digits())) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    // Anything left over, such as the "-2" in "1-2", makes the run invalid.
    return i == n;
}

// Encodes a code point as UTF-8 in one to four bytes. For example, U+00E9 gives 0xC3 (0xC0 | 0xE9
// >> 6) and 0xA9 (0x80 | 0x29).
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// What lone surrogates decode to.
constexpr uint32_t kReplacement = 0xFFFD;

} // namespace

// ---- values and literals -----------------------------------------------------------------------

Dynamic parseJson(std::string_view text) { return JsonReader(text).read(); }

// Starts at depth 0 and only brackets raise it, so a top-level scalar never meets the limit.
Dynamic JsonReader::read() { return readValue(0); }

// Gives the byte as 0..255, or -1 past the end, so non-ASCII bytes are never negative and no
// character literal matches at the end.
int JsonReader::peek() const { return pos_ < text_.size() ? uint8_t(text_[pos_]) : -1; }

void JsonReader::skipBlanks() {
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        // Only the four JSON blanks are skipped. Any other byte, such as a form feed, stops the
        // skip and is judged by the caller.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
        ++pos_;
    }
}

void JsonReader::invalidChar(size_t at) const {
    // Past the end the reported code is 0, so an early end reads as "Invalid char 0 at position"
    // followed by the text length.
    int code = at < text_.size() ? uint8_t(text_[at]) : 0;
    fail("Invalid char " + std::to_string(code) + " at position " + std::to_string(at));
}

// Compares the word byte by byte: "tru" fails at the end position, "trux" at the x.
void JsonReader::readLiteral(std::string_view word) {
    for (char c : word) {
        if (peek() != uint8_t(c)) invalidChar(pos_);
        ++pos_;
    }
}

Dynamic JsonReader::readValue(size_t depth) {
    skipBlanks();
    int c = peek();
    // Checked before stepping in. With kMaxDepth 512, the 512th nested bracket is checked at depth
    // 511 and passes; the 513th fails at its own position.
    if ((c == '{' || c == '[') && depth >= kMaxDepth)
        fail("Nesting too deep at position " + std::to_string(pos_));
    switch (c) {
    case '{': return readObject(depth + 1);
    case '[': return readArray(depth + 1);
    // The opening quote is skipped here, so readString starts on the first content byte.
    case '"': ++pos_; return Dynamic(readString());
    case 't': readLiteral("true"); return Dynamic(true);
    case 'f': readLiteral("false"); return Dynamic(false);
    case 'n': readLiteral("null"); return Dynamic();
    default: break;
    }
    // Only "-" or a digit starts a number, so "+1" and ".5" fall through to the invalid char
    // below.
    if (c == '-' || isDigit(c)) return readNumber();
    invalidChar(pos_);
}

// ---- objects and arrays --------------------------------------------------------------------------

Dynamic JsonReader::readObject(size_t depth) {
    // Skips the "{" that readValue peeked at.
    ++pos_;
    auto object = AnonObject::make();
    skipBlanks();
    // Only an empty object may close right away. After a comma, a "}" fails the quote check below,
    // so a trailing comma is refused.
    if (peek() == '}') return ++pos_, Dynamic(object);
    while (true) {
        skipBlanks();
        if (peek() != '"') invalidChar(pos_);
        ++pos_;
        std::string key = readString();
        skipBlanks();
        if (peek() != ':') invalidChar(pos_);
        ++pos_;
        // setFieldByName replaces a repeated key in place, so the later value wins while the field
        // keeps its first position.
        object->setFieldByName(key, readValue(depth));
        skipBlanks();
        int c = peek();
        // The byte is consumed before it is judged. At the end of the text this steps past the
        // end, and pos_ - 1 is then the length, with code 0.
        ++pos_;
        if (c == '}') return Dynamic(object);
        // Reports the position of the offending byte, not of the one after it.
        if (c != ',') invalidChar(pos_ - 1);
    }
}

Dynamic JsonReader::readArray(size_t depth) {
    ++pos_;
    auto array = Array::make();
    skipBlanks();
    // Works as for objects: "[]" closes here, and "[1,]" fails when readValue meets the "]".
    if (peek() == ']') return ++pos_, Dynamic(array);
    while (true) {
        array->items.push_back(readValue(depth));
        skipBlanks();
        int c = peek();
        ++pos_;
        if (c == ']') return Dynamic(array);
        if (c != ',') invalidChar(pos_ - 1);
    }
}

// ---- numbers ---------------------------------------------------------------------------------

Dynamic JsonReader::readNumber() {
    size_t start = pos_;
    bool integral = true;
    for (; pos_ < text_.size() && isNumberByte(text_[pos_]); ++pos_)
        integral = integral && (isDigit(text_[pos_]) || text_[pos_] == '-');
    std::string_view run = text_.substr(start, pos_ - start);
    if (!isJsonNumber(run))
        fail("Invalid number at position " + std::to_string(start) + ": " + std::string(run));
    if (integral && run.size() <= 10) { // fast path: at most 10 bytes always fit in 64 bits
        int64_t value = 0;
        // The bool run[0] == '-' serves as the offset 1 or 0, which skips the sign. At most ten
        // digits stay below 10^10, well inside int64_t.
        for (char c : run.substr(run[0] == '-')) value = value * 10 + (c - '0');
        if (run[0] == '-') value = -value;
        // "2147483648" fits the int64_t but not 32 bits, so it falls through and ends as a Float.
        if (value >= INT32_MIN && value <= INT32_MAX) return Dynamic(int32_t(value));
    }
    // The float path still gives Int when the value is integral and in range. So "1.0" gives 1,
    // "1e2" gives 100 and "-0.0" gives 0, while "1.5" stays a Float.
    double value = parseDecimalFloat(run);
    if (value >= INT32_MIN && value <= INT32_MAX && value == std::trunc(value))
        return Dynamic(int32_t(value));
    return Dynamic(value);
}

// ---- strings ------------------------------------------------------------------------------------

std::string JsonReader::readString() {
    std::string out;
    size_t start = pos_;
    while (true) {
        // A text that ends inside a string fails as "Unclosed string", even right after the
        // opening quote.
        if (pos_ >= text_.size()) fail("Unclosed string");
        uint8_t c = uint8_t(text_[pos_]);
        if (c == '"' || c == '\\') {
            // Plain bytes are copied as one run when a quote or backslash ends it, not byte by
            // byte.
            out.append(text_, start, pos_ - start);
            ++pos_;
            if (c == '"') return out;
            readEscape(out);
            // The next run starts after the escape that readEscape consumed.
            start = pos_;
        } else if (c < 0x20) {
            invalidChar(pos_);
        } else {
            ++pos_;
        }
    }
}

// Four hexadecimal digits at `at`, or -1.
int JsonReader::hex4(size_t at) const {
    // Accumulates the digits most significant first, so "00e9" gives 0xE9.
    if (text_.size() - at < 4) return -1;
    int value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        int d = hexDigitValue(text_[i]);
        if (d < 0) return -1;
        value = value << 4 | d;
    }
    return value;
}

void JsonReader::readEscape(std::string& out) {
    if (pos_ >= text_.size()) fail("Unclosed string");
    char c = text_[pos_];
    // The two views line up, so the escape letter's index in kFrom picks its decoded byte in kTo.
    // For example, "n" at index 5 gives a newline.
    static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
    if (size_t i = kFrom.find(c); i != std::string_view::npos) {
        out += kTo[i];
        ++pos_;
        return;
    }
    // Any other letter fails at its own position, for example "\x".
    if (c != 'u')
        fail("Invalid escape sequence \\" + std::string(1, c) + " at position " + std::to_string(pos_));
    readUnicodeEscape(out);
}

// At the "u" of "\uXXXX"; joins a surrogate pair, gives U+FFFD for a lone surrogate.
void JsonReader::readUnicodeEscape(std::string& out) {
    // pos_ is on the "u", so fewer than four bytes after it is an unclosed string. Four bytes that
    // are not all hexadecimal fail as an invalid escape instead.
    if (text_.size() - pos_ - 1 < 4) fail("Unclosed string");
    int unit = hex4(pos_ + 1);
    if (unit < 0) fail("Invalid escape sequence \\u at position " + std::to_string(pos_));
    // Steps over the "u" and its four digits.
    pos_ += 5;
    uint32_t cp = uint32_t(unit);
    // A low surrogate with no high one before it becomes U+FFFD, which the high-surrogate test
    // below then leaves alone.
    if (cp >= 0xDC00 && cp <= 0xDFFF) cp = kReplacement;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        bool pairs = text_.size() - pos_ >= 6 && text_[pos_] == '\\' && text_[pos_ + 1] == 'u';
        int low = pairs ? hex4(pos_ + 2) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (uint32_t(low) - 0xDC00);
            pos_ += 6;
        } else {
            cp = kReplacement;
        }
    }
    appendUtf8(out, cp);
}

} // namespace runtime
