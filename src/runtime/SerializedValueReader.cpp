// Value serialization reader. Sections: helpers (URL decoding, base 64, local dates)
// - reading one value and its tag - scalars and strings - containers and
// references - dates and bytes - classes and enumerations - entry points.
#include "runtime/SerializedValueReader.hpp"

#include "runtime/ByteBuffer.hpp"
#include "runtime/ClassValue.hpp"
#include "runtime/DateValue.hpp"
#include "runtime/DecimalFloat.hpp"
#include "runtime/Digits.hpp"
#include "runtime/EnumValue.hpp"
#include "runtime/Error.hpp"
#include "runtime/IntKeyMap.hpp"
#include "runtime/ObjectKeyMap.hpp"
#include "runtime/StringValueMap.hpp"
#include "runtime/ValueList.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

namespace runtime {
namespace {

// The standard base 64 order, except that "%" and ":" take the places of "+" and "/".
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";

// Bytes outside the alphabet count as 0.
constexpr std::array<uint8_t, 256> kBase64Values = [] {
    // Built at compile time: each alphabet byte maps to its index, so "B" maps to 1 and ":" to 63.
    std::array<uint8_t, 256> table{};
    for (size_t i = 0; i < kBase64Alphabet.size(); ++i) table[uint8_t(kBase64Alphabet[i])] = uint8_t(i);
    return table;
}();

// The bytes a float run may hold. The run ends at the first other byte, and parseDecimalFloat
// judges its form.
constexpr std::string_view kFloatBytes = "+,-./0123456789eE";

// A byte that is no hexadecimal digit counts as 0.
int hexValue(uint8_t c) { return std::max(0, hexDigitValue(c)); }

// Turns "+" into a space, and "%" with two bytes after it into the byte of their hexadecimal
// value, so "a%2Cb" gives "a,b". A "%" with fewer than two bytes after it is kept as is.
std::string urlDecode(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && in.size() - i > 2) {
            out += char(hexValue(uint8_t(in[i + 1])) << 4 | hexValue(uint8_t(in[i + 2])));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Every four characters give three bytes, so "AAAB" gives 0, 0, 1. A tail of two or three
// characters gives one or two more bytes; a single leftover character gives none.
std::vector<uint8_t> base64Decode(std::string_view in) {
    std::vector<uint8_t> out;
    out.reserve(in.size() / 4 * 3 + 2);
    auto value = [&](size_t i) { return uint32_t(kBase64Values[uint8_t(in[i])]); };
    size_t i = 0;
    for (; in.size() - i >= 4; i += 4) {
        uint32_t bits = value(i) << 18 | value(i + 1) << 12 | value(i + 2) << 6 | value(i + 3);
        out.insert(out.end(), {uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)});
    }
    size_t left = in.size() - i;
    if (left >= 2) out.push_back(uint8_t(value(i) << 2 | value(i + 1) >> 4));
    if (left == 3) out.push_back(uint8_t(value(i + 1) << 4 | value(i + 2) >> 2));
    return out;
}

// Reads up to width decimal digits at `at` and stops at the first non-digit, so "7-" read with
// width 2 gives 7. No digits give 0.
int tmField(std::string_view text, size_t at, size_t width) {
    int value = 0;
    for (size_t i = at; i < at + width && isDigit(uint8_t(text[i])); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Local time of "YYYY-MM-DD hh:mm:ss", "YYYY-MM-DD" or "hh:mm:ss" (on 1970-01-01), in ms.
double localDateTime(std::string_view text) {
    std::tm tm{};
    // -1 lets mktime decide whether daylight saving time applies at that local time.
    tm.tm_isdst = -1;
    tm.tm_year = 70;
    tm.tm_mday = 1;
    // Any text not 8 bytes long has a date at its start: year at 0, month at 5, day at 8. tm
    // counts months from 0 and years from 1900.
    if (text.size() != 8) {
        tm.tm_year = tmField(text, 0, 4) - 1900;
        tm.tm_mon = tmField(text, 5, 2) - 1;
        tm.tm_mday = tmField(text, 8, 2);
    }
    // Any text not 10 bytes long has a time, at 0 in the 8-byte form and at 11 after the date in
    // the 19-byte form. A 10-byte date stays at local midnight.
    if (text.size() != 10) {
        size_t at = text.size() == 8 ? 0 : 11;
        tm.tm_hour = tmField(text, at, 2);
        tm.tm_min = tmField(text, at + 3, 2);
        tm.tm_sec = tmField(text, at + 6, 2);
    }
    // -1 is also the second before the epoch: only a failed mktime leaves tm_wday as it was.
    tm.tm_wday = -1;
    std::time_t t = std::mktime(&tm);
    // Seconds become milliseconds; a time mktime cannot represent gives NaN.
    return t == std::time_t(-1) && tm.tm_wday == -1 ? std::nan("") : double(t) * 1000.0;
}

// Counts nesting by scope, so the depth drops again even when a nested read throws.
struct DepthGuard {
    explicit DepthGuard(size_t& depth) : depth(depth) { ++depth; }
    ~DepthGuard() { --depth; }
    size_t& depth;
};

} // namespace

// ---- reading one value -------------------------------------------------------------------

SerializedValueReader::SerializedValueReader(std::string_view text)
    : text_(text), resolver_(defaultResolver()) {}

// Looks classes and enumerations up by name in the process-wide ClassRegistry.
SerializedValueReader::Resolver SerializedValueReader::defaultResolver() {
    return {[](std::string_view name) { return ClassRegistry::instance().findClass(name); },
            [](std::string_view name) { return ClassRegistry::instance().findEnum(name); }};
}

void SerializedValueReader::setResolver(std::optional<Resolver> resolver) {
    // An empty optional leaves both lookups empty, so every class or enum tag then fails as not
    // found.
    resolver_ = resolver ? std::move(*resolver) : Resolver{};
}

Dynamic SerializedValueReader::unserialize() { return readValue(); }

int SerializedValueReader::peek() const { return pos_ < text_.size() ? uint8_t(text_[pos_]) : -1; }

// Gives 0 rather than wrapping when pos_ has stepped past the end.
size_t SerializedValueReader::remaining() const { return pos_ < text_.size() ? text_.size() - pos_ : 0; }

Dynamic SerializedValueReader::readValue() {
    size_t tagPos = pos_;
    // The limit is checked before this level is counted, so at most kMaxDepth reads are nested.
    if (depth_ >= kMaxDepth) fail("Nesting too deep at position " + std::to_string(tagPos));
    DepthGuard guard(depth_);
    int tag = peek();
    // The tag byte is consumed even at the end of the text; readTagged then gets -1 and fails with
    // the tag's position.
    ++pos_;
    return readTagged(tag, tagPos);
}

Dynamic SerializedValueReader::readTagged(int tag, size_t tagPos) {
    switch (tag) {
    case 'n': return Dynamic();
    case 't': return Dynamic(true);
    case 'f': return Dynamic(false);
    case 'z': return Dynamic(int32_t(0));
    case 'i': return Dynamic(readInt());
    case 'd': return Dynamic(readFloat());
    case 'k': return Dynamic(std::nan(""));
    case 'm': return Dynamic(-HUGE_VAL);
    case 'p': return Dynamic(HUGE_VAL);
    case 'y': return readString();
    case 'R': return readStringRef();
    case 'a': return readArray();
    case 'o': return readObject();
    case 'r': return readReference();
    case 'l': return readList();
    case 'b': return readStringMap();
    case 'q': return readIntMap();
    case 'M': return readObjectMap();
    case 'v': return readDate();
    case 's': return readBytes();
    case 'x': return readException();
    case 'c': return readClassInstance();
    case 'C': return readCustom();
    case 'w': return readEnumByName();
    case 'j': return readEnumByIndex();
    case 'A': return readClass();
    case 'B': return readEnum();
    default: break;
    }
    // Leaves the reader on the unknown tag. At the end of the text the message holds an empty byte
    // text, followed by the length as the position.
    pos_ = tagPos;
    std::string byte = tag < 0 ? std::string() : std::string(1, char(tag));
    fail("Invalid char " + byte + " at position " + std::to_string(tagPos));
}

// ---- scalars and strings ------------------------------------------------------------------

int32_t SerializedValueReader::readInt() {
    bool negative = peek() == '-';
    if (negative) ++pos_;
    uint32_t value = 0; // wraps around on overflow
    // Reads digits after an optional minus. No digits give 0, as does "-" alone, and "4294967297"
    // wraps to 1.
    for (; isDigit(peek()); ++pos_) value = value * 10u + uint32_t(text_[pos_] - '0');
    return int32_t(negative ? 0u - value : value);
}

double SerializedValueReader::readFloat() {
    // An empty remainder is handed to parseDecimalFloat as an empty run.
    if (pos_ >= text_.size()) return parseDecimalFloat({});
    size_t start = pos_;
    while (pos_ < text_.size() && kFloatBytes.find(text_[pos_]) != std::string_view::npos) ++pos_;
    return parseDecimalFloat(text_.substr(start, pos_ - start));
}

std::string SerializedValueReader::readStringBody() {
    int32_t length = readInt();
    // The length counts encoded bytes, before URL decoding. The ":" is checked first, so
    // remaining() is at least 1 here; "y3:abc" passes with exactly three bytes left, while
    // "y4:abc" fails.
    if (peek() != ':' || length < 0 || remaining() - 1 < size_t(length)) fail("Invalid string length");
    ++pos_;
    std::string decoded = urlDecode(text_.substr(pos_, size_t(length)));
    pos_ += size_t(length);
    // Every string read from the text joins the table in reading order, and "R" references index
    // it from 0.
    strings_.push_back(decoded);
    return decoded;
}

const std::string& SerializedValueReader::readStringRefBody() {
    size_t at = pos_ - 1;
    int32_t index = readInt();
    if (index < 0 || size_t(index) >= strings_.size()) fail("Invalid string reference");
    const std::string& s = strings_[size_t(index)];
    // The check subtracts from the remaining allowance so it cannot overflow. The total covers
    // every byte that references copy out of the table.
    if (s.size() > kMaxStringRefBytes - stringRefBytes_)
        fail("Too many string bytes in references at position " + std::to_string(at));
    stringRefBytes_ += s.size();
    return s;
}

Dynamic SerializedValueReader::readString() { return Dynamic(readStringBody()); }

Dynamic SerializedValueReader::readStringRef() { return Dynamic(readStringRefBody()); }

// ---- containers and references --------------------------------------------------------------

size_t SerializedValueReader::enter(Dynamic value, bool building) {
    // Returns the new entry's index, which is the number an "r" reference to this value uses.
    refs_.push_back({std::move(value), building});
    return refs_.size() - 1;
}

void SerializedValueReader::complete(size_t ref) { refs_[ref].building = false; }

Dynamic SerializedValueReader::readReference() {
    int32_t index = readInt();
    if (index < 0 || size_t(index) >= refs_.size()) fail("Invalid reference");
    const Reference& ref = refs_[size_t(index)];
    // A finished value is returned as itself.
    if (!ref.building) return ref.value;
    // A reference into a container that is still being read, such as an array holding itself, gets
    // a weak reference, so the container does not own itself.
    if (ArrayPtr a = ref.value.asArray()) return Dynamic::weakRef(a);
    return Dynamic::weakRef(ref.value.asObject());
}

void SerializedValueReader::appendNullRun(std::vector<Dynamic>& items) {
    size_t at = pos_ - 1;
    int32_t count = readInt();
    // A run such as "u3" stands for three nulls; counts below 1 are refused.
    if (count < 1) fail("Invalid null run length");
    // The total across all runs in the text is bounded, so small runs cannot add up to an
    // unbounded allocation.
    if (size_t(count) > kMaxRunNulls - runNulls_)
        fail("Too many nulls in runs at position " + std::to_string(at));
    runNulls_ += size_t(count);
    // resize appends default-constructed values, which read as null.
    items.resize(items.size() + size_t(count));
}

Dynamic SerializedValueReader::readArray() {
    auto array = Array::make();
    // Entered before its items, so the array gets its index before any value inside it and those
    // values can refer back to it.
    size_t ref = enter(Dynamic(array), true);
    // Items run until "h". At the end of the text, readValue fails on tag -1, so an unclosed array
    // cannot loop.
    for (int c = peek(); c != 'h'; c = peek()) {
        if (c == 'u') {
            ++pos_;
            appendNullRun(array->items);
        } else {
            array->items.push_back(readValue());
        }
    }
    ++pos_;
    complete(ref);
    return Dynamic(array);
}

std::string SerializedValueReader::readKey() {
    // Written texts use only strings as keys: read them without a value in between.
    if (peek() == 'y' || peek() == 'R') {
        // Consumes the tag and goes straight to the string readers. The string still joins or uses
        // the string table, but no nesting level is counted.
        bool table = text_[pos_++] == 'y';
        return table ? readStringBody() : readStringRefBody();
    }
    size_t at = pos_;
    Dynamic key = readValue();
    // Any other value serves as a key through its text form; only null is refused.
    if (key.isNull()) fail("Invalid object key");
    return textForm(key, at);
}

std::string SerializedValueReader::textForm(const Dynamic& value, size_t at) {
    std::string text = value.toText();
    // Scalar texts are returned without counting; only arrays and objects count toward the limit.
    if (!value.isArray() && !value.isObject()) return text;
    // A container's text holds the field names inside it, which may be container texts again:
    // bounded, or a short text could double them level by level.
    if (text.size() > kMaxContainerTextBytes - containerTextBytes_)
        fail("Too many bytes in container texts at position " + std::to_string(at));
    containerTextBytes_ += text.size();
    return text;
}

void SerializedValueReader::readFields(Object& target) {
    while (true) {
        int c = peek();
        // A text that ends before "g" fails here instead of inside readKey.
        if (c < 0) fail("Invalid object");
        if (c == 'g') break;
        std::string key = readKey();
        // Fields go through setFieldByName, so on a class instance a name the class does not have
        // is dropped.
        target.setFieldByName(key, readValue());
    }
    ++pos_;
}

Dynamic SerializedValueReader::readObject() {
    auto object = AnonObject::make();
    size_t ref = enter(Dynamic(object), true);
    readFields(*object);
    complete(ref);
    return Dynamic(object);
}

Dynamic SerializedValueReader::readList() {
    auto list = std::make_shared<ValueList>();
    // Lists, like arrays and objects, enter the reference table before their items.
    size_t ref = enter(Dynamic(list), true);
    while (peek() != 'h') list->items.push_back(readValue());
    ++pos_;
    complete(ref);
    return Dynamic(list);
}

Dynamic SerializedValueReader::readStringMap() {
    auto map = std::make_shared<StringValueMap>();
    size_t ref = enter(Dynamic(map), true);
    while (peek() != 'h') {
        std::string key = readKey();
        map->entries.set(key, readValue());
    }
    ++pos_;
    complete(ref);
    return Dynamic(map);
}

Dynamic SerializedValueReader::readIntMap() {
    auto map = std::make_shared<IntKeyMap>();
    size_t ref = enter(Dynamic(map), true);
    // Each entry is ":" with a decimal key, followed by its value.
    for (int c = peek(); c != 'h'; c = peek()) {
        if (c != ':') fail("Invalid IntMap format");
        ++pos_;
        int32_t key = readInt();
        // insert_or_assign keeps the later value for a repeated key; entries stay in key order
        // whatever their order in the text.
        map->entries.insert_or_assign(key, readValue());
    }
    ++pos_;
    complete(ref);
    return Dynamic(map);
}

Dynamic SerializedValueReader::readObjectMap() {
    auto map = std::make_shared<ObjectKeyMap>();
    size_t ref = enter(Dynamic(map), true);
    while (peek() != 'h') {
        // Keys are full values, with their own references, and ObjectKeyMap decides which keys are
        // equal.
        Dynamic key = readValue();
        map->set(key, readValue());
    }
    ++pos_;
    complete(ref);
    return Dynamic(map);
}

// ---- dates and bytes --------------------------------------------------------------------------

Dynamic SerializedValueReader::readDate() {
    // A date text is recognised by four digits and then "-"; anything else is read as a float
    // number of milliseconds.
    bool dateText = remaining() >= 5 && text_[pos_ + 4] == '-';
    for (size_t i = 0; dateText && i < 4; ++i) dateText = isDigit(uint8_t(text_[pos_ + i]));
    double time = 0;
    if (dateText) {
        // Takes 19 bytes, or the rest of the text when fewer are left.
        std::string_view taken = text_.substr(pos_, 19);
        pos_ += 19;
        if (taken.size() != 19 && taken.size() != 10 && taken.size() != 8)
            fail("Invalid date format : " + std::string(taken));
        time = localDateTime(taken);
    } else {
        time = readFloat();
    }
    auto date = std::make_shared<DateValue>(time);
    // Dates, bytes and enum values are entered only once complete, after anything they contain,
    // and are never marked as building.
    enter(Dynamic(date), false);
    return Dynamic(date);
}

Dynamic SerializedValueReader::readBytes() {
    int32_t length = readInt();
    // Uses the same length check as strings, counting the base 64 characters after the ":".
    if (peek() != ':' || length < 0 || remaining() - 1 < size_t(length)) fail("Invalid bytes length");
    ++pos_;
    auto bytes = std::make_shared<ByteBuffer>();
    // For example, "s4:AAAB" gives the three bytes 0, 0, 1.
    bytes->bytes = base64Decode(text_.substr(pos_, size_t(length)));
    pos_ += size_t(length);
    enter(Dynamic(bytes), false);
    return Dynamic(bytes);
}

// The thrown value is read in full, then raised as a runtime::Error, which ends this read.
Dynamic SerializedValueReader::readException() { throwError(readValue()); }

// ---- classes and enumerations -------------------------------------------------------------

std::string SerializedValueReader::readName() {
    size_t at = pos_;
    // A class or enum name is any value, usually a string, and is taken by its text form.
    return textForm(readValue(), at);
}

const ClassInfo* SerializedValueReader::findClass(const std::string& name) const {
    // An empty lookup function counts as not finding the name.
    const ClassInfo* cls = resolver_.resolveClass ? resolver_.resolveClass(name) : nullptr;
    if (!cls) fail("Class not found " + name);
    return cls;
}

const EnumInfo* SerializedValueReader::findEnum(const std::string& name) const {
    const EnumInfo* e = resolver_.resolveEnum ? resolver_.resolveEnum(name) : nullptr;
    if (!e) fail("Enum not found " + name);
    return e;
}

ObjectPtr SerializedValueReader::createEmpty(const ClassInfo& cls) {
    // A class without a createEmpty function, or whose function gives null, cannot be read.
    ObjectPtr instance = cls.createEmpty ? cls.createEmpty() : nullptr;
    if (!instance) fail("Cannot create class " + cls.name);
    return instance;
}

Dynamic SerializedValueReader::readClassInstance() {
    const ClassInfo* cls = findClass(readName());
    ObjectPtr instance = createEmpty(*cls);
    // Entered before its fields, as anonymous objects are, so fields can refer back to the
    // instance.
    size_t ref = enter(Dynamic(instance), true);
    readFields(*instance);
    complete(ref);
    return Dynamic(instance);
}

Dynamic SerializedValueReader::readCustom() {
    const ClassInfo* cls = findClass(readName());
    ObjectPtr instance = createEmpty(*cls);
    size_t ref = enter(Dynamic(instance), true);
    if (!cls->readCustom) fail("Invalid custom data");
    // The class reads its own data through this reader, which must then stand on the closing "g".
    cls->readCustom(*instance, *this);
    if (peek() != 'g') fail("Invalid custom data");
    ++pos_;
    complete(ref);
    return Dynamic(instance);
}

std::vector<Dynamic> SerializedValueReader::readEnumArgs() {
    if (peek() != ':') fail("Invalid enum format");
    ++pos_;
    int32_t count = readInt();
    std::vector<Dynamic> args;
    // A zero or negative count gives no arguments.
    for (int32_t i = 0; i < count; ++i) args.push_back(readValue());
    return args;
}

Dynamic SerializedValueReader::makeEnumValue(const EnumInfo& e, size_t index, std::vector<Dynamic> args) {
    auto value = std::make_shared<EnumValue>(e, index, std::move(args));
    // Entered after its arguments, so references inside the arguments take lower indices.
    enter(Dynamic(value), false);
    return Dynamic(value);
}

Dynamic SerializedValueReader::readEnumByName() {
    const EnumInfo* e = findEnum(readName());
    std::string constructor = readName();
    std::vector<Dynamic> args = readEnumArgs();
    // Constructors are matched by name in declaration order. The arguments are read first, even
    // when no name matches.
    for (size_t i = 0; i < e->constructors.size(); ++i)
        if (e->constructors[i] == constructor) return makeEnumValue(*e, i, std::move(args));
    fail("Unknown enum constructor " + constructor);
}

Dynamic SerializedValueReader::readEnumByIndex() {
    std::string name = readName();
    const EnumInfo* e = findEnum(name);
    ++pos_; // the ":" before the index
    // An index outside the constructors fails with the name and the index joined by "@".
    int32_t index = readInt();
    if (index < 0 || size_t(index) >= e->constructors.size())
        fail("Unknown enum index " + name + "@" + std::to_string(index));
    return makeEnumValue(*e, size_t(index), readEnumArgs());
}

Dynamic SerializedValueReader::readClass() {
    // Class and enum values are not entered, so they take no "r" index.
    return Dynamic(std::make_shared<ClassValue>(*findClass(readName())));
}

Dynamic SerializedValueReader::readEnum() {
    return Dynamic(std::make_shared<ClassValue>(*findEnum(readName())));
}

// ---- entry points -------------------------------------------------------------------------------

Dynamic readSerializedValue(std::string_view text) { return SerializedValueReader(text).unserialize(); }
Dynamic readSerializedValue(const std::optional<std::string>& text) {
    // A missing text reads as an empty one, which fails on tag -1 at position 0.
    return readSerializedValue(text ? std::string_view(*text) : std::string_view());
}
Dynamic readSerializedValue(const std::string& text) { return readSerializedValue(std::string_view(text)); }
Dynamic readSerializedValue(const char* text) {
    return readSerializedValue(text ? std::string_view(text) : std::string_view());
}

} // namespace runtime
