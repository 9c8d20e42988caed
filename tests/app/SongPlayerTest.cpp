// The sound player on the fake native module: its trace lines compared whole, the guarded
// lookup (unlisted ids replay the previous sound, undecodable files give "not file : "), the
// loop counts it hands on, the voice limit, and its members by name.
#include "app/SongPlayer.hpp"
#include "openfl/LayerState.hpp"

#include "app/AppClasses.hpp"

#include "lime/TempAssets.hpp"
#include "lime/app/Application.hpp"
#include "lime/utils/Preloader.hpp"
#include "openfl/media/SoundMixer.hpp"
#include "openfl/utils/Assets.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using openfl::media::SoundMixer;
using runtime::Dynamic;
using testsupport::entry;
using testsupport::FakeNative;
using testsupport::TempAssets;

// The three lines a constructor writes. They appear in a traced output only when that traced call
// is the one that makes the player; makePlayer swallows them, so most expectations start at the
// first call.
const std::string kTitleNew = "SongPlayer:47: ----------\n"
                              "SongPlayer:48: |sound|new\n"
                              "SongPlayer:49: ----------\n";

// The lines of one playSound call up to and including "filepath:".
std::string callLines(const std::string& path) {
    // Each playSound opens with the same dashed block as construction, naming playSound instead of
    // new, then the filepath line. The tests join one of these per call, in call order, before any
    // error lines that call adds.
    return "SongPlayer:47: ----------\n"
           "SongPlayer:48: |sound|playSound\n"
           "SongPlayer:49: ----------\n"
           "SongPlayer:52: |Sound|filepath:" +
           path + "\n";
}
// Written when the id is not in the manifest, after that call's filepath line; a null id gives the
// path "null".
std::string unlistedLine(const std::string& path) {
    return "SongPlayer:37: [lime.utils.Assets] ERROR: There is no SOUND asset with an ID of \"" + path +
           "\"\n";
}
// Written when the call ends with no sound to play: the file would not decode, or the id was
// unlisted and the previous sound is already gone.
std::string notFileLine(const std::string& path) { return "SongPlayer:52: |Sound|not file : " + path + "\n"; }

// Listed as MUSIC; the other two written files are listed as SOUND.
const std::string kBgm = "assets/bgm/bgm.wav";
const std::string kNews = "assets/bgm/news.wav";
// Listed and on disk but not a sound, so the lookup finds the id and fails to decode it.
const std::string kBroken = "assets/bgm/broken.wav";
// Neither written nor listed, so every lookup of it takes the unlisted path.
const std::string kUnlisted = "assets/bgm/none.wav";

class SongPlayerTest : public ::testing::Test {
protected:
    // The files and the manifest are in place before the preloader loads the "default" library, so
    // Assets lookups in each test resolve against them. LayerState is reset first so nothing from
    // an earlier test carries over.
    void SetUp() override {
        openfl::LayerState::reset();
        dir.write(kBgm, FakeNative::fakeSound(400));
        dir.write(kNews, FakeNative::fakeSound(50));
        dir.write(kBroken, "not a sound");
        std::vector<Dynamic> entries;
        // Each entry uses its own id as its path.
        for (const auto& [id, type] : {std::pair{kBgm, "MUSIC"}, {kNews, "SOUND"}, {kBroken, "SOUND"}})
            entries.push_back(entry({{"id", id}, {"path", id}, {"type", type}}));
        dir.useManifest(TempAssets::manifestJson(entries));
        lime::utils::Preloader preloader;
        preloader.addLibraryName("default");
        preloader.load();
    }
    void TearDown() override { openfl::LayerState::reset(); }

    // The player made, and the calls run, with standard output captured; returns the output.
    template <class Calls> std::string traced(Calls calls) {
        ::testing::internal::CaptureStdout();
        // The player is made lazily inside the capture, so its constructor trace lands in the
        // output of whichever traced call comes first; later calls reuse it.
        if (!player) player = std::make_shared<SongPlayer>();
        calls(*player);
        return ::testing::internal::GetCapturedStdout();
    }
    // Makes the player and throws away its "new" trace.
    void makePlayer() {
        (void)traced([](SongPlayer&) {});
    }

    // fake.plays() records one entry per native start, with its passes, gain, pan, audio and
    // channel; the tests read it to see what was heard.
    FakeNative fake;
    lime::app::Application app;
    TempAssets dir;
    std::shared_ptr<SongPlayer> player;
};

