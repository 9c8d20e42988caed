// The sound player on the real native module, heard through SDL's "disk" audio driver: the raw
// output is read back and compared with what the calls should sound like. The sounds are flat
// levels made here, so passes, sums of voices and gaps show as plain sample values; start
// offsets between voices are left open (the mixer starts a voice at its next buffer) and no
// wall-clock time is asserted. The recording is per process; each case marks where it begins.
#include "app/SongPlayer.hpp"
#include "openfl/LayerState.hpp"

#include "lime/TempAssets.hpp"
#include "lime/app/Application.hpp"
#include "lime/ui/Window.hpp"
#include "lime/utils/Preloader.hpp"
#include "native/NativeWindows.hpp"
#include "native/SdlProbe.hpp"
#include "openfl/events/Event.hpp"
#include "openfl/media/Sound.hpp"
#include "openfl/media/SoundChannel.hpp"
#include "openfl/media/SoundMixer.hpp"
#include "openfl/media/SoundTransform.hpp"
#include "openfl/utils/Assets.hpp"
#include "support/Environment.hpp"
#include "support/RealNative.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using lime::system::native;
using openfl::media::SoundMixer;
using runtime::Dynamic;
using testsupport::entry;
using testsupport::TempAssets;

constexpr int kRate = 44100;
constexpr size_t kFrameBytes = 4;     // 16-bit stereo, as the module opens the device
constexpr size_t kMixerFrames = 1024; // the module's mixing buffer
constexpr size_t kTrailingSilence = 2 * kMixerFrames;

struct FlatSound {
    const char* id;
    int frames;
    int16_t level; // as heard: an 8-bit sound holds level / 256
    int rate = kRate;
    int channels = 2;
    int bits = 16;
};
// In the device's own format, so nothing is converted.
const FlatSound kShort{"assets/bgm/short.wav", 882, 1000}; // 20 ms
const FlatSound kLong{"assets/bgm/long.wav", 26460, 2000}; // 600 ms: room for a slow main thread
const FlatSound kQuiet{"assets/bgm/quiet.wav", 882, 300};  // 32 of them stay far from clipping
const FlatSound kMark{"assets/bgm/mark.wav", 882, 7000};
// Kept in their own formats and converted as they play.
const FlatSound kByteMono{"assets/bgm/byte.wav", 882, 4096, kRate, 1, 8};
const FlatSound kHalfRateMono{"assets/bgm/half.wav", 4410, 3000, kRate / 2, 1, 16}; // 200 ms
const FlatSound kAllSounds[] = {kShort, kLong, kQuiet, kMark, kByteMono, kHalfRateMono};

// A WAV whose every sample is the sound's level.
std::string flatWav(const FlatSound& s) {
    std::string out;
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const uint32_t frameBytes = static_cast<uint32_t>(s.channels * s.bits / 8);
    const uint32_t dataBytes = static_cast<uint32_t>(s.frames) * frameBytes;
    out += "RIFF";
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4), put(1, 2), put(static_cast<uint32_t>(s.channels), 2), put(static_cast<uint32_t>(s.rate), 4);
    put(static_cast<uint32_t>(s.rate) * frameBytes, 4), put(frameBytes, 2),
        put(static_cast<uint32_t>(s.bits), 2);
    out += "data";
    put(dataBytes, 4);
    for (int i = 0; i < s.frames * s.channels; ++i) {
        if (s.bits == 8)
            put(static_cast<uint32_t>(128 + s.level / 256), 1); // unsigned, silence at 128
        else
            put(static_cast<uint16_t>(s.level), 2);
    }
    return out;
}

// The left and right samples from a byte offset of the recording on.
struct Capture {
    std::vector<int> left, right;

    int64_t sum() const {
        int64_t total = 0;
        for (int v : left) total += v;
        return total;
    }
    size_t count(int value) const { return static_cast<size_t>(std::count(left.begin(), left.end(), value)); }
    std::set<int> levels() const { return std::set<int>(left.begin(), left.end()); }
    // [begin, end) of each stretch of sound.
    std::vector<std::pair<size_t, size_t>> runs() const {
        std::vector<std::pair<size_t, size_t>> out;
        for (size_t i = 0; i < left.size(); ++i) {
            if (left[i] == 0) continue;
            if (out.empty() || out.back().second != i) out.push_back({i, i});
            out.back().second = i + 1;
        }
        return out;
    }
    bool centred() const { return left == right; }
};

// The process's recording and content: set up once, before the module first opens the device.
struct DiskSession {
    TempAssets dir;
    std::string rawFile;

