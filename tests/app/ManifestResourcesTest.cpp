// ManifestResources.init: the asset root and the library path it derives from the program file
// or the configuration, the preload lists, and the font it registers.
#include "app/ManifestResources.hpp"
#include "app/AppClasses.hpp"
#include "lime/LimeClasses.hpp"
#include "lime/utils/Assets.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/OpenflClasses.hpp"
#include "openfl/text/Font.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Each case starts with the lime, openfl and app classes registered and LayerState reset, and it
// resets LayerState again on the way out; the font count checked after one init relies on that
// clean start.
class ManifestInit : public testing::Test {
protected:
    void SetUp() override {
        // Registration comes before any case resolves a class by name, as the font cases do with
        // the asset font classes.
        lime::registerClasses();
        openfl::registerClasses();
        registerAppClasses();
        openfl::LayerState::reset();
    }
    void TearDown() override { openfl::LayerState::reset(); }

    // Font files exist only once a case adds them with addFontFile; a case that adds none sees the
    // game font as missing.
    testsupport::FakeNative fake;
};

// The config is an anonymous object whose only field is rootPath, holding any Dynamic, including
// null, a number or empty text.
runtime::ObjectPtr configWithRoot(const runtime::Dynamic& root) {
    auto config = runtime::AnonObject::make();
    config->setFieldByName("rootPath", root);
    return config;
}

} // namespace

// Worked cases for the root: a program file "D:\\play\\game.exe" gives "D:\\play/", so the folder
// keeps its own separators and gains a '/' at the end. A configured rootPath is used in its text
// form as it stands, with no separator added: "data" stays "data" and 5 becomes "5". A null
// rootPath or a missing field falls back to the program folder.
TEST_F(ManifestInit, RootPathComesFromTheProgramFolderOrTheConfiguration) {
    struct Case {
        const char* label;
        runtime::ObjectPtr config;
        std::string executable;
        std::string root;
    };
    const Case cases[] = {
        {"windows program file", nullptr, "D:\\play\\game.exe", "D:\\play/"},
        {"posix program file", nullptr, "/opt/quillfen/quillfen", "/opt/quillfen/"},
        {"empty root", configWithRoot(""), "/opt/q/quillfen", ""},
        {"root without separator", configWithRoot("data"), "/opt/q/quillfen", "data"},
        {"root that is no text", configWithRoot(5), "/opt/q/quillfen", "5"},
        {"null root", configWithRoot(nullptr), "D:\\play\\game.exe", "D:\\play/"},
        {"no rootPath field", runtime::AnonObject::make(), "/opt/q/quillfen", "/opt/q/"},
    };
    // init runs again on the same fixture for each case, so every call must overwrite
    // defaultRootPath and the "default" library path instead of keeping the first ones.
    for (const Case& c : cases) {
        ManifestResources::init(c.config, c.executable);
        // The expected value is always an engaged optional, so even an empty root must be set and
        // not left unset.
        EXPECT_EQ(lime::utils::Assets::defaultRootPath, std::optional<std::string>(c.root)) << c.label;
        const std::string* library = lime::utils::Assets::libraryPaths.get("default");
        ASSERT_NE(library, nullptr) << c.label;
        // The library path is the root followed directly by "manifest/default.json": "data" gives
        // "datamanifest/default.json", and "D:\\play/" gives "D:\\play/manifest/default.json".
        EXPECT_EQ(*library, c.root + "manifest/default.json") << c.label;
    }
}

// Before any library named "default" is registered, init engages both preload lists, leaves the
// library list empty and lists the name "default" instead.
TEST_F(ManifestInit, ALibraryNotYetOpenIsListedByName) {
    ManifestResources::init(nullptr, "D:\\play\\game.exe");
    ASSERT_TRUE(ManifestResources::preloadLibraries.has_value());
    ASSERT_TRUE(ManifestResources::preloadLibraryNames.has_value());
    EXPECT_TRUE(ManifestResources::preloadLibraries->empty());
    EXPECT_EQ(*ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});
}

// Once a "default" library is registered, the next init lists the library object itself and no
// name; the size of 1 shows that the lists from the first call were replaced, not extended.
TEST_F(ManifestInit, AnOpenLibraryIsListedItselfAndEachCallStartsNewLists) {
    ManifestResources::init(nullptr, "/opt/q/quillfen");
    auto library = std::make_shared<lime::utils::AssetLibrary>();
    lime::utils::Assets::registerLibrary("default", library);
    ManifestResources::init(nullptr, "/opt/q/quillfen");
    ASSERT_EQ(ManifestResources::preloadLibraries->size(), 1u);
    EXPECT_EQ(ManifestResources::preloadLibraries->front(), library);
    EXPECT_TRUE(ManifestResources::preloadLibraryNames->empty());
}