TEST_F(SongPlayerTest, ConstructionTracesNewAndStartsNothing) {
    EXPECT_EQ(traced([](SongPlayer&) {}), kTitleNew);
    EXPECT_TRUE(fake.plays().empty());
    ASSERT_TRUE(player->_defSong);
    // Before any call the song object exists but holds no buffer, and no channel is open.
    EXPECT_FALSE(player->_defSong->buffer());
    EXPECT_EQ(player->_defSoundC, nullptr);
    ASSERT_TRUE(player->_soundEffect);
    const auto& t = *player->_soundEffect;
    // A fresh transform: full volume, centred, and all four channel-mix terms zero.
    EXPECT_EQ(
        std::vector<double>({t.volume, t.pan, t.leftToLeft, t.leftToRight, t.rightToLeft, t.rightToRight}),
        std::vector<double>({1, 0, 0, 0, 0, 0}));
}

TEST_F(SongPlayerTest, BackgroundMusicWritesTheSevenLinesAndPlaysAtFullVolumeCentred) {
    // The loop count 999999 reaches the native start unchanged as the number of passes.
    EXPECT_EQ(traced([](SongPlayer& p) { p.playSound(kBgm, 999999); }), kTitleNew + callLines(kBgm));
    ASSERT_EQ(fake.plays().size(), 1u);
    EXPECT_EQ(fake.plays()[0].passes, 999999);
    EXPECT_DOUBLE_EQ(fake.plays()[0].gain, 1);
    EXPECT_DOUBLE_EQ(fake.plays()[0].pan, 0);
    // The field holds the very object Assets::getSound returns for the id, not a copy.
    EXPECT_EQ(player->_defSong, openfl::utils::Assets::getSound(kBgm));
    ASSERT_TRUE(player->_defSoundC);
    EXPECT_EQ(player->_defSoundC->nativeChannel(), fake.plays()[0].channel);
}

