// No memory growth over play: Main is driven through complete runs (title, opening, every event
// with a choice and its fade, the ending, back to the title) in one process on the fake native
// module, one frame drawn after every step, and the heap in use is reported after 10 and after
// 200 runs. The story is the game's own (assets/*.dat); pictures and sounds are the fake's.
// Under AddressSanitizer (-DQUILLFEN_SANITIZE=ON) the same drive ends with LeakSanitizer's check.
//
// Usage: bench_PlayMemoryBench [RUNS]   (200 by default; the report needs at least 10)
// bench-link: quillfen_app quillfen_fake_native
#include "app/DocumentClass.hpp"
#include "openfl/display/Stage.hpp"
#include "runtime/Random.hpp"
#include "support/GamePack.hpp"
#include "support/MediaWindow.hpp"

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

constexpr int kEarlyRuns = 10;
constexpr size_t kGrowthLimit = 64 * 1024;

std::string storyFile(const char* name) {
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.empty()) {
        std::fprintf(stderr, "no story file assets/%s\n", name);
        std::exit(1);
    }
    return text;
}

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Play {
    testsupport::FakeNative& fake;
    openfl::display::Stage& stage;
    Main& game;

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            fake.advance(10);
            openfl::utils::Timer::serviceTimers();
            stage.onFrame();
        }
    }
    void click(double x, double y) {
        stage.onMouse(LIME_MOUSE_DOWN, x, y);
        stage.onMouse(LIME_MOUSE_UP, x, y);
        tick();
    }
    // From the title to the ending and back to the title; false when that takes too long.
    bool completeRun(int slot) {
        bool ended = false;
        for (int step = 0; step < 5000; ++step) {
            if (game.ImageTimer->running())
                tick(80); // a smile fade
            else if (game.eveID == "eventButton")
                click(630, 460 + 30 * (slot++ % 3));
            else
                click(200, 200);
            ended = ended || game.eveID == "end";
            if (ended && game.eveID == "title") return true;
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    if (!std::freopen("/dev/null", "w", stdout)) return 1; // the game's trace lines
    uint32_t seed = 12345;
    runtime::setRandomSource([&seed](int32_t) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int32_t>(seed >> 8);
    });
    size_t early = 0, late = 0;
    int frames = 0;
    {
        testsupport::FakeNative fake;
        fake.compositing = false; // draws are recorded, not painted: the heap is the question here
        testsupport::GamePack pack(fake, {storyFile("opn.dat"), storyFile("news.dat"), storyFile("end.dat")});
        lime_window_config c{};
        c.width = 800;
        c.height = 600;
        testsupport::MediaWindow window(lime::system::native().lime_window_create(&c));
        auto stage = std::make_shared<openfl::display::Stage>(&window.window, 800, 600, 0x000000, false);
        auto main = DocumentClass::create(*stage->rootClip());
        Play play{fake, *stage, *main};
        for (int run = 1; run <= runs; ++run) {
            if (!play.completeRun(run)) {
                std::fprintf(stderr, "run %d did not come back to the title\n", run);
                return 1;
            }
            if (run == kEarlyRuns) early = heapInUse();
        }
        late = heapInUse();
        frames = fake.window(0).presentCount;
    }
    runtime::setRandomSource(nullptr);
    if (runs < kEarlyRuns) return 0;
    if (early == 0 && late == 0) {
        std::fprintf(stderr, "%d runs; the heap figures need a build without AddressSanitizer\n", runs);
        return 0;
    }
    const long long growth = static_cast<long long>(late) - static_cast<long long>(early);
    std::fprintf(stderr, "%d runs, %d frames drawn\n", runs, frames);
    std::fprintf(
        stderr,
        "heap in use after %d runs: %zu bytes; after %d runs: %zu bytes; growth %lld bytes (%s %zu)\n",
        kEarlyRuns, early, runs, late, growth,
        growth < static_cast<long long>(kGrowthLimit) ? "under" : "NOT under", kGrowthLimit);
    return 0;
}
