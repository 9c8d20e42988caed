// ObjectKeyMap: a map keyed by any value (`M` of the value serialization text). Objects and
// arrays are keys by identity, other values by kind and value; entries keep insertion order and
// setting an existing key replaces its value in place.
#pragma once

#include "runtime/Object.hpp"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace runtime {

class ObjectKeyMap final : public Object {
public:
    std::string className() const override;

    void set(const Dynamic& key, const Dynamic& value);
    // The value for key, or null.
    Dynamic get(const Dynamic& key) const;
    const std::vector<std::pair<Dynamic, Dynamic>>& entries() const { return entries_; }

private:
    static std::string identity(const Dynamic& key);

    std::vector<std::pair<Dynamic, Dynamic>> entries_;
    std::map<std::string, size_t> index_; // identity of a key -> its place in entries_
};

} // namespace runtime
