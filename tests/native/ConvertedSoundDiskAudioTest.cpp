// Sounds at other rates than the output's, heard through SDL's "disk" audio driver and read back
// sample by sample: every pass is heard to its end, k passes sound exactly like one pass of the
// k-fold file, and the voice lasts exactly its length at the output rate. One process per rate
// (ctest runs each case alone), since the driver is chosen when the device first opens.
#include "NativeTestFiles.hpp"
#include "SdlProbe.hpp"
#include "support/Environment.hpp"
#include "support/RealNative.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using nativetest::Bytes;

constexpr int kOutputRate = 44100;
constexpr size_t kFrameBytes = 4;      // 16-bit stereo, as the module opens the device
constexpr size_t kDeviceFrames = 1024; // the module's mixing buffer
constexpr size_t kAfter = 2 * kDeviceFrames;

// A level well away from zero with a wobble that makes every frame of a pass tell where it is;
// the right side differs from the left.
int16_t sample(size_t frame, int channel) {
    const int wobble =
        channel == 0 ? static_cast<int>(frame * 37 % 1001) - 500 : static_cast<int>(frame * 53 % 801) - 400;
    return static_cast<int16_t>((channel == 0 ? 6000 : 4000) + wobble);
}

// A 16-bit PCM WAV holding `passes` copies of the sound of `frames` frames.
Bytes wav(int rate, int channels, size_t frames, int passes = 1) {
    Bytes out;
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    };
    const uint32_t frameBytes = static_cast<uint32_t>(channels) * 2;
    const uint32_t dataBytes = static_cast<uint32_t>(frames * static_cast<size_t>(passes)) * frameBytes;
    for (char c : std::string("RIFF")) out.push_back(static_cast<unsigned char>(c));
    put(36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
    put(16, 4), put(1, 2), put(static_cast<uint32_t>(channels), 2), put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate) * frameBytes, 4), put(frameBytes, 2), put(16, 2);
    for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
    put(dataBytes, 4);
    for (int pass = 0; pass < passes; ++pass)
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c) put(static_cast<uint16_t>(sample(f, c)), 2);
    return out;
}

// The output frames a sound of `frames` frames at `rate` lasts, rounded up.
size_t outputLength(size_t frames, int rate) {
    return static_cast<size_t>(
        (static_cast<uint64_t>(frames) * kOutputRate + static_cast<uint64_t>(rate) - 1) /
        static_cast<uint64_t>(rate));
}

struct Frame {
    int left, right;
    bool operator==(const Frame&) const = default;
};

class ConvertedSoundDiskAudioTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        testsupport::setEnv("SDL_AUDIODRIVER", "disk");
        testsupport::setEnv("SDL_DISKAUDIOFILE", recording());
        // Milliseconds per buffer: the recording fills faster than real time.
        testsupport::setEnv("SDL_DISKAUDIODELAY", "2");
    }
    static const std::string& recording() {
        static const std::string path = (std::filesystem::temp_directory_path() /
                                         ("quillfen_converted_" + std::to_string(getpid()) + ".raw"))
                                            .string();
        return path;
    }
    static void TearDownTestSuite() { std::filesystem::remove(recording()); }

    const lime::system::NativeApi& api = testsupport::loadRealNative();

    static size_t recorded() {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(recording(), ec);
        return ec ? 0 : static_cast<size_t>(bytes) / kFrameBytes;
    }
    // Up to `count` frames of the recording from `frame` on.
    static std::vector<Frame> readFrom(size_t frame, size_t count) {
        std::ifstream in(recording(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(frame * kFrameBytes));
        std::vector<int16_t> samples(2 * count);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(count * kFrameBytes));
        std::vector<Frame> frames(static_cast<size_t>(in.gcount()) / kFrameBytes);
        for (size_t i = 0; i < frames.size(); ++i) frames[i] = {samples[2 * i], samples[2 * i + 1]};
        return frames;
    }

    // Plays the WAV's sound `passes` times and returns what was heard from its first sounding
    // frame on, `length` frames and kAfter more; empty when nothing was heard.
    std::vector<Frame> hear(const Bytes& file, int passes, size_t length) {
        struct AudioFree {
            void operator()(lime_audio* a) const { testsupport::loadRealNative().lime_audio_free(a); }
        };
        const std::unique_ptr<lime_audio, AudioFree> sound(api.lime_audio_decode(file.data(), file.size()));
        if (!sound) return {};
        awaitDevice();
        const size_t mark = recorded();
        const int channel = api.lime_audio_play(sound.get(), passes, 1.0, 0.0);
        if (channel < 0) return {};
        struct Wait {
            const lime::system::NativeApi* api;
            int channel;
            bool done = false;
            size_t doneAt = 0;
            int updates = 0;
        } wait{&api, channel};
        lime_app_callbacks callbacks{};
        callbacks.sound_complete = [](void* user, int reported) {
            auto& w = *static_cast<Wait*>(user);
            if (reported == w.channel && !w.done) w.done = true, w.doneAt = recorded();
        };
        // Its last buffer is written after the completion is queued: two more make sure.
        callbacks.update = [](void* user, double) {
            auto& w = *static_cast<Wait*>(user);
            if ((w.done && recorded() >= w.doneAt + 2 * kDeviceFrames + kAfter) || ++w.updates > 60000)
                w.api->lime_app_quit(0);
        };
        api.lime_app_exec(&callbacks, &wait, 1000);
        if (!wait.done) return {};
        // The voice starts at the device's next buffer or soon after: later on a busy machine,
        // where the main thread may wait long between the mark and the start.
        std::vector<Frame> heard = readFrom(mark, recorded() - mark);
        size_t first = 0;
        while (first < heard.size() && heard[first] == Frame{0, 0}) ++first;
        if (first + length + kAfter > heard.size()) return {};
        return std::vector<Frame>(heard.begin() + static_cast<std::ptrdiff_t>(first),
                                  heard.begin() + static_cast<std::ptrdiff_t>(first + length + kAfter));
    }

    // The first sound opens the device, on its own thread; the recording grows once it is open.
    void awaitDevice() {
        if (deviceOpen_) return;
        const Bytes file = wav(kOutputRate, 2, 1);
        struct AudioFree {
            void operator()(lime_audio* a) const { testsupport::loadRealNative().lime_audio_free(a); }
        };
        const std::unique_ptr<lime_audio, AudioFree> sound(api.lime_audio_decode(file.data(), file.size()));
        lime_app_callbacks callbacks{};
        int updates = 0;
        static const lime::system::NativeApi* table = &api;
        callbacks.update = [](void* user, double) {
            int& n = *static_cast<int*>(user);
            if (recorded() > 0 || ++n > 60000) table->lime_app_quit(0);
        };
        api.lime_app_exec(&callbacks, &updates, 1000);
        ASSERT_EQ(nativetest::currentAudioDriver(), "disk")
            << "the device was opened before this case chose the disk driver; "
               "run the case in a process of its own, as ctest does";
        deviceOpen_ = true;
    }

    static inline bool deviceOpen_ = false;
};

