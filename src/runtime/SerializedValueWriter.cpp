/*
 * Turns a Dynamic into the serialization text: serialize dispatches on the value's kind, and
 * arrays and objects call back into serialize for each item and field, appending everything to
 * out_. Every string, field names included, goes through writeString, whose strings_ table numbers
 * strings in order of first appearance so that repeats become short references. The open_ stack,
 * kept by OpenContainer, holds the containers on the current path; it refuses cycles and bounds
 * nesting, and its guard pops even when a nested write throws.
 */
#include "runtime/SerializedValueWriter.hpp"

#include "runtime/Error.hpp"
#include "runtime/Object.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace runtime {
namespace {

bool passesUnencoded(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!'()*-._").find(char(c)) != std::string_view::npos;
}

// Percent-encodes each byte outside the set above with two upper-case hex digits: a space (0x20)
// becomes "%20", and byte 0xE9 becomes "%E9".
std::string urlEncode(const std::string& s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (passesUnencoded(c)) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Marks a container as being written for the lifetime of the guard.
class OpenContainer {
public:
    // The push comes last, so when either check throws, the destructor never runs and the stack
    // stays as it was. Only the current path is listed, so the same array appearing twice as
    // siblings is written twice, not refused.
    OpenContainer(std::vector<const void*>& open, const void* container, size_t maxDepth) : open_(open) {
        if (std::find(open.begin(), open.end(), container) != open.end())
            fail("Cannot write a self-containing value");
        if (open.size() >= maxDepth) fail("Nesting too deep");
        open.push_back(container);
    }
    ~OpenContainer() { open_.pop_back(); }
    OpenContainer(const OpenContainer&) = delete;
    OpenContainer& operator=(const OpenContainer&) = delete;

private:
    std::vector<const void*>& open_;
};

} // namespace

void SerializedValueWriter::serialize(const Dynamic& value) {
    switch (value.kind()) {
    case Dynamic::Kind::Null: out_ += 'n'; return;
    case Dynamic::Kind::Bool: out_ += value.asBool() ? 't' : 'f'; return;
    case Dynamic::Kind::Int: return writeInt(value.asInt());
    case Dynamic::Kind::Float: return writeFloat(value.asFloat());
    case Dynamic::Kind::String: return writeString(value.asString());
    case Dynamic::Kind::Array: return writeArray(*value.asArray());
    case Dynamic::Kind::Object: return writeObject(*value.asObject());
    case Dynamic::Kind::Function: fail("Cannot write a function");
    }
}

void SerializedValueWriter::writeTagged(char tag, size_t n) {
    out_ += tag;
    out_ += std::to_string(n);
}

void SerializedValueWriter::writeInt(int32_t i) {
    // Zero has its own tag: 0 gives "z", while -5 gives "i-5".
    if (i == 0) return void(out_ += 'z');
    out_ += 'i';
    out_ += std::to_string(i);
}

void SerializedValueWriter::writeFloat(double f) {
    if (std::isnan(f)) return void(out_ += 'k');
    if (std::isinf(f)) return void(out_ += f < 0 ? 'm' : 'p');
    char buf[32];
    // General form with at most 15 significant digits, so 1e20 is written "d1e+20".
    auto result = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 15);
    out_ += 'd';
    out_.append(buf, result.ptr);
}

void SerializedValueWriter::writeString(const std::string& s) {
    // The index is the table size before insertion, so strings get 0, 1, 2 in order of first
    // appearance; if "ab" was the first string, writing it again gives "R0".
    auto [it, added] = strings_.emplace(s, strings_.size());
    if (!added) {
        writeTagged('R', it->second);
        return;
    }
    std::string encoded = urlEncode(s);
    // The count is of the encoded bytes, so "a b" is written "y5:a%20b".
    writeTagged('y', encoded.size());
    out_ += ':';
    out_ += encoded;
}

void SerializedValueWriter::writeArray(const Array& a) {
    OpenContainer open(open_, &a, kMaxDepth);
    out_ += 'a';
    size_t nulls = 0;
    // Nulls are held back and emitted as one run: [1, null, null, null, 2] becomes "ai1u3i2h",
    // while a lone null stays "n".
    auto flushNulls = [&] {
        if (nulls == 1) out_ += 'n';
        if (nulls > 1) writeTagged('u', nulls);
        nulls = 0;
    };
    for (const Dynamic& item : a.items) {
        if (item.isNull()) {
            ++nulls;
            continue;
        }
        flushNulls();
        serialize(item);
    }
    flushNulls();
    out_ += 'h';
}

void SerializedValueWriter::writeObject(const Object& o) {
    // The class check comes before the guard, so a refused object never enters open_.
    if (!dynamic_cast<const AnonObject*>(&o)) fail("Cannot write value of class " + o.className());
    OpenContainer open(open_, &o, kMaxDepth);
    out_ += 'o';
    for (const std::string& name : o.listFieldNames()) {
        writeString(name);
        serialize(o.getFieldByName(name));
    }
    out_ += 'g';
}

std::string writeSerializedValue(const Dynamic& value) {
    // A fresh writer for each call, so string references never carry over between texts.
    SerializedValueWriter writer;
    writer.serialize(value);
    return writer.text();
}

} // namespace runtime
