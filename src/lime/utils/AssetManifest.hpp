// lime.utils.AssetManifest: an asset library's description as read from its JSON manifest: the
// library class and its arguments, the decoded asset list and the manifest root under which the
// entries' paths lie. Only reads; entries are interpreted by AssetLibrary.
#pragma once

#include "runtime/Dynamic.hpp"
#include "runtime/Text.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace lime::utils {

class AssetManifest {
public:
    runtime::NullableString name;
    // Full class name of the library class; null: the plain asset library.
    runtime::NullableString libraryType;
    std::vector<runtime::Dynamic> libraryArgs;
    // The decoded asset list: an array of anonymous objects, one per entry, as the text gave it.
    runtime::Dynamic assets;
    // The manifest root: the root path given when reading, joined with the manifest's "rootPath".
    runtime::NullableString rootPath;
    int version = 2;

    // Reads a manifest text with the root path R. An empty text or a top-level JSON null gives
    // nullptr. The JSON reader's and the asset list reader's errors are thrown as they are. A
    // top-level value that is no object gives a manifest without an asset list.
    static std::shared_ptr<AssetManifest> parse(std::string_view text,
                                                const runtime::NullableString& rootPath);

    // The manifest root from R and a "rootPath" value.
    static runtime::NullableString manifestRoot(const runtime::NullableString& root,
                                                const runtime::NullableString& manifestRootPath);
};

} // namespace lime::utils
