// Dynamic: the untyped value of the program (null, Bool, Int, Float, String, object, array, function).
// Objects and arrays are shared by reference. A value may hold a weak reference to an object or
// array: readers use it for back-edges of self-containing trees, so cycles never keep memory alive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace runtime {

class Object;
class Array;
class Dynamic;

using ObjectPtr = std::shared_ptr<Object>;
using ArrayPtr = std::shared_ptr<Array>;
using Function = std::function<Dynamic(const std::vector<Dynamic>&)>;
using FunctionPtr = std::shared_ptr<const Function>;

class Dynamic {
public:
    enum class Kind { Null, Bool, Int, Float, String, Object, Array, Function };

    Dynamic() = default;
    Dynamic(std::nullptr_t) {}
    Dynamic(bool b) : value_(b) {}
    Dynamic(int32_t i) : value_(i) {}
    Dynamic(double f) : value_(f) {}
    Dynamic(std::string s) : value_(std::move(s)) {}
    Dynamic(std::string_view s) : value_(std::string(s)) {}
    Dynamic(const char* s) : value_(std::string(s)) {}
    Dynamic(ArrayPtr a);
    Dynamic(FunctionPtr f);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Dynamic(std::shared_ptr<T> o) : Dynamic(std::static_pointer_cast<Object>(std::move(o)), 0) {}

    // A non-owning reference; reads as null once the target is gone.
    static Dynamic weakRef(const ObjectPtr& o);
    static Dynamic weakRef(const ArrayPtr& a);
    static Dynamic function(Function f);

    Kind kind() const;
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isFloat() const { return kind() == Kind::Float; }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return kind() == Kind::String; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isFunction() const { return kind() == Kind::Function; }
    bool isWeak() const;

    // Typed reads. Each expects its kind (asFloat also takes an Int); a wrong kind gives the
    // zero value: false, 0, 0.0, the empty string, null.
    bool asBool() const;
    int32_t asInt() const;
    double asFloat() const;
    const std::string& asString() const;
    ObjectPtr asObject() const;
    ArrayPtr asArray() const;
    FunctionPtr asFunction() const;
    template <class T> std::shared_ptr<T> as() const { return std::dynamic_pointer_cast<T>(asObject()); }

    // Calls a function value; calling anything else throws "Invalid call".
    Dynamic call(const std::vector<Dynamic>& args = {}) const;

    // The value's text form: null as "null", true/false, decimal integers, floats with at most
    // 15 significant digits, strings unchanged, arrays as [a,b], objects by their own text form.
    // One text form writes each non-empty container once; a later meeting of it (a shared
    // sub-tree, or a container holding itself) prints "[...]" or "{...}", so the text grows
    // linearly with the tree as stored, however much of it is shared.
    std::string toText() const;
    // Appends the text form to `out`, as a part of the text form being written on this thread.
    void appendText(std::string& out) const;

    // Equality as the program compares values: numbers by value (Int and Float alike), strings
    // by bytes, objects, arrays and functions by identity, null equal only to null.
    friend bool operator==(const Dynamic& a, const Dynamic& b);

private:
    Dynamic(ObjectPtr o, int);
    using WeakObject = std::weak_ptr<Object>;
    using WeakArray = std::weak_ptr<Array>;
    std::variant<std::monostate, bool, int32_t, double, std::string, ObjectPtr, ArrayPtr, FunctionPtr,
                 WeakObject, WeakArray>
        value_;
};

namespace detail {
// One text form being written on this thread; nested scopes belong to the outermost one.
class TextFormScope {
public:
    TextFormScope();
    ~TextFormScope();
    TextFormScope(const TextFormScope&) = delete;
    TextFormScope& operator=(const TextFormScope&) = delete;
};
// True the first time a container is met in the current text form (needs a TextFormScope).
bool firstInTextForm(const void* container);
} // namespace detail

// Text form of a float: at most 15 significant digits, "NaN", "Infinity", "-Infinity".
std::string floatToText(double f);

// A shared, ordered sequence of values.
class Array {
public:
    Array() = default;
    explicit Array(std::vector<Dynamic> items) : items(std::move(items)) {}
    static ArrayPtr make(std::vector<Dynamic> items = {}) {
        return std::make_shared<Array>(std::move(items));
    }
    // Reading past the end gives null, as the program's arrays do.
    Dynamic at(size_t i) const { return i < items.size() ? items[i] : Dynamic(); }
    size_t size() const { return items.size(); }
    std::vector<Dynamic> items;
};

} // namespace runtime
