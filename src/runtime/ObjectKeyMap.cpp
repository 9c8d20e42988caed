/*
 * Reports the map's class name and turns each key into an identity text. One ordered index maps
 * these texts to entries, which are kept in insertion order. set and get both go through identity,
 * so two keys match exactly when their identity texts are equal.
 */
#include "runtime/ObjectKeyMap.hpp"

#include <cstdio>

namespace runtime {

std::string ObjectKeyMap::className() const { return "haxe.ds.ObjectMap"; }

namespace {
std::string tagged(char kind, const std::string& text) {
    std::string out(1, kind);
    out += text;
    return out;
}
} // namespace

std::string ObjectKeyMap::identity(const Dynamic& key) {
    const void* address = nullptr;
    switch (key.kind()) {
    case Dynamic::Kind::Object: address = key.asObject().get(); break;
    case Dynamic::Kind::Array: address = key.asArray().get(); break;
    case Dynamic::Kind::Function: address = key.asFunction().get(); break;
    // The one-letter tag keeps kinds apart: the string "1" becomes "s1", while a number whose text
    // is 1 becomes "v1".
    case Dynamic::Kind::String: return tagged('s', key.asString());
    case Dynamic::Kind::Null: return "n";
    default: return tagged('v', key.toText()); // Booleans and numbers: by value
    }
    char buf[32];
    // Containers and functions are told apart by address only, so two arrays with equal contents
    // are separate keys.
    std::snprintf(buf, sizeof buf, "@%p", address);
    return buf;
}

void ObjectKeyMap::set(const Dynamic& key, const Dynamic& value) {
    // emplace inserts only for a new identity. For an existing one the value is replaced, and the
    // first key and its position stay.
    auto [it, added] = index_.emplace(identity(key), entries_.size());
    if (added)
        entries_.emplace_back(key, value);
    else
        entries_[it->second].second = value;
}

Dynamic ObjectKeyMap::get(const Dynamic& key) const {
    auto it = index_.find(identity(key));
    return it == index_.end() ? Dynamic() : entries_[it->second].second;
}

} // namespace runtime