TEST_F(SongPlayerTest, LoopCountsBelowTwoPlayOnce) {
    makePlayer();
    // Any count below 2, zero and negatives included, becomes one pass; from 2 up the count passes
    // through. For example -7 gives 1 and 3 gives 3.
    const std::pair<int32_t, int> cases[] = {{-7, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {999999, 999999}};
    for (const auto& [loops, passes] : cases) {
        (void)traced([loops = loops](SongPlayer& p) { p.playSound(kNews, loops); });
        EXPECT_EQ(fake.plays().back().passes, passes) << "loops " << loops;
    }
}

// On a first call the unlisted id only adds its error line: nothing plays and neither field
// changes.
TEST_F(SongPlayerTest, AnUnlistedIdOnTheFirstCallIsTracedAndNothingIsHeard) {
    makePlayer();
    const auto initial = player->_defSong;
    EXPECT_EQ(traced([](SongPlayer& p) { p.playSound(kUnlisted, 1); }),
              callLines(kUnlisted) + unlistedLine(kUnlisted));
    EXPECT_TRUE(fake.plays().empty());
    EXPECT_EQ(player->_defSong, initial);
    EXPECT_EQ(player->_defSoundC, nullptr);
}

// After a success, an unlisted id starts the same audio again with the new count, 1. The earlier
// voice is not stopped.
TEST_F(SongPlayerTest, AnUnlistedIdAfterASuccessStartsThePreviousSoundAgainWithTheNewLoopCount) {
    makePlayer();
    const std::string out = traced([](SongPlayer& p) {
        p.playSound(kBgm, 999999);
        p.playSound(kUnlisted, 1);
    });
    EXPECT_EQ(out, callLines(kBgm) + callLines(kUnlisted) + unlistedLine(kUnlisted));
    ASSERT_EQ(fake.plays().size(), 2u);
    EXPECT_EQ(fake.plays()[1].audio, fake.plays()[0].audio);
    EXPECT_EQ(fake.plays()[1].passes, 1);
    // The music was not stopped: both voices are active, the field holds the newer one.
    EXPECT_EQ(SoundMixer::activeChannels(), 2u);
    ASSERT_TRUE(player->_defSoundC);
    EXPECT_EQ(player->_defSoundC->nativeChannel(), fake.plays()[1].channel);
}

// A broken file clears _defSong. That is why the later unlisted id adds "not file" after its error
// line: there is no previous sound left to replay.
TEST_F(SongPlayerTest, AnUndecodableFileIsNotFileAndAFollowingUnlistedIdToo) {
    makePlayer();
    const std::string out = traced([](SongPlayer& p) {
        p.playSound(kBgm, 999999);
        p.playSound(kBroken, 1);
        p.playSound(kUnlisted, 1);
    });
    EXPECT_EQ(out, callLines(kBgm) + callLines(kBroken) + notFileLine(kBroken) + callLines(kUnlisted) +
                       unlistedLine(kUnlisted) + notFileLine(kUnlisted));
    EXPECT_EQ(fake.plays().size(), 1u);
    EXPECT_EQ(player->_defSong, nullptr);
    // The failed decode left nothing in the cache.
    EXPECT_FALSE(openfl::utils::Assets::cache().hasSound(kBroken));
    // Nothing was cached for the broken file: once it decodes, the next call plays it.
    dir.write(kBroken, FakeNative::fakeSound(30));
    EXPECT_EQ(traced([](SongPlayer& p) { p.playSound(kBroken, 1); }), callLines(kBroken));
    EXPECT_EQ(fake.plays().size(), 2u);
}

TEST_F(SongPlayerTest, ThirtyTwoVoicesThenSilenceUntilOneCompletes) {
    makePlayer();
    (void)traced([this](SongPlayer& p) {
        p.playSound(kNews, 1);
        // With the file gone, the 31 calls that follow can only succeed from the cache.
        std::filesystem::remove(dir.path(kNews)); // later lookups are served from the cache
        for (int i = 1; i < 32; ++i) p.playSound(kNews, 1);
    });
    ASSERT_EQ(fake.plays().size(), 32u);
    for (const auto& play : fake.plays()) EXPECT_EQ(play.audio, fake.plays()[0].audio); // one sound object
    const auto sound = player->_defSong;
    // The thirty-third voice is refused without an error line. Nothing plays, the channel field
    // becomes null, and the song is kept.
    EXPECT_EQ(traced([](SongPlayer& p) { p.playSound(kNews, 1); }), callLines(kNews));
    EXPECT_EQ(fake.plays().size(), 32u);
    EXPECT_EQ(player->_defSoundC, nullptr);
    EXPECT_EQ(player->_defSong, sound);

    // Completing one voice, here the sixth started, frees a slot: 32 active voices become 31, and
    // the next call plays again.
    app.onSoundComplete.dispatch(fake.plays()[5].channel);
    EXPECT_EQ(SoundMixer::activeChannels(), 31u);
    (void)traced([](SongPlayer& p) { p.playSound(kNews, 2); });
    ASSERT_EQ(fake.plays().size(), 33u);
    EXPECT_EQ(fake.plays().back().passes, 2);
    ASSERT_TRUE(player->_defSoundC);
    EXPECT_EQ(player->_defSoundC->nativeChannel(), fake.plays().back().channel);
}

TEST_F(SongPlayerTest, MembersAreReachableByName) {
    registerAppClasses();
    const runtime::ClassInfo* info = runtime::resolveClassByName("SongPlayer");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->baseName, "");
    // The nine members in registration order. There is no base class, per the empty baseName
    // above.
    EXPECT_EQ(info->memberNames,
              (std::vector<std::string>{"soundIndex", "_defSong", "_defSoundC", "_defID", "_soundEffect",
                                        "_defVol", "playSound", "sysTitle", "sys"}));
    ::testing::internal::CaptureStdout();
    // instantiateClass runs the constructor, so the "new" block opens the captured output.
    const runtime::ObjectPtr made = runtime::instantiateClass(info, {});
    ASSERT_TRUE(made);
    // A null id is traced as "null" and reported as unlisted. Nothing plays, and no "not file"
    // line follows, because the constructed _defSong is still an object.
    made->getFieldByName("playSound").call({Dynamic(), Dynamic(1)});
    // The final "|Sound|null" line of the expected output is the one sys writes for its null
    // argument.
    made->getFieldByName("sys").call({Dynamic()});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              kTitleNew + callLines("null") + unlistedLine("null") + "SongPlayer:52: |Sound|null\n");
    EXPECT_TRUE(made->getFieldByName("_defSong").isObject());
    EXPECT_TRUE(made->getFieldByName("_defSoundC").isNull());
    EXPECT_TRUE(made->getFieldByName("_defID").isNull());
    made->setFieldByName("soundIndex", Dynamic(7));
    EXPECT_EQ(made->getFieldByName("soundIndex").asInt(), 7);
    // The constructor-less form traces nothing.
    ::testing::internal::CaptureStdout();
    // createEmpty skips the constructor: no trace, and _defSong stays null rather than holding an
    // object.
    const runtime::ObjectPtr empty = info->createEmpty();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(empty->getFieldByName("_defSong").isNull());
}

} // namespace
