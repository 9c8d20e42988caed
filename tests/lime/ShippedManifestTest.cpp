// The manifest that the build writes beside the game: every file under assets/ is listed, with
// its true size and the type of its kind, preloaded, and the font with its asset class.
#include "lime/utils/AssetLibrary.hpp"
#include "lime/utils/AssetManifest.hpp"
#include "lime/utils/FileReader.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(ShippedManifest, ListsEveryAssetFileWithItsSizeAndType) {
    const std::string game = QUILLFEN_GAME_DIR;
    const auto text = lime::utils::readFile(game + "/manifest/default.json");
    if (!text) GTEST_SKIP() << "the game folder has no manifest yet";
    const auto manifest = lime::utils::AssetManifest::parse(*text, game + "/");
    ASSERT_TRUE(manifest);
    const auto library = lime::utils::AssetLibrary::fromManifest(*manifest);
    ASSERT_TRUE(library);
    int files = 0;
    for (const auto& item : fs::recursive_directory_iterator(game + "/assets")) {
        if (!item.is_regular_file() || item.path().filename().string()[0] == '.') continue;
        ++files;
        const std::string id = fs::relative(item.path(), game).generic_string();
        const auto* e = library->entry(id);
        ASSERT_TRUE(e) << id << " is not listed";
        EXPECT_EQ(e->path, game + "//" + id);
        EXPECT_EQ(e->size, static_cast<int32_t>(fs::file_size(item.path()))) << id;
        EXPECT_TRUE(e->preload) << id;
        const std::string ext = item.path().extension().string();
        if (ext == ".dat") {
            EXPECT_EQ(e->type, "TEXT") << id;
        }
        if (ext == ".jpg") {
            EXPECT_EQ(e->type, "IMAGE") << id;
        }
        if (ext == ".wav") {
            EXPECT_EQ(e->type, "SOUND") << id;
        }
        if (ext == ".otf") {
            EXPECT_EQ(e->type, "FONT") << id;
            EXPECT_TRUE(e->hasClass) << id;
        }
    }
    EXPECT_GT(files, 0);
}

} // namespace
