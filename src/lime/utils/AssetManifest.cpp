/*
 * Turns a manifest's JSON text into an AssetManifest. Text fields are read as text and the library
 * arguments as a list. The asset list is a serialized value held in a text field. The root path
 * joins the caller's root with the manifest's own. Parse and decode errors pass through uncaught.
 */
#include "lime/utils/AssetManifest.hpp"

#include "runtime/JsonReader.hpp"
#include "runtime/Object.hpp"
#include "runtime/SerializedValueReader.hpp"

namespace lime::utils {

using runtime::Dynamic;
using runtime::NullableString;

namespace {
// A value where a text is expected: its text form, null staying null.
NullableString textOf(const Dynamic& value) {
    if (value.isNull()) return std::nullopt;
    return value.toText();
}

std::vector<Dynamic> argsOf(const Dynamic& value) {
    if (!value.isArray()) return {};
    return value.asArray()->items;
}
} // namespace

NullableString AssetManifest::manifestRoot(const NullableString& root,
                                           const NullableString& manifestRootPath) {
    // A missing or empty side gives the other side unchanged; with both present the result is root
    // "/" own, e.g. "assets" and "ui" give "assets/ui".
    if (!root || root->empty()) return manifestRootPath;
    if (!manifestRootPath || manifestRootPath->empty()) return root;
    return *root + "/" + *manifestRootPath;
}

std::shared_ptr<AssetManifest> AssetManifest::parse(std::string_view text, const NullableString& rootPath) {
    if (text.empty()) return nullptr;
    const Dynamic json = runtime::parseJson(text);
    if (json.isNull()) return nullptr;
    auto manifest = std::make_shared<AssetManifest>();
    const runtime::ObjectPtr object = json.asObject();
    if (!object) {
        manifest->rootPath = rootPath;
        return manifest;
    }
    manifest->name = textOf(object->getFieldByName("name"));
    manifest->libraryType = textOf(object->getFieldByName("libraryType"));
    manifest->libraryArgs = argsOf(object->getFieldByName("libraryArgs"));
    // The asset list arrives as a text that the serialized-value reader decodes.
    manifest->assets = runtime::readSerializedValue(textOf(object->getFieldByName("assets")));
    NullableString ownRoot;
    if (object->hasFieldByName("rootPath")) ownRoot = textOf(object->getFieldByName("rootPath"));
    manifest->rootPath = manifestRoot(rootPath, ownRoot);
    return manifest;
}

} // namespace lime::utils
