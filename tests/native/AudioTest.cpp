// Sound through the real module on SDL's dummy audio driver: WAV and Ogg Vorbis decoding, damaged data,
// voices on channels, completion reports from inside the event loop, and channel reuse.
#include "NativeTestFiles.hpp"
#include "OggVorbisEncoder.hpp"
#include "support/RealNative.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

using nativetest::Bytes;

struct AudioFree {
    void operator()(lime_audio* audio) const { testsupport::loadRealNative().lime_audio_free(audio); }
};
using AudioPtr = std::unique_ptr<lime_audio, AudioFree>;

class AudioTest : public ::testing::Test {
protected:
    const lime::system::NativeApi& api = testsupport::loadRealNative();
    const Bytes wav = nativetest::readFile(nativetest::fixture("square_100ms.wav"));
    AudioPtr sound{api.lime_audio_decode(wav.data(), wav.size())};

    void SetUp() override { ASSERT_NE(sound, nullptr); }

    // Runs the loop until every channel in `awaited` has been reported (or a generous frame
    // limit passes); returns the awaited channels' reports in order. Earlier tests in the same
    // process may leave reports of their own, which are skipped.
    std::vector<int> completions(const std::set<int>& awaited) {
        struct State {
            const lime::system::NativeApi* api;
            std::set<int> pending;
            std::vector<int> seen;
            int frames;
        } state{&api, awaited, {}, 0};
        lime_app_callbacks callbacks{};
        callbacks.update = [](void* user, double) {
            auto& s = *static_cast<State*>(user);
            if (++s.frames > 20000 || s.pending.empty()) s.api->lime_app_quit(0);
        };
        callbacks.sound_complete = [](void* user, int channel) {
            auto& s = *static_cast<State*>(user);
            if (s.pending.erase(channel)) s.seen.push_back(channel);
        };
        api.lime_app_exec(&callbacks, &state, 1000);
        return state.seen;
    }
};

TEST_F(AudioTest, WavDecodesWithItsDuration) {
    EXPECT_NEAR(api.lime_audio_duration_ms(sound.get()), 100.0, 1.0);
    EXPECT_EQ(api.lime_audio_duration_ms(nullptr), 0.0);
}

// Ogg Vorbis streams keep their own rate and channels; their length is their frames at that rate.
TEST_F(AudioTest, OggVorbisDecodesWithItsDurationAndPlays) {
    const struct {
        int rate, channels, frames;
        double durationMs;
    } cases[] = {{22050, 1, 11025, 500.0}, {44100, 2, 11025, 250.0}, {48000, 2, 4800, 100.0}};
    std::set<int> started;
    std::vector<AudioPtr> sounds;
    for (const auto& c : cases) {
        const Bytes ogg = nativetest::encodeOggVorbis(c.rate, c.channels, c.frames);
        ASSERT_FALSE(ogg.empty()) << c.rate;
        sounds.emplace_back(api.lime_audio_decode(ogg.data(), ogg.size()));
        ASSERT_NE(sounds.back(), nullptr) << c.rate << " Hz, " << c.channels << " channels";
        EXPECT_NEAR(api.lime_audio_duration_ms(sounds.back().get()), c.durationMs, 0.05) << c.rate;
        const int channel = api.lime_audio_play(sounds.back().get(), 2, 1.0, 0.0);
        ASSERT_GE(channel, 0) << c.rate;
        started.insert(channel);
    }
    EXPECT_EQ(completions(started).size(), started.size());
}

// A WAV of no samples: the canonical 44-byte header for the format tag and sample width.
Bytes emptyWav(uint16_t format, uint16_t bits) {
    Bytes b;
    const auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    const auto little = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> 8 * i));
    };
    const uint16_t block = bits / 8;
    text("RIFF"), little(36, 4), text("WAVE");
    text("fmt "), little(16, 4), little(format, 2), little(1, 2), little(8000, 4), little(8000u * block, 4);
    little(block, 2), little(bits, 2);
    text("data"), little(0, 4);
    return b;
}

