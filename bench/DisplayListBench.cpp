// One update plus one drawn frame of a display list of 1,000 rotated, translucent bitmaps
// (each with its own pixel data, like the game's decoration squares), through the real native
// module, on the software and the OpenGL renderer.
//
// Software only, headless:   build/bench/bench_DisplayListBench
// Both paths (OpenGL needs an X server): xvfb-run -a build/bench/bench_DisplayListBench
// With a display the X11 video driver is used; without one, SDL's offscreen driver (where the
// OpenGL case is skipped when no OpenGL context can be made).
// bench-link: quillfen_openfl quillfen_fake_native
#include "openfl/display/Bitmap.hpp"
#include "openfl/display/Sprite.hpp"
#include "openfl/display/Stage.hpp"
#include "openfl/utils/Timer.hpp"
#include "support/FakeNative.hpp"
#include "support/MediaWindow.hpp"
#include "support/RealNative.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace openfl::display;

namespace {

constexpr int kWidth = 800, kHeight = 600, kObjects = 1000;

struct Scene {
    std::unique_ptr<testsupport::MediaWindow> window;
    StagePtr stage;
    std::vector<std::shared_ptr<Sprite>> squares;
    uint32_t seed = 12345;

    int next(int below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(below));
    }
    // Drifts, turns and flickers every square, as the decoration timer does.
    void update() {
        openfl::utils::Timer::serviceTimers();
        for (auto& s : squares) {
            s->setAlpha(next(10) / 10.0 + 0.05);
            s->setX(s->x() < 0 ? kWidth - s->width() : s->x() - 1);
            s->setY(s->y() < 0 ? kHeight - s->height() : s->y() - 1);
            s->setRotation(s->rotation() - 1);
        }
    }
};

std::unique_ptr<Scene> makeScene(bool hardware, bool fake = false) {
    if (std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "x11", 0);
    const auto& api = fake ? lime::system::native() : testsupport::loadRealNative();
    lime_window_config c{};
    c.title = "bench";
    c.width = kWidth;
    c.height = kHeight;
    c.hardware = hardware ? 1 : 0;
    c.has_background = 1;
    auto scene = std::make_unique<Scene>();
    lime_window* window = api.lime_window_create(&c);
    if (!window) return nullptr;
    scene->window = std::make_unique<testsupport::MediaWindow>(window);
    const bool gl = scene->window->window.contextType() == "opengl";
    if (gl != hardware && !fake) return nullptr;
    scene->stage = std::make_shared<Stage>(&scene->window->window, kWidth, kHeight, 0x000000, false);
    scene->stage->rootClip()->addChild(
        std::make_shared<Bitmap>(std::make_shared<BitmapData>(kWidth, kHeight)));
    for (int i = 0; i < kObjects; ++i) {
        auto s = std::make_shared<Sprite>();
        s->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(16, 16, true, 0x99336699)));
        s->setX(scene->next(kWidth));
        s->setY(scene->next(kHeight));
        s->setRotation(scene->next(180));
        scene->stage->rootClip()->addChild(s);
        scene->squares.push_back(std::move(s));
    }
    return scene;
}

void frame(benchmark::State& state, bool hardware) {
    auto scene = makeScene(hardware);
    if (!scene) {
        state.SkipWithError(hardware ? "no OpenGL renderer (run under xvfb-run)" : "no software renderer");
        return;
    }
    scene->stage->onFrame(); // first frame uploads every texture
    for (auto _ : state) {
        scene->update();
        scene->stage->onFrame();
    }
    state.counters["objects"] = kObjects + 1;
}

void BM_UpdateAndRender_Software(benchmark::State& state) { frame(state, false); }
void BM_UpdateAndRender_OpenGL(benchmark::State& state) { frame(state, true); }

// The display-list walk alone: updates and the hit test the stage makes for each pointer event.
void BM_UpdateAndHitTest(benchmark::State& state) {
    auto scene = makeScene(false);
    if (!scene) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) {
        scene->update();
        benchmark::DoNotOptimize(scene->stage->hitTestPoint(400, 300));
    }
}

// The display layer's own share of a frame: the same scene on the in-process fake module,
// which only records the draws.
void BM_UpdateAndRender_DisplayLayerOnly(benchmark::State& state) {
    testsupport::FakeNative fake;
    fake.compositing = false;
    auto scene = makeScene(false, true);
    scene->stage->onFrame();
    for (auto _ : state) {
        scene->update();
        scene->stage->onFrame();
    }
    scene.reset(); // before the fake goes
}

BENCHMARK(BM_UpdateAndRender_DisplayLayerOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAndRender_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAndRender_OpenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAndHitTest)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
