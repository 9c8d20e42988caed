// GamePack: the game's content in a temporary folder, for runs of Main on the fake native module:
// one-colour pictures under their names, short sounds, the font, and the three event files the
// test gives. It opens (and preloads) the library "default" from a manifest of those files, and
// shuts the library and the display layer's cache again with the object.
#pragma once

#include "app/AppClasses.hpp"
#include "lime/LimeClasses.hpp"
#include "lime/TempAssets.hpp"
#include "lime/utils/Preloader.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/OpenflClasses.hpp"
#include "openfl/text/Font.hpp"
#include "openfl/utils/Assets.hpp"
#include "support/FakeNative.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct GameFiles {
    std::string opening = "opening";
    std::string pool;
    std::string endings = "low:middle:high";
};

class GamePack {
public:
    // The pictures the game shows, and the colour each is filled with.
    static constexpr std::pair<const char*, uint32_t> kPictures[] = {
        {"back", 0xFF2040C0}, {"01", 0xFF20A040},   {"02", 0xFFE0C020},
        {"end1", 0xFFC02060}, {"end2", 0xFF8020C0},
    };
    static uint32_t colourOf(const std::string& picture) {
        for (const auto& [name, colour] : kPictures)
            if (picture == name) return colour;
        return 0;
    }

    // The bytes of a picture file filled with the colour; the fake module's form by default.
    using PictureBytes = std::function<std::string(uint32_t argb)>;
    static std::string fakePicture(uint32_t argb) { return FakeNative::fakeImage(4, 4, argb); }
    // The bytes of each sound file.
    using SoundBytes = std::function<std::string()>;
    static std::string fakeSound() { return FakeNative::fakeSound(100); }

    // Writes the content below root and returns the manifest's JSON for it.
    static std::string writeContent(const std::filesystem::path& root, const GameFiles& files,
                                    const PictureBytes& picture = fakePicture,
                                    const SoundBytes& sound = fakeSound) {
        std::vector<runtime::Dynamic> entries;
        auto add = [&](const std::string& id, const char* type, const std::string& bytes) {
            std::filesystem::create_directories((root / id).parent_path());
            std::ofstream(root / id, std::ios::binary) << bytes;
            // A preloaded empty file fails the start-up; not preloaded, it reads as null.
            entries.push_back(entry({{"id", id}, {"path", id}, {"type", type}, {"preload", !bytes.empty()}}));
        };
        for (const auto& [name, colour] : kPictures)
            add(std::string("assets/img/") + name + ".jpg", "IMAGE", picture(colour));
        for (const char* name : {"bgm", "news", "love"})
            add(std::string("assets/bgm/") + name + ".wav", "SOUND", sound());
        add("assets/opn.dat", "TEXT", files.opening);
        add("assets/news.dat", "TEXT", files.pool);
        add("assets/end.dat", "TEXT", files.endings);
        entries.push_back(entry({{"id", "assets/font/Hannari.otf"},
                                 {"path", "assets/font/Hannari.otf"},
                                 {"type", "FONT"},
                                 {"className", "__ASSET__assets_font_hannari_otf"}}));
        return TempAssets::manifestJson(entries);
    }
    // The game's classes, and the font file that the font asset class opens.
    static void prepare(FakeNative& fake) {
        lime::registerClasses();
        openfl::registerClasses();
        registerAppClasses();
        fake.addFontFile("assets/font/Hannari.otf", "IPAMincho");
    }

    // Loads at once: call it while no application window exists.
    GamePack(FakeNative& fake, const GameFiles& files) : GamePack(files) { prepare(fake); }
    // For the real native module: picture and sound give the files' bytes; the font is the file
    // "assets/font/Hannari.otf" of the working folder.
    explicit GamePack(const GameFiles& files, const PictureBytes& picture = fakePicture,
                      const SoundBytes& sound = fakeSound) {
        lime::registerClasses();
        openfl::registerClasses();
        registerAppClasses();
        openfl::LayerState::reset();
        dir_.useManifest(writeContent(dir_.root(), files, picture, sound));
        lime::utils::Preloader preloader;
        preloader.addLibraryName("default");
        preloader.load();
    }
    ~GamePack() { openfl::LayerState::reset(); }
    GamePack(const GamePack&) = delete;
    GamePack& operator=(const GamePack&) = delete;

    const TempAssets& dir() const { return dir_; }

private:
    TempAssets dir_;
};

} // namespace testsupport
