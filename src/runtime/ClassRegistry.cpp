/*
 * Keeps registered classes and enumerations in lists searched linearly by name, and the one
 * registry is a function-local static created on the first call of instance(). Lookups hand out
 * raw pointers to unique_ptr-owned entries, so those pointers stay valid when the lists grow, and
 * a second registration under a name overwrites its entry in place.
 */
#include "runtime/ClassRegistry.hpp"

namespace runtime {

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(ClassInfo info) {
    for (auto& c : classes_)
        if (c->name == info.name) {
            *c = std::move(info);
            return;
        }
    classes_.push_back(std::make_unique<ClassInfo>(std::move(info)));
}

void ClassRegistry::add(EnumInfo info) {
    for (auto& e : enums_)
        if (e->name == info.name) {
            *e = std::move(info);
            return;
        }
    enums_.push_back(std::make_unique<EnumInfo>(std::move(info)));
}

const ClassInfo* ClassRegistry::findClass(std::string_view name) const {
    for (const auto& c : classes_)
        if (c->name == name) return c.get();
    return nullptr;
}

const EnumInfo* ClassRegistry::findEnum(std::string_view name) const {
    for (const auto& e : enums_)
        if (e->name == name) return e.get();
    return nullptr;
}

bool ClassRegistry::isSubclassOf(const ClassInfo* cls, std::string_view name) const {
    // Bounded walk: a mistaken registration loop must not hang.
    for (int depth = 0; cls && depth < 64; ++depth) {
        if (cls->name == name) return true;
        // An empty base name ends the walk, and so does a base name that was never registered;
        // either way the answer is false unless a match came earlier.
        cls = cls->baseName.empty() ? nullptr : findClass(cls->baseName);
    }
    return false;
}

const ClassInfo* resolveClassByName(std::string_view name) {
    return ClassRegistry::instance().findClass(name);
}

ObjectPtr instantiateClass(const ClassInfo* cls, const std::vector<Dynamic>& args) {
    if (!cls || !cls->create) return nullptr;
    return cls->create(args);
}

} // namespace runtime
