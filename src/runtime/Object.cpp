/*
 * Gives every object a default by-name interface, with no fields and ignored writes, and a text
 * form. AnonObject keeps its fields in a vector in first-set order and finds them through a
 * name-to-position index. Every change must keep the vector and the index in step.
 */
#include "runtime/Object.hpp"

namespace runtime {

bool Object::hasFieldByName(std::string_view) const { return false; }
Dynamic Object::getFieldByName(std::string_view) const { return {}; }
void Object::setFieldByName(std::string_view, const Dynamic&) {}
std::vector<std::string> Object::listFieldNames() const { return {}; }
std::string Object::toText() const {
    // The scope spans the whole text form, so nested appendText calls can tell that a container
    // was already met.
    detail::TextFormScope scope;
    std::string out;
    appendText(out);
    return out;
}
void Object::appendText(std::string& out) const { out += "[object " + className() + "]"; }

bool AnonObject::hasFieldByName(std::string_view name) const { return index_.find(name) != index_.end(); }

Dynamic AnonObject::getFieldByName(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? Dynamic() : fields_[it->second].second;
}

void AnonObject::setFieldByName(std::string_view name, const Dynamic& value) {
    auto it = index_.find(name);
    if (it != index_.end()) {
        fields_[it->second].second = value;
        return;
    }
    // A new name takes the next position, which is the vector's size before the append.
    index_.emplace(std::string(name), fields_.size());
    fields_.emplace_back(std::string(name), value);
}

std::vector<std::string> AnonObject::listFieldNames() const {
    std::vector<std::string> out;
    out.reserve(fields_.size());
    for (const auto& f : fields_) out.push_back(f.first);
    return out;
}

bool AnonObject::removeField(std::string_view name) {
    auto it = index_.find(name);
    if (it == index_.end()) return false;
    size_t at = it->second;
    index_.erase(it);
    fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(at));
    // Later fields each moved down by one. Removing b from a, b, c turns c's position 2 into 1.
    for (auto& [key, pos] : index_)
        if (pos > at) --pos;
    return true;
}

void AnonObject::appendText(std::string& out) const {
    // An empty object prints "{}" before the repeat check, so it never shows as "{...}".
    if (fields_.empty()) return void(out += "{}");
    if (!detail::firstInTextForm(this)) return void(out += "{...}");
    out += "{ ";
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (i) out += ", ";
        out += fields_[i].first;
        out += " : ";
        fields_[i].second.appendText(out);
    }
    out += " }";
}

} // namespace runtime