    DiskSession() {
        rawFile = dir.path("output.raw");
        testsupport::setEnv("SDL_AUDIODRIVER", "disk");
        testsupport::setEnv("SDL_DISKAUDIOFILE", rawFile);
        for (const FlatSound& s : kAllSounds) dir.write(s.id, flatWav(s));
    }
    static DiskSession& get() {
        static DiskSession session;
        return session;
    }

    size_t size() const {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(rawFile, ec);
        return ec ? 0 : static_cast<size_t>(bytes) / kFrameBytes * kFrameBytes;
    }
    Capture read(size_t from) const {
        std::ifstream in(rawFile, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Capture c;
        for (size_t at = from; at + kFrameBytes <= bytes.size(); at += kFrameBytes) {
            auto sample = [&](size_t i) {
                return static_cast<int>(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                                             (static_cast<uint8_t>(bytes[i + 1]) << 8)));
            };
            c.left.push_back(sample(at));
            c.right.push_back(sample(at + 2));
        }
        return c;
    }
};

// The module asks SDL for exactly 16-bit stereo at 44.1 kHz, which SDL then guarantees; the flat
// levels and run lengths below would show any other format.
using nativetest::currentAudioDriver;

class ActivityWindow final : public lime::ui::Window {
public:
    using lime::ui::Window::Window;
    void onActivate() override { active = true; }
    void onDeactivate() override { active = false; }
    bool active = true;
};

class SongPlayerDiskAudioTest : public ::testing::Test {
protected:
    using Step = std::function<bool()>; // true when done; the next step runs in the same update

    void SetUp() override {
        if (!std::filesystem::exists(testsupport::realNativePath()))
            GTEST_SKIP() << "native module not built";
        DiskSession& session = DiskSession::get();
        testsupport::loadRealNative();
        openfl::LayerState::reset();
        std::vector<Dynamic> entries;
        for (const FlatSound& s : kAllSounds)
            entries.push_back(entry({{"id", s.id}, {"path", s.id}, {"type", "SOUND"}}));
        session.dir.useManifest(TempAssets::manifestJson(entries));
        lime::utils::Preloader preloader;
        preloader.addLibraryName("default");
        preloader.load();
        ASSERT_TRUE(openfl::utils::Assets::getSound(kShort.id)); // starts opening the device
        app.setFrameRate(250);
        if (awaitDevice) {
            run({grownBy(1)}); // the recording grows once the device is open
            ASSERT_EQ(currentAudioDriver(), "disk")
                << "the device was opened before this case chose the disk driver; "
                   "run the case in a process of its own, as ctest does";
        }
        ::testing::internal::CaptureStdout();
        player = std::make_shared<SongPlayer>();
        (void)::testing::internal::GetCapturedStdout();
    }
    void TearDown() override { openfl::LayerState::reset(); }

    // Runs the event loop through the steps; fails when they take more than a generous limit.
    void run(std::vector<Step> steps) {
        size_t next = 0;
        int updates = 0;
        const auto token = app.onUpdate.add([&](double) {
            while (next < steps.size() && steps[next]()) ++next;
            if (next == steps.size() || ++updates > 250 * 60) native().lime_app_quit(0);
        });
        app.exec();
        app.onUpdate.remove(token);
        ASSERT_EQ(next, steps.size()) << "the loop gave up at step " << next;
    }
    static Step call(std::function<void()> f) {
        return [f] {
            f();
            return true;
        };
    }
    // Every voice has completed, and the recording on disk ends in silence after them.
    Step heardOut(size_t mark) const {
        return [mark] {
            if (SoundMixer::activeChannels() != 0) return false;
            const Capture c = DiskSession::get().read(mark);
            const auto runs = c.runs();
            return !runs.empty() && c.left.size() >= runs.back().second + kTrailingSilence;
        };
    }
    // The recording has grown by at least `frames` since the step first ran.
    static Step grownBy(size_t frames) {
        auto start = std::make_shared<size_t>(SIZE_MAX);
        return [start, frames] {
            const size_t now = DiskSession::get().size();
            if (*start == SIZE_MAX) *start = now;
            return now >= *start + frames * kFrameBytes;
        };
    }
    // Plays through the player and records its voice's completions.
    void play(const FlatSound& s, int32_t loops) {
        player->playSound(s.id, loops);
        track(player->_defSoundC);
    }
    // Plays once with a volume and pan of its own, past the player.
    void playWith(const FlatSound& s, double volume, double pan) {
        const openfl::media::SoundTransform transform(volume, pan);
        track(openfl::utils::Assets::getSound(s.id)->play(0, 0, &transform));
    }
    void track(const std::shared_ptr<openfl::media::SoundChannel>& channel) {
        if (!channel) return;
        channels.push_back(channel);
        channel->addEventListener(
            openfl::events::Event::SOUND_COMPLETE,
            openfl::events::Listener::of([this](openfl::events::Event&) { ++completions; }));
    }
    // Plays, waits until everything is heard out, and returns what was heard.
    Capture hear(const std::function<void()>& calls) {
        const size_t mark = DiskSession::get().size();
        run({call(calls), heardOut(mark)});
        return DiskSession::get().read(mark);
    }

