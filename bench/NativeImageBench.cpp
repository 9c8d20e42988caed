// Picture decoding in the real native module (build the `lime` target first): the check made at
// loading against the full decode made when the picture is first drawn, for a shipped 800x600 JPEG;
// and its texture made from fresh decoded pixels against one made from the file band by band.
// bench-link: quillfen_lime dl
#include "native/NativeWindows.hpp"
#include "support/RealNative.hpp"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string& picture() {
    static const std::string bytes = [] {
        std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/assets/img/01.jpg", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}
const unsigned char* data() { return reinterpret_cast<const unsigned char*>(picture().data()); }

void BM_ImageCheck(benchmark::State& state) {
    const auto& api = testsupport::loadRealNative();
    int width = 0, height = 0;
    for (auto _ : state)
        if (!api.lime_image_check(data(), picture().size(), &width, &height))
            state.SkipWithError("no picture");
}
BENCHMARK(BM_ImageCheck)->Unit(benchmark::kMillisecond);

// Into pixels made anew each time, as the image does when first drawn (with its page faults);
// then into the same pixels again, the decoding alone.
void BM_ImageDecodeInto(benchmark::State& state) {
    const auto& api = testsupport::loadRealNative();
    int width = 0, height = 0;
    if (!api.lime_image_check(data(), picture().size(), &width, &height))
        return state.SkipWithError("no picture");
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint32_t> kept(count);
    for (auto _ : state) {
        std::vector<uint32_t> fresh;
        std::vector<uint32_t>& pixels = state.range(0) ? kept : (fresh.resize(count), fresh);
        if (!api.lime_image_decode_into(data(), picture().size(), width, height, pixels.data()))
            state.SkipWithError("does not decode");
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_ImageDecodeInto)->ArgName("reused")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// On a hidden software window; each texture is destroyed again.
void BM_TextureFromPicture(benchmark::State& state) {
    const auto& api = testsupport::loadRealNative();
    lime_window_config config = nativetest::hiddenWindow("texture bench", 64, 64);
    const nativetest::WindowPtr window{api.lime_window_create(&config)};
    int width = 0, height = 0;
    if (!window || !api.lime_image_check(data(), picture().size(), &width, &height))
        return state.SkipWithError("no window or no picture");
    for (auto _ : state) {
        nativetest::TexturePtr texture;
        if (state.range(0)) {
            texture.reset(
                api.lime_texture_create_from_image(window.get(), data(), picture().size(), width, height));
        } else {
            std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
            api.lime_image_decode_into(data(), picture().size(), width, height, pixels.data());
            texture.reset(api.lime_texture_create(window.get(), width, height, pixels.data()));
        }
        if (!texture) state.SkipWithError("no texture");
    }
}
BENCHMARK(BM_TextureFromPicture)->ArgName("banded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