TEST_F(AudioTest, WavsOfNoSamplesDecodeEmptyInEveryWidth) {
    const struct { uint16_t format, bits; } cases[] = {{1, 8}, {1, 16}, {1, 24}, {1, 32}, {3, 32}};
    for (const auto& c : cases) {
        const Bytes wav = emptyWav(c.format, c.bits);
        AudioPtr decoded{api.lime_audio_decode(wav.data(), wav.size())};
        ASSERT_NE(decoded, nullptr) << c.format << "/" << c.bits;
        EXPECT_EQ(api.lime_audio_duration_ms(decoded.get()), 0.0) << c.format << "/" << c.bits;
    }
}

TEST_F(AudioTest, DamagedOrForeignDataDoesNotDecode) {
    Bytes header = nativetest::truncated(wav, 12);
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"noise", nativetest::noise(4096, 5)},
        {"riff header only", header},
        {"cut inside the format chunk", nativetest::truncated(wav, 30)},
        {"cut inside the samples", nativetest::truncated(wav, wav.size() / 2)},
        {"ogg signature then noise",
         [] {
             Bytes b = nativetest::noise(512, 9);
             std::copy_n("OggS", 4, b.begin());
             return b;
         }()},
        {"png", nativetest::readFile(nativetest::fixture("rgba_4x3.png"))},
        {"ogg cut inside its headers",
         nativetest::truncated(nativetest::encodeOggVorbis(22050, 1, 2205), 200)},
        // Refused before SDL allocates the 2 GiB the header claims.
        {"samples claiming 2 GiB",
         [&] {
             Bytes b = wav;
             const auto data = std::search(b.begin(), b.end(), std::begin("data"), std::end("data") - 1);
             std::copy_n("\xf0\xff\xff\x7f", 4, data + 4);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        AudioPtr decoded{api.lime_audio_decode(c.data.data(), c.data.size())};
        EXPECT_EQ(decoded, nullptr) << c.name;
    }
    EXPECT_EQ(api.lime_audio_decode(nullptr, 100), nullptr);
    for (unsigned seed = 1; seed <= 16; ++seed)
        AudioPtr scrambled{api.lime_audio_decode(nativetest::scrambled(wav, seed).data(), wav.size())};
}

TEST_F(AudioTest, FinishedVoicesAreReportedOnTheirChannels) {
    const int once = api.lime_audio_play(sound.get(), 1, 1.0, 0.0);
    const int twice = api.lime_audio_play(sound.get(), 2, 0.5, -1.0);
    ASSERT_GE(once, 0);
    ASSERT_GE(twice, 0);
    EXPECT_NE(once, twice);
    const std::vector<int> reported = completions({once, twice});
    EXPECT_EQ(reported.size(), 2u);
}

// A channel whose end has not been reported yet is never handed out again: 64 voices fill the
// mixer, and freeing their sound stops and reports them all.
TEST_F(AudioTest, ChannelsAreReusedOnlyAfterTheirCompletionIsReported) {
    std::set<int> channels;
    for (int i = 0; i < 64; ++i) {
        const int channel = api.lime_audio_play(sound.get(), 1000000, 0.0, 0.0);
        ASSERT_GE(channel, 0) << i;
        channels.insert(channel);
    }
    EXPECT_EQ(channels.size(), 64u);
    EXPECT_EQ(api.lime_audio_play(sound.get(), 1, 1.0, 0.0), -1);
    sound.reset(); // stops every voice; their ends are reported from the loop
    AudioPtr again{api.lime_audio_decode(wav.data(), wav.size())};
    EXPECT_EQ(api.lime_audio_play(again.get(), 1, 1.0, 0.0), -1)
        << "a channel was handed out before its report";
    EXPECT_EQ(completions(channels).size(), 64u);
    EXPECT_GE(api.lime_audio_play(again.get(), 1, 1.0, 0.0), 0);
}

TEST_F(AudioTest, PausedOutputStillStartsVoicesAndResumes) {
    api.lime_audio_pause_all();
    const int channel = api.lime_audio_play(sound.get(), 1, 1.0, 0.5);
    EXPECT_GE(channel, 0);
    api.lime_audio_resume_all();
    EXPECT_EQ(completions({channel}), std::vector<int>{channel});
    EXPECT_EQ(api.lime_audio_play(nullptr, 1, 1.0, 0.0), -1);
}

} // namespace
