// StringKeyMap: a map keyed by text, iterated in key order (a fixed order, as readers rely on).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

template <class V> class StringKeyMap {
public:
    void set(std::string_view key, V value) { map_.insert_or_assign(std::string(key), std::move(value)); }
    bool exists(std::string_view key) const { return map_.find(key) != map_.end(); }
    // The value for key, or nullptr when there is none.
    const V* get(std::string_view key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    V* get(std::string_view key) {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    bool remove(std::string_view key) {
        auto it = map_.find(key);
        if (it == map_.end()) return false;
        map_.erase(it);
        return true;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (const auto& [k, v] : map_) out.push_back(k);
        return out;
    }
    size_t size() const { return map_.size(); }
    void clear() { map_.clear(); }
    auto begin() const { return map_.begin(); }
    auto end() const { return map_.end(); }

private:
    std::map<std::string, V, std::less<>> map_;
};

} // namespace runtime
