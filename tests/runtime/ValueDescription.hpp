// describeValue: a typed, unambiguous text of a value for comparing reader results in tables.
// null, true, 5 (Int), f:1.5 (Float), "a\x00" (String, bytes outside 32..126 as \xNN),
// [a,b] (Array), {k:v} (AnonObject, field order), <ClassName> (other objects). A reference to a
// container already being described prints ^, a weak reference is prefixed with ~.
#pragma once

#include "runtime/Dynamic.hpp"
#include "runtime/Object.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

// An asset list of two entries as the writer emits it: 182 bytes, 11 strings, 3 references.
inline const std::string kWorkedExample =
    "aoy2:idy16:assets%2Fopn.daty4:pathR1y4:typey4:TEXTy4:sizei1523y7:preloadtgoR0y27:assets%2Ffont%2F"
    "Hannari.otfR2R7R3y4:FONTy9:classNamey32:__ASSET__assets_font_hannari_otfR5i58710R6tgh";

class ValueDescription {
public:
    std::string operator()(const runtime::Dynamic& v) {
        std::string weak = v.isWeak() && !v.isNull() ? "~" : "";
        return weak + describe(v);
    }

private:
    std::string describe(const runtime::Dynamic& v) {
        using K = runtime::Dynamic::Kind;
        switch (v.kind()) {
        case K::Null: return "null";
        case K::Bool: return v.asBool() ? "true" : "false";
        case K::Int: return std::to_string(v.asInt());
        case K::Float: return "f:" + runtime::floatToText(v.asFloat());
        case K::String: return quote(v.asString());
        case K::Function: return "<function>";
        case K::Array: return container(v.asArray().get(), [&] { return array(*v.asArray()); });
        case K::Object: return container(v.asObject().get(), [&] { return object(*v.asObject()); });
        }
        return "?";
    }
    template <class F> std::string container(const void* p, F body) {
        for (const void* q : open_)
            if (q == p) return "^";
        open_.push_back(p);
        std::string out = body();
        open_.pop_back();
        return out;
    }
    std::string array(const runtime::Array& a) {
        std::string out = "[";
        for (size_t i = 0; i < a.size(); ++i) out += (i ? "," : "") + (*this)(a.items[i]);
        return out + "]";
    }
    std::string object(const runtime::Object& o) {
        if (!dynamic_cast<const runtime::AnonObject*>(&o)) return "<" + o.className() + ">";
        std::string out = "{";
        bool first = true;
        for (const std::string& name : o.listFieldNames()) {
            out += (first ? "" : ",") + name + ":" + (*this)(o.getFieldByName(name));
            first = false;
        }
        return out + "}";
    }
    static std::string quote(const std::string& s) {
        std::string out = "\"";
        for (unsigned char c : s) {
            if (c >= 32 && c < 127 && c != '\\' && c != '"') {
                out += char(c);
            } else {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            }
        }
        return out + "\"";
    }

    std::vector<const void*> open_;
};

inline std::string describeValue(const runtime::Dynamic& v) { return ValueDescription()(v); }

} // namespace testsupport
