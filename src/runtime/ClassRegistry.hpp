// The class registry: every class of the program and of the layers, by full name, registered at
// start-up before ApplicationMain.main runs. Main thread only; filled once, then read.
#pragma once

#include "runtime/Dynamic.hpp"
#include "runtime/Object.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class SerializedValueReader;

struct ClassInfo {
    std::string name;     // full name, "openfl.display.Sprite"
    std::string baseName; // full name of the base class, "" for none
    // Makes an instance and runs its constructor with the argument list.
    std::function<ObjectPtr(const std::vector<Dynamic>&)> create;
    // Makes an instance without running its constructor (value serialization's class forms).
    std::function<ObjectPtr()> createEmpty;
    // The class's own reading routine for value serialization's custom data (`C`): reads the
    // instance's data from the reader; empty when the class has none.
    std::function<void(Object&, SerializedValueReader&)> readCustom;
    std::vector<std::string> staticNames;
    std::vector<std::string> memberNames;
};

struct EnumInfo {
    std::string name;
    std::vector<std::string> constructors; // in declaration order
};

class ClassRegistry {
public:
    static ClassRegistry& instance();

    // A second registration under the same name replaces the first.
    void add(ClassInfo info);
    void add(EnumInfo info);
    const ClassInfo* findClass(std::string_view name) const;
    const EnumInfo* findEnum(std::string_view name) const;
    // True when cls is the class named `name` or derives from it, by the registered base names.
    bool isSubclassOf(const ClassInfo* cls, std::string_view name) const;

private:
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
};

// A class reached by name only for its name and base: it has no creators.
inline ClassInfo namedClassInfo(std::string name, std::string baseName) {
    ClassInfo info;
    info.name = std::move(name);
    info.baseName = std::move(baseName);
    return info;
}

// Shorthand for a class with a default constructor: `create` ignores its arguments.
template <class T> ClassInfo classInfoOf(std::string name, std::string baseName) {
    ClassInfo info;
    info.name = std::move(name);
    info.baseName = std::move(baseName);
    info.create = [](const std::vector<Dynamic>&) -> ObjectPtr { return std::make_shared<T>(); };
    info.createEmpty = []() -> ObjectPtr { return std::make_shared<T>(); };
    return info;
}

// The class of that name, or nullptr.
const ClassInfo* resolveClassByName(std::string_view name);
// A new instance through the class's constructor; nullptr for a null class.
ObjectPtr instantiateClass(const ClassInfo* cls, const std::vector<Dynamic>& args);

} // namespace runtime
