// SerializedValueReader: reads one value of the value serialization text (the manifest's asset
// list). One reader is one reading: its string table and reference table live as long as it.
// Every error is thrown as a plain text (runtime::Error over a String); the `x` form throws the
// value it reads. A failed reading leaves no partial value behind.
//
// Shared and self-containing trees: `r` gives the very value of the reference table. When it
// names a container still being built (an ancestor of the read position) it is stored as a weak
// reference (Dynamic::weakRef); a reference to a completed value is strong. Strong edges are so
// acyclic, and dropping the root frees the whole tree; a back-edge reads as null once the
// container it names is gone (for instance when only a sub-tree was kept).
//
// Safety bounds of this reader (no real asset list comes near them):
// - nesting deeper than kMaxDepth values fails with "Nesting too deep at position " + p;
// - a `u` run below 1 fails with "Invalid null run length"; null runs adding more than
//   kMaxRunNulls nulls in one reading fail with "Too many nulls in runs at position " + p;
// - `R` strings adding up to more than kMaxStringRefBytes bytes in one reading (each `R` copies
//   its string) fail with "Too many string bytes in references at position " + p;
// - keys and names that are containers take their whole text form, field names inside included
//   (so each level of keys can double it): such texts adding up to more than
//   kMaxContainerTextBytes bytes in one reading fail with
//   "Too many bytes in container texts at position " + p.
//
// Keys (`o`, `b`, `c`) and the names of classes and enumerations are taken in their text form
// (Dynamic::toText: each container written once, however shared); a null key fails with
// "Invalid object key", a null name is "null".
//
// Other forms give the runtime value classes ValueList (l), StringValueMap (b), IntKeyMap (q),
// ObjectKeyMap (M), DateValue (v), ByteBuffer (s), EnumValue (w, j) and ClassValue (A, B); `c`
// and `C` create instances through ClassInfo::createEmpty ("Cannot create class " + name when
// the class has none), and `C` reads through ClassInfo::readCustom ("Invalid custom data" when
// the class has none). `w` with a constructor name the enumeration does not list fails with
// "Unknown enum constructor " + name.
#pragma once

#include "runtime/ClassRegistry.hpp"
#include "runtime/Dynamic.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class SerializedValueReader {
public:
    static constexpr size_t kMaxDepth = 512;
    static constexpr size_t kMaxRunNulls = size_t(1) << 20;
    static constexpr size_t kMaxStringRefBytes = size_t(1) << 26;
    static constexpr size_t kMaxContainerTextBytes = size_t(1) << 20;

    // Finds classes and enumerations by name; an empty function, or nullptr, means none.
    struct Resolver {
        std::function<const ClassInfo*(std::string_view)> resolveClass;
        std::function<const EnumInfo*(std::string_view)> resolveEnum;
    };
    // The resolver that asks the program's class registry.
    static Resolver defaultResolver();

    // The text must outlive the reader.
    explicit SerializedValueReader(std::string_view text);

    // Replaces the resolver; std::nullopt installs one that never finds anything.
    void setResolver(std::optional<Resolver> resolver);

    // Reads the next value at the read position. Classes' own reading routines (`C`) call it too.
    Dynamic unserialize();

    size_t position() const { return pos_; }
    size_t stringCount() const { return strings_.size(); }
    size_t referenceCount() const { return refs_.size(); }

private:
    struct Reference {
        Dynamic value;
        bool building; // still being read: references to it are weak
    };

    Dynamic readValue();
    Dynamic readTagged(int tag, size_t tagPos);
    Dynamic readString();
    Dynamic readStringRef();
    std::string readStringBody();
    const std::string& readStringRefBody();
    Dynamic readReference();
    Dynamic readArray();
    Dynamic readObject();
    Dynamic readList();
    Dynamic readStringMap();
    Dynamic readIntMap();
    Dynamic readObjectMap();
    Dynamic readDate();
    Dynamic readBytes();
    Dynamic readException();
    Dynamic readClassInstance();
    Dynamic readCustom();
    Dynamic readEnumByName();
    Dynamic readEnumByIndex();
    Dynamic readClass();
    Dynamic readEnum();
    void readFields(Object& target);
    void appendNullRun(std::vector<Dynamic>& items);
    ObjectPtr createEmpty(const ClassInfo& cls);
    Dynamic makeEnumValue(const EnumInfo& e, size_t index, std::vector<Dynamic> args);
    std::vector<Dynamic> readEnumArgs();
    std::string readKey();
    std::string readName();
    std::string textForm(const Dynamic& value, size_t at);
    const ClassInfo* findClass(const std::string& name) const;
    const EnumInfo* findEnum(const std::string& name) const;
    size_t enter(Dynamic value, bool building);
    void complete(size_t ref);
    int32_t readInt();
    double readFloat();
    int peek() const; // the byte at the read position, -1 past the end
    size_t remaining() const;

    std::string_view text_;
    size_t pos_ = 0; // may pass the end (dates, `j`): reads there see the end
    size_t depth_ = 0;
    size_t runNulls_ = 0;
    size_t stringRefBytes_ = 0;
    size_t containerTextBytes_ = 0;
    std::vector<std::string> strings_;
    std::vector<Reference> refs_;
    Resolver resolver_;
};

// Reads one value from the text with the default resolver; a missing text reads like an empty one.
Dynamic readSerializedValue(std::string_view text);
Dynamic readSerializedValue(const std::optional<std::string>& text);
Dynamic readSerializedValue(const std::string& text);
Dynamic readSerializedValue(const char* text);

} // namespace runtime