    bool awaitDevice = true; // false: the case starts while the device may still be opening
    lime::app::Application app;
    std::shared_ptr<SongPlayer> player;
    std::vector<std::shared_ptr<openfl::media::SoundChannel>> channels;
    int completions = 0;
};

std::string callLines(const std::string& path) {
    return "SongPlayer:47: ----------\nSongPlayer:48: |sound|playSound\nSongPlayer:49: ----------\n"
           "SongPlayer:52: |Sound|filepath:" +
           path + "\n";
}

TEST_F(SongPlayerDiskAudioTest, LoopCountsZeroAndOnePlayOncePassesPlayBackToBack) {
    const struct {
        int32_t loops;
        size_t passes;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}};
    for (const auto& c : cases) {
        ::testing::internal::CaptureStdout();
        const Capture heard = hear([&] { play(kShort, c.loops); });
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), callLines(kShort.id)) << "loops " << c.loops;
        const auto runs = heard.runs();
        ASSERT_EQ(runs.size(), 1u) << "loops " << c.loops;
        EXPECT_EQ(runs[0].second - runs[0].first, c.passes * kShort.frames) << "loops " << c.loops;
        EXPECT_EQ(heard.levels(), (std::set<int>{0, kShort.level})) << "gain 1, loops " << c.loops;
        EXPECT_TRUE(heard.centred()) << "loops " << c.loops;
    }
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(channels.size(), 3u);
    for (const auto& channel : channels) EXPECT_FALSE(channel->playing());
}

TEST_F(SongPlayerDiskAudioTest, TwoVoicesOfOneSoundOverlapAsASum) {
    const Capture heard = hear([&] {
        play(kLong, 1);
        play(kLong, 1);
    });
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_NE(channels[0], channels[1]);
    EXPECT_EQ(heard.sum(), int64_t{2} * kLong.frames * kLong.level);
    // Started one after the other, they share a mixing buffer unless the mixer ran in between.
    EXPECT_GE(heard.count(2 * kLong.level), static_cast<size_t>(kLong.frames / 2))
        << "the voices hardly overlapped";
    EXPECT_TRUE(heard.levels() == (std::set<int>{0, 2 * kLong.level}) ||
                heard.levels() == (std::set<int>{0, kLong.level, 2 * kLong.level}));
    EXPECT_TRUE(heard.centred());
    EXPECT_EQ(completions, 2);
}

TEST_F(SongPlayerDiskAudioTest, TheThirtyThirdVoiceIsSilentAndACompletionFreesASlot) {
    const size_t mark = DiskSession::get().size();
    bool refused = false, heardAgain = false;
    run({call([&] {
             for (int i = 0; i < 32; ++i) play(kQuiet, 1);
             play(kMark, 1);
             refused = player->_defSoundC == nullptr;
         }),
         [&] { return completions > 0; }, call([&] {
             play(kMark, 1);
             heardAgain = player->_defSoundC != nullptr;
         }),
         heardOut(mark)});
    EXPECT_TRUE(refused);
    EXPECT_TRUE(heardAgain);
    EXPECT_EQ(completions, 33);
    // Exactly the 32 quiet voices and one marker: the refused start added nothing.
    const Capture heard = DiskSession::get().read(mark);
    EXPECT_EQ(heard.sum(), int64_t{32} * kQuiet.frames * kQuiet.level + int64_t{kMark.frames} * kMark.level);
    EXPECT_TRUE(heard.centred());
}

