// Glyph rasterising in the real native module (build the `lime` target first).
// bench-link: quillfen_lime dl
#include "support/RealNative.hpp"

#include <benchmark/benchmark.h>

namespace {

const char* const kMincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

// Alternates Japanese and Latin at two sizes, as a text field with two formats would.
void BM_RenderGlyph(benchmark::State& state) {
    const auto& api = testsupport::loadRealNative();
    lime_font* font = api.lime_font_open_file(kMincho);
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    const uint32_t text[] = {0x3042, 0x3044, 0x6F22, 'A', 'g', 0x5B57, 0x3002, 'z'};
    lime_glyph glyph{};
    size_t i = 0;
    for (auto _ : state) {
        const int size = (i / 8) % 2 ? 24 : 16;
        benchmark::DoNotOptimize(api.lime_font_render_glyph(font, text[i++ % 8], size, &glyph));
    }
    api.lime_font_close(font);
}
BENCHMARK(BM_RenderGlyph);

} // namespace

BENCHMARK_MAIN();