TEST_F(ManifestInit, RegistersTheGameFontFromItsFileEachTime) {
    // The file is added under one font name, yet the registration is found below as
    // "HannariMincho".
    fake.addFontFile("assets/font/Hannari.otf", "IPAMincho");
    ManifestResources::init(nullptr, "/opt/q/quillfen");
    ASSERT_EQ(openfl::text::Font::enumerateFonts().size(), 1u);
    const auto first = openfl::text::Font::registeredByName("HannariMincho");
    ASSERT_NE(first, nullptr);
    // The class name is built from the asset path: "assets/font/Hannari.otf" becomes
    // "assets_font_hannari_otf", lowercased with '/' and '.' turned into '_', behind the openfl
    // prefix.
    EXPECT_EQ(first->className(), "__ASSET__OPENFL__assets_font_hannari_otf");
    EXPECT_EQ(first->fontPath(), std::optional<std::string>("assets/font/Hannari.otf"));
    EXPECT_EQ(first->fontPathWithoutDirectory(), std::optional<std::string>("Hannari.otf"));
    EXPECT_NE(first->handle(), nullptr);

    // A second init registers the font again instead of reusing the first registration, so the
    // count goes to 2 and the name now resolves to a new object.
    ManifestResources::init(nullptr, "/opt/q/quillfen");
    EXPECT_EQ(openfl::text::Font::enumerateFonts().size(), 2u);
    EXPECT_NE(openfl::text::Font::registeredByName("HannariMincho"), first);
}

// Started from another working folder: the font file is found under the program's folder, by
// both font classes (the media-layer one is made later, by the asset library).
TEST_F(ManifestInit, TheGameFontIsFoundUnderTheProgramFolderWhenTheWorkingFolderLacksIt) {
    const struct {
        const char* executable;
        const char* fontFile;
    } cases[] = {
        {"/opt/q/quillfen", "/opt/q/assets/font/Hannari.otf"},
        {"D:\\play\\game.exe", "D:\\play/assets/font/Hannari.otf"},
    };
    for (const auto& c : cases) {
        // The file exists only under the program folder; for the Windows case that folder is
        // written with a forward slash before "assets".
        fake.addFontFile(c.fontFile, "IPAMincho");
        ManifestResources::init(nullptr, c.executable);
        const auto font = openfl::text::Font::registeredByName("HannariMincho");
        ASSERT_NE(font, nullptr) << c.executable;
        EXPECT_NE(font->handle(), nullptr) << c.executable;
        // Although the file was opened from the program folder, the font keeps its relative asset
        // path.
        EXPECT_EQ(font->fontPath(), std::optional<std::string>("assets/font/Hannari.otf")) << c.executable;
        EXPECT_EQ(font->fontPathWithoutDirectory(), std::optional<std::string>("Hannari.otf"))
            << c.executable;
        EXPECT_EQ(font->unitsPerEm(), 1000) << c.executable;
        // The media-layer class, made by name with no arguments, must find the same file under the
        // program folder on its own.
        const auto media = std::dynamic_pointer_cast<lime::text::Font>(
            runtime::instantiateClass(runtime::resolveClassByName("__ASSET__assets_font_hannari_otf"), {}));
        ASSERT_NE(media, nullptr);
        EXPECT_NE(media->handle(), nullptr) << c.executable;
    }
}

// A missing file does not stop registration: the font is still listed by name, with no handle and
// 0 units per em, against 1000 for the opened file.
TEST_F(ManifestInit, AMissingFontFileStillRegistersTheFontWithoutAHandle) {
    ManifestResources::init(nullptr, "/opt/q/quillfen");
    const auto font = openfl::text::Font::registeredByName("HannariMincho");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->handle(), nullptr);
    EXPECT_EQ(font->unitsPerEm(), 0);
}

TEST_F(ManifestInit, BothFontClassesAreMadeByNameWithTheGameFontsFields) {
    fake.addFontFile("assets/font/Hannari.otf", "IPAMincho");
    for (const char* name :
         {"__ASSET__OPENFL__assets_font_hannari_otf", "__ASSET__assets_font_hannari_otf"}) {
        const runtime::ClassInfo* cls = runtime::resolveClassByName(name);
        ASSERT_NE(cls, nullptr) << name;
        auto font = std::dynamic_pointer_cast<lime::text::Font>(runtime::instantiateClass(cls, {}));
        ASSERT_NE(font, nullptr) << name;
        EXPECT_EQ(font->name(), std::optional<std::string>("HannariMincho")) << name;
        EXPECT_EQ(font->fontPath(), std::optional<std::string>("assets/font/Hannari.otf")) << name;
        EXPECT_NE(font->handle(), nullptr) << name;
        // createEmpty skips the construction that loads the file, so it yields a font with no path
        // and no handle.
        auto empty = std::dynamic_pointer_cast<lime::text::Font>(cls->createEmpty());
        ASSERT_NE(empty, nullptr) << name;
        EXPECT_EQ(empty->fontPath(), std::nullopt) << name;
        EXPECT_EQ(empty->handle(), nullptr) << name;
    }
    // Only the openfl class is checked against openfl.text.Font.
    EXPECT_TRUE(runtime::ClassRegistry::instance().isSubclassOf(
        runtime::resolveClassByName("__ASSET__OPENFL__assets_font_hannari_otf"), "openfl.text.Font"));
}
