// Manifest text in, an asset library or an error text out: the JSON reader, the asset list
// reader and the entry rules must never crash, hang or leak on any input.
// fuzz-link: quillfen_lime
#include "lime/utils/AssetLibrary.hpp"
#include "lime/utils/AssetManifest.hpp"
#include "lime/utils/AssetType.hpp"
#include "runtime/Error.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void exercise(const lime::utils::AssetLibrary& library) {
    using lime::utils::AssetType;
    for (const AssetType type : {AssetType::Binary, AssetType::Text, AssetType::Image, AssetType::Font,
                                 AssetType::Sound, AssetType::Music, AssetType::Template})
        (void)library.exists("assets/a.txt", type);
    (void)library.bytesTotal();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto manifest = lime::utils::AssetManifest::parse(text, std::string("/game/"));
        if (!manifest) return 0;
        if (const auto library = lime::utils::AssetLibrary::fromManifest(*manifest)) exercise(*library);
    } catch (const runtime::Error&) {
        // A rejected manifest: its text is what start-up would report.
    }
    return 0;
}
