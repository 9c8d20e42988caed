// Fuzzes the value serialization reader: any text ends in a value or a runtime::Error, and the
// value's text form (keys that are containers take it too) ends however shared the tree. A value
// small enough to write must survive writing and reading back unchanged.
// fuzz-link: quillfen_runtime
#include "runtime/ClassRegistry.hpp"
#include "runtime/Error.hpp"
#include "runtime/Object.hpp"
#include "runtime/SerializedValueReader.hpp"
#include "runtime/SerializedValueWriter.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Counts the elements a writer would visit (shared values once per path), up to a budget; false
// for trees too large to write, or holding themselves (which the writer refuses).
class TreeSize {
public:
    explicit TreeSize(size_t budget) : budget_(budget) {}
    bool small(const runtime::Dynamic& v) {
        if (budget_ == 0) return false;
        --budget_;
        const void* container =
            v.isArray() ? static_cast<const void*>(v.asArray().get()) : v.asObject().get();
        if (!container) return true;
        if (std::find(open_.begin(), open_.end(), container) != open_.end()) return false;
        open_.push_back(container);
        bool fits = children(v);
        open_.pop_back();
        return fits;
    }

private:
    bool children(const runtime::Dynamic& v) {
        if (runtime::ArrayPtr a = v.asArray()) {
            for (const runtime::Dynamic& item : a->items)
                if (!small(item)) return false;
        } else if (auto o = v.as<runtime::AnonObject>()) {
            for (const std::string& name : o->listFieldNames())
                if (!small(o->getFieldByName(name))) return false;
        }
        return true;
    }

    size_t budget_;
    std::vector<const void*> open_;
};

void checkRoundTrip(const runtime::Dynamic& value) {
    std::string text;
    try {
        text = runtime::writeSerializedValue(value);
    } catch (const runtime::Error&) {
        return; // cycles, class instances: not writable
    }
    if (runtime::writeSerializedValue(runtime::readSerializedValue(text)) != text) std::abort();
}

// A class and an enumeration, so the class forms get past their lookups.
void registerFuzzTypes() {
    runtime::ClassInfo point = runtime::classInfoOf<runtime::AnonObject>("fuzz.Point", "");
    point.readCustom = [](runtime::Object& o, runtime::SerializedValueReader& reader) {
        o.setFieldByName("data", reader.unserialize());
    };
    runtime::ClassRegistry::instance().add(std::move(point));
    runtime::ClassRegistry::instance().add(runtime::EnumInfo{"fuzz.Color", {"Red", "Green", "Rgb"}});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    registerFuzzTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    runtime::Dynamic value;
    try {
        value = runtime::readSerializedValue(text);
    } catch (const runtime::Error&) {
        return 0;
    }
    (void)value.toText();
    if (TreeSize(100000).small(value)) checkRoundTrip(value);
    return 0;
}