TEST_P(ConvertedSoundDiskAudioTest, EveryPassIsHeardWholeAndPassesSoundLikeTheLongerFile) {
    const int rate = GetParam();
    // Shorter than a block of the converter, and either side of the block boundaries of its input.
    // And 2.25 s, some of the converter's blocks at any rate (99225 frames at 44101 Hz came out
    // 93 short in 1024-frame puts).
    const size_t lengths[] = {300, 959, 960, 961, 1023, 1024, 1025, 1600, static_cast<size_t>(rate) * 9 / 4};
    for (int channels : {1, 2}) {
        for (size_t frames : lengths) {
            for (int passes : {1, 2, 3}) {
                const std::string name = std::to_string(rate) + " Hz, " + std::to_string(channels) +
                                         " channel(s), " + std::to_string(frames) + " frames, " +
                                         std::to_string(passes) + " passes";
                const size_t length = outputLength(frames * static_cast<size_t>(passes), rate);
                const std::vector<Frame> heard = hear(wav(rate, channels, frames), passes, length);
                ASSERT_FALSE(heard.empty()) << name << ": not heard to its end";
                // Sounding up to the end, where the converter's filter may take the frames of
                // the last input frame toward zero.
                const size_t fading = static_cast<size_t>((kOutputRate + rate - 1) / rate);
                for (size_t i = 0; i + fading < length; ++i) {
                    ASSERT_GT(heard[i].left, 1000) << name << ": frame " << i << " of " << length;
                    ASSERT_GT(heard[i].right, 1000) << name << ": frame " << i << " of " << length;
                }
                for (size_t i = length; i < heard.size(); ++i)
                    ASSERT_EQ(heard[i], (Frame{0, 0}))
                        << name << ": frame " << i << " after the end at " << length;
                if (channels == 1) {
                    for (const Frame& f : heard)
                        ASSERT_EQ(f.left, f.right) << name << ": mono is on both sides";
                } else {
                    EXPECT_GT(heard[length / 2].left - heard[length / 2].right, 500)
                        << name << ": the sides differ";
                }
                if (passes == 1) continue;
                const std::vector<Frame> longer = hear(wav(rate, channels, frames, passes), 1, length);
                ASSERT_EQ(longer.size(), heard.size()) << name;
                for (size_t i = 0; i < heard.size(); ++i)
                    ASSERT_EQ(heard[i], longer[i])
                        << name << ": frame " << i << " differs from the " << passes << "-fold file";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, ConvertedSoundDiskAudioTest,
                         // The last five have no whole block near the mixing block's size
                         // (44101, 11127 and 22254 Hz), or one below the converter's padding
                         // (96 kHz).
                         ::testing::Values(11025, 22050, 32000, 44100, 48000, 8000, 11127, 22254, 44101,
                                           96000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param);
                         });

} // namespace
