// The game's own costs: one application update (the timers: squares, typing) plus one drawn
// frame of the full title scene (ten squares, the title text, the affection display), on the
// in-process fake module (the display layer alone) and through the real native module on the
// software and the OpenGL renderer; and one event start (`event_next`: cutting, dealing, picture,
// sound, text start).
//
// Software only, headless:   build/bench/bench_MainBench
// Both paths (OpenGL needs an X server): xvfb-run -a build/bench/bench_MainBench
// bench-link: quillfen_app quillfen_fake_native
#include "app/DocumentClass.hpp"
#include "openfl/display/Stage.hpp"
#include "support/GamePack.hpp"
#include "support/MediaWindow.hpp"
#include "support/RealNative.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

using testsupport::GameFiles;
using testsupport::GamePack;

const GameFiles kFiles{"Once upon a time",
                       [] {
                           std::string pool;
                           for (int k = 0; k < 9; ++k)
                               pool += (k ? ":" : "") +
                                       std::string("A story line of twenty\nits second line\n") +
                                       "yes/5\nmaybe/0x14\nno/-3\n";
                           return pool;
                       }(),
                       "low:middle:high"};

// Trace lines are part of the cost but not of the report: standard output goes to /dev/null.
class QuietStdout {
public:
    QuietStdout() : saved_(dup(1)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

private:
    int saved_;
};

struct Game {
    testsupport::FakeNative* fake = nullptr; // null: the real module on its virtual clock
    std::unique_ptr<testsupport::MediaWindow> window;
    std::unique_ptr<GamePack> pack;
    std::shared_ptr<openfl::display::Stage> stage;
    std::shared_ptr<DocumentClass> main;

    void frame() {
        if (fake)
            fake->advance(1000.0 / 60);
        else
            testsupport::virtualClockMs() += 1000.0 / 60;
        openfl::utils::Timer::serviceTimers();
        stage->onFrame();
    }
    ~Game() {
        main.reset();
        stage.reset();
        pack.reset();
        window.reset();
    }
};

// The real module decodes real files: a JPEG for every picture, a WAV for every sound.
std::string fixture(const char* name) {
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::string fixtureJpeg(uint32_t) { return fixture("red_blue_16x8.jpg"); }
std::string fixtureWav() { return fixture("square_100ms.wav"); }

std::unique_ptr<Game> makeGame(bool hardware, testsupport::FakeNative* fake) {
    if (!fake && std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "x11", 0);
    const auto& api = fake ? lime::system::native() : testsupport::loadRealNativeOnVirtualClock();
    if (chdir(QUILLFEN_GAME_DIR) != 0) return nullptr; // the font file is opened from the working folder
    auto game = std::make_unique<Game>();
    game->fake = fake;
    game->pack = fake ? std::make_unique<GamePack>(*fake, kFiles)
                      : std::make_unique<GamePack>(kFiles, fixtureJpeg, fixtureWav);
    lime_window_config c{};
    c.title = "bench";
    c.width = 800;
    c.height = 600;
    c.hardware = hardware ? 1 : 0;
    c.has_background = 1;
    lime_window* window = api.lime_window_create(&c);
    if (!window) return nullptr;
    game->window = std::make_unique<testsupport::MediaWindow>(window);
    const bool gl = game->window->window.contextType() == "opengl";
    if (!fake && gl != hardware) return nullptr;
    game->stage = std::make_shared<openfl::display::Stage>(&game->window->window, 800, 600, 0x000000, false);
    QuietStdout quiet;
    game->main = DocumentClass::create(*game->stage->rootClip());
    return game;
}

void titleFrames(benchmark::State& state, bool hardware, testsupport::FakeNative* fake) {
    auto game = makeGame(hardware, fake);
    if (!game) {
        state.SkipWithError(hardware ? "no OpenGL renderer (run under xvfb-run)" : "no software renderer");
        return;
    }
    game->frame(); // the first frame uploads every texture
    for (auto _ : state) game->frame();
    state.counters["objects"] = game->main->myStage->numChildren();
}

void BM_TitleFrame_DisplayLayerOnly(benchmark::State& state) {
    testsupport::FakeNative fake;
    fake.compositing = false;
    titleFrames(state, false, &fake);
}
void BM_TitleFrame_Software(benchmark::State& state) { titleFrames(state, false, nullptr); }
void BM_TitleFrame_OpenGL(benchmark::State& state) { titleFrames(state, true, nullptr); }

// One event start from the opening, the pool refilled each time (nine entries, one drawn).
void BM_EventNext(benchmark::State& state) {
    testsupport::FakeNative fake;
    auto game = makeGame(false, &fake);
    const Main::Texts pool = game->main->eveStr;
    QuietStdout quiet;
    game->main->event_open();
    for (auto _ : state) {
        game->main->eveStr = pool;
        game->main->event_next();
    }
}

BENCHMARK(BM_TitleFrame_DisplayLayerOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleFrame_Software)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitleFrame_OpenGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventNext)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