TEST_F(SongPlayerDiskAudioTest, AudioIsSilentWhileTheWindowIsInactive) {
    const lime_window_config config = nativetest::hiddenWindow("disk audio", 64, 48);
    auto window = std::make_shared<ActivityWindow>(app, native().lime_window_create(&config), "disk audio");
    ASSERT_TRUE(window->handle());
    app.addWindow(window);
    const nativetest::SdlProbe sdl;
    const Uint32 id = sdl.windowId("disk audio");
    ASSERT_NE(id, 0u);
    const size_t mark = DiskSession::get().size();
    // The music has been heard a little when the window goes inactive; a sound started while
    // inactive waits, and both go on together once the window is active again.
    run({call([&] { play(kLong, 1); }), grownBy(4 * kMixerFrames),
         call([&] { sdl.pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST); }), [&] { return !window->active; },
         call([&] { play(kShort, 1); }), grownBy(6 * kMixerFrames),
         call([&] { sdl.pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED); }), heardOut(mark)});
    ASSERT_TRUE(window->active);
    const Capture heard = DiskSession::get().read(mark);
    EXPECT_EQ(heard.sum(), int64_t{kLong.frames} * kLong.level + int64_t{kShort.frames} * kShort.level);
    const auto runs = heard.runs();
    ASSERT_EQ(runs.size(), 2u) << "the music did not pause, or paused before it was heard";
    EXPECT_GE(runs[1].first - runs[0].second, 2 * kMixerFrames) << "the pause was hardly a pause";
    // The short sound starts with the resumed music, never alone.
    const size_t resumed = runs[1].first;
    for (size_t i = 0; i < static_cast<size_t>(kShort.frames); ++i)
        ASSERT_EQ(heard.left[resumed + i], kLong.level + kShort.level)
            << "frame " << i << " after the resume";
    EXPECT_EQ(heard.count(kLong.level + kShort.level), static_cast<size_t>(kShort.frames));
    EXPECT_EQ(heard.count(kShort.level), 0u);
    EXPECT_TRUE(heard.centred());
}

// The near side keeps the voice's gain, the far side fades with the pan.
TEST_F(SongPlayerDiskAudioTest, VolumeScalesBothSidesAndPanFadesTheFarSide) {
    const struct {
        double volume, pan;
        int left, right;
    } cases[] = {{1, 0, 1000, 1000},
                 {0.5, 0, 500, 500},
                 {1, 0.5, 500, 1000},
                 {1, -1, 1000, 0},
                 {0.25, -0.5, 250, 125}};
    for (const auto& c : cases) {
        const Capture heard = hear([&] { playWith(kShort, c.volume, c.pan); });
        size_t matching = 0, sounding = 0;
        for (size_t i = 0; i < heard.left.size(); ++i) {
            sounding += heard.left[i] != 0 || heard.right[i] != 0;
            matching += heard.left[i] == c.left && heard.right[i] == c.right;
        }
        EXPECT_EQ(sounding, static_cast<size_t>(kShort.frames)) << "volume " << c.volume << " pan " << c.pan;
        EXPECT_EQ(matching, static_cast<size_t>(kShort.frames)) << "volume " << c.volume << " pan " << c.pan;
    }
    EXPECT_EQ(completions, 5);
}

TEST_F(SongPlayerDiskAudioTest, SoundsInOtherFormatsPlayAsTheirSamplesAtTheOutputRate) {
    // 8-bit mono at the output rate: only the sample size changes, and mono is on both sides.
    Capture heard = hear([&] { play(kByteMono, 1); });
    auto runs = heard.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].second - runs[0].first, static_cast<size_t>(kByteMono.frames));
    EXPECT_EQ(heard.levels(), (std::set<int>{0, kByteMono.level}));
    EXPECT_TRUE(heard.centred());

    // Half the output rate: exactly twice the frames; the level holds away from the ends, where
    // the converter's filter rings.
    heard = hear([&] { play(kHalfRateMono, 1); });
    runs = heard.runs();
    ASSERT_FALSE(runs.empty());
    const size_t first = runs.front().first, length = runs.back().second - first;
    const size_t expected = 2 * static_cast<size_t>(kHalfRateMono.frames);
    EXPECT_EQ(length, expected);
    for (size_t i = first + expected / 10; i < first + expected * 9 / 10; ++i)
        ASSERT_NEAR(heard.left[i], kHalfRateMono.level, kHalfRateMono.level / 100) << "frame " << i - first;
    EXPECT_TRUE(heard.centred());
    EXPECT_EQ(completions, 2);
}

// The device opens on a thread of its own: a voice started meanwhile waits, and is heard whole
// once the device is open.
class FirstSoundDiskAudioTest : public SongPlayerDiskAudioTest {
protected:
    FirstSoundDiskAudioTest() { awaitDevice = false; }
};

TEST_F(FirstSoundDiskAudioTest, ASoundStartedWhileTheDeviceOpensIsHeardWhole) {
    const Capture heard = hear([&] { play(kLong, 1); });
    EXPECT_EQ(currentAudioDriver(), "disk");
    const auto runs = heard.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].second - runs[0].first, static_cast<size_t>(kLong.frames));
    EXPECT_EQ(heard.levels(), (std::set<int>{0, kLong.level}));
    EXPECT_EQ(completions, 1);
}

} // namespace
