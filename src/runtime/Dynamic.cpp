/*
 * Implements Dynamic's reads, calls, text form and equality over a variant whose alternative index
 * selects the kind, with weak alternatives counting as null once their target has expired. The
 * text form records containers already written in thread-local state. TextFormScope opens this
 * record on entry to each appendText and clears it when the outermost scope ends, so nested and
 * recursive calls share one record.
 */
#include "runtime/Dynamic.hpp"

#include "runtime/Error.hpp"
#include "runtime/Object.hpp"

#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace runtime {

// Null pointers are not stored, so a null array, function or object stays the monostate and reads
// as null.
Dynamic::Dynamic(ArrayPtr a) {
    if (a) value_ = std::move(a);
}
Dynamic::Dynamic(FunctionPtr f) {
    if (f) value_ = std::move(f);
}
Dynamic::Dynamic(ObjectPtr o, int) {
    if (o) value_ = std::move(o);
}

Dynamic Dynamic::weakRef(const ObjectPtr& o) {
    Dynamic d;
    if (o) d.value_ = WeakObject(o);
    return d;
}
Dynamic Dynamic::weakRef(const ArrayPtr& a) {
    Dynamic d;
    if (a) d.value_ = WeakArray(a);
    return d;
}
Dynamic Dynamic::function(Function f) { return Dynamic(std::make_shared<const Function>(std::move(f))); }

Dynamic::Kind Dynamic::kind() const {
    // The case numbers follow the order of the variant's alternatives in Dynamic.hpp, and
    // reordering that list needs a matching change here.
    switch (value_.index()) {
    case 1: return Kind::Bool;
    case 2: return Kind::Int;
    case 3: return Kind::Float;
    case 4: return Kind::String;
    case 5: return Kind::Object;
    case 6: return Kind::Array;
    case 7: return Kind::Function;
    // An expired weak reference reads as Null, so a back-edge whose target is freed prints and
    // compares as null.
    case 8: return std::get<WeakObject>(value_).expired() ? Kind::Null : Kind::Object;
    case 9: return std::get<WeakArray>(value_).expired() ? Kind::Null : Kind::Array;
    default: return Kind::Null;
    }
}

bool Dynamic::isWeak() const { return value_.index() == 8 || value_.index() == 9; }

bool Dynamic::asBool() const {
    const bool* b = std::get_if<bool>(&value_);
    return b ? *b : false;
}
int32_t Dynamic::asInt() const {
    const int32_t* i = std::get_if<int32_t>(&value_);
    return i ? *i : 0;
}
double Dynamic::asFloat() const {
    if (const double* f = std::get_if<double>(&value_)) return *f;
    if (const int32_t* i = std::get_if<int32_t>(&value_)) return *i;
    return 0.0;
}
const std::string& Dynamic::asString() const {
    static const std::string empty;
    const std::string* s = std::get_if<std::string>(&value_);
    return s ? *s : empty;
}
ObjectPtr Dynamic::asObject() const {
    if (const ObjectPtr* o = std::get_if<ObjectPtr>(&value_)) return *o;
    if (const WeakObject* w = std::get_if<WeakObject>(&value_)) return w->lock();
    return nullptr;
}
ArrayPtr Dynamic::asArray() const {
    if (const ArrayPtr* a = std::get_if<ArrayPtr>(&value_)) return *a;
    if (const WeakArray* w = std::get_if<WeakArray>(&value_)) return w->lock();
    return nullptr;
}
FunctionPtr Dynamic::asFunction() const {
    const FunctionPtr* f = std::get_if<FunctionPtr>(&value_);
    return f ? *f : nullptr;
}

Dynamic Dynamic::call(const std::vector<Dynamic>& args) const {
    FunctionPtr f = asFunction();
    if (!f) throwError("Invalid call");
    return (*f)(args);
}

std::string floatToText(double f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f < 0 ? "-Infinity" : "Infinity";
    char buf[32];
    // %.15g keeps at most 15 significant digits, so 0.1 prints as 0.1 and 1e21 as 1e+21.
    std::snprintf(buf, sizeof buf, "%.15g", f);
    return buf;
}

namespace detail {
namespace {
thread_local std::unordered_set<const void*> containersWritten;
thread_local int textFormDepth = 0;
} // namespace
TextFormScope::TextFormScope() { ++textFormDepth; }
TextFormScope::~TextFormScope() {
    // Clearing only at depth zero lets one record span a whole text form, nested element and
    // object calls included.
    if (--textFormDepth == 0) containersWritten.clear();
}
bool firstInTextForm(const void* container) { return containersWritten.insert(container).second; }
} // namespace detail

std::string Dynamic::toText() const {
    std::string out;
    appendText(out);
    return out;
}

void Dynamic::appendText(std::string& out) const {
    detail::TextFormScope scope;
    switch (kind()) {
    case Kind::Null: out += "null"; return;
    case Kind::Bool: out += asBool() ? "true" : "false"; return;
    case Kind::Int: out += std::to_string(asInt()); return;
    case Kind::Float: out += floatToText(asFloat()); return;
    case Kind::String: out += asString(); return;
    case Kind::Function: out += "<function>"; return;
    case Kind::Object: asObject()->appendText(out); return;
    case Kind::Array: break;
    }
    ArrayPtr a = asArray();
    // Empty arrays print [] without being recorded, so repeats of them never turn into [...].
    if (a->items.empty()) return void(out += "[]");
    // A second meeting of the same array, whether shared or holding itself, prints [...] instead
    // of recursing.
    if (!detail::firstInTextForm(a.get())) return void(out += "[...]");
    out += '[';
    for (size_t i = 0; i < a->items.size(); ++i) {
        if (i) out += ',';
        a->items[i].appendText(out);
    }
    out += ']';
}

bool operator==(const Dynamic& a, const Dynamic& b) {
    using K = Dynamic::Kind;
    K ka = a.kind(), kb = b.kind();
    // Numbers compare as doubles, so Int 1 equals Float 1.0, and NaN equals nothing, itself
    // included.
    if (a.isNumber() && b.isNumber()) return a.asFloat() == b.asFloat();
    if (ka != kb) return false;
    switch (ka) {
    case K::Null: return true;
    case K::Bool: return a.asBool() == b.asBool();
    case K::String: return a.asString() == b.asString();
    // Objects compare by pointer identity, and asObject locks weak references, so a weak and a
    // strong reference to one object are equal.
    case K::Object: return a.asObject() == b.asObject();
    case K::Array: return a.asArray() == b.asArray();
    case K::Function: return a.asFunction() == b.asFunction();
    default: return false;
    }
}

} // namespace runtime
