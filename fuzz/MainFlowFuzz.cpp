// Fuzzes the game with arbitrary event files: the bytes become opn.dat, news.dat and end.dat of
// a content pack on the fake native module, then a Main plays through clicks on the play area and
// on the choice slots and timer ticks in an order the input picks, and finally a drive through
// whatever states follow, as long as the input asks. The only error allowed is the text player's
// "Invalid UTF8"; anything else, a crash or a hang is a finding.
// The pictures, sounds and font are written once: per input only the event files and the
// manifest (whose preload flags follow which files are empty) change.
// fuzz-link: quillfen_app quillfen_fake_native
#include "app/DocumentClass.hpp"
#include "lime/LayerState.hpp"
#include "openfl/LayerState.hpp"
#include "openfl/display/Stage.hpp"
#include "runtime/Error.hpp"
#include "runtime/Random.hpp"
#include "support/GamePack.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Play {
    testsupport::FakeNative& fake;
    openfl::display::Stage& stage;
    Main& game;

    void tick(int n) {
        for (int i = 0; i < n; ++i) {
            fake.advance(10);
            guarded([] { openfl::utils::Timer::serviceTimers(); });
        }
    }
    void click(double x, double y) {
        guarded([&] {
            stage.onMouse(LIME_MOUSE_DOWN, x, y);
            stage.onMouse(LIME_MOUSE_UP, x, y);
        });
    }
    void clickSlot(int k) { click(630, 460 + 30 * k); }

    template <class F> static void guarded(F step) {
        try {
            step();
        } catch (const runtime::Error& e) {
            if (e.text() != "Invalid UTF8") {
                std::fprintf(stderr, "unexpected error: %s\n", e.text().c_str());
                std::abort();
            }
        }
    }
};

void act(uint8_t action, Play& play) {
    switch (action % 8) {
    case 0: play.tick(1); break;
    case 1: play.tick(action / 8); break;
    case 2:
    case 3: play.click(200, 200); break;
    case 4: play.clickSlot(action / 8 % 3); break;
    case 5: play.click(action * 3 % 800, action * 7 % 600); break;
    case 6: play.tick(80); break;        // past a whole smile fade
    case 7: play.click(820, 470); break; // the panel's part outside the play area
    }
}

// The content folder, written at the first input, and the manifest for each set of empty files.
struct Content {
    testsupport::TempAssets dir;
    std::string manifests[8];

    static int emptyMask(const testsupport::GameFiles& files) {
        return (files.opening.empty() ? 1 : 0) | (files.pool.empty() ? 2 : 0) |
               (files.endings.empty() ? 4 : 0);
    }
    Content() {
        for (int mask = 0; mask < 8; ++mask) {
            testsupport::GameFiles files{mask & 1 ? "" : "x", mask & 2 ? "" : "x", mask & 4 ? "" : "x"};
            manifests[mask] = testsupport::GamePack::writeContent(dir.root(), files);
        }
    }
    // Points the library "default" at the folder holding these event files, and preloads it.
    void load(const testsupport::GameFiles& files) const {
        dir.write("assets/opn.dat", files.opening);
        dir.write("assets/news.dat", files.pool);
        dir.write("assets/end.dat", files.endings);
        lime::LayerState::reset();
        openfl::utils::Assets::cache().clear();
        dir.useManifest(manifests[emptyMask(files)]);
        lime::utils::Preloader preloader;
        preloader.addLibraryName("default");
        preloader.load();
    }
};

} // namespace

// The trace lines go nowhere: libFuzzer reports on standard error.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto content = std::make_unique<Content>();
    FuzzedDataProvider input(data, size);
    testsupport::GameFiles files;
    files.opening = input.ConsumeRandomLengthString(400);
    files.pool = input.ConsumeRandomLengthString(1500);
    files.endings = input.ConsumeRandomLengthString(400);
    uint32_t seed = input.ConsumeIntegral<uint32_t>();
    // Two whole runs at most: each state moves on within a bounded number of clicks.
    const int driveSteps = input.ConsumeIntegralInRange(0, 200);
    runtime::setRandomSource([&seed](int32_t) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int32_t>(seed >> 8);
    });
    testsupport::FakeNative fake;
    testsupport::GamePack::prepare(fake);
    content->load(files);
    {
        auto stage = std::make_shared<openfl::display::Stage>(nullptr, 800, 600, 0, false);
        std::shared_ptr<DocumentClass> game;
        Play::guarded([&] { game = DocumentClass::create(*stage->rootClip()); });
        if (game && game->GameEve) {
            Play play{fake, *stage, *game};
            for (int i = 0; i < 300 && input.remaining_bytes() > 0; ++i)
                act(input.ConsumeIntegral<uint8_t>(), play);
            for (int i = 0; i < driveSteps; ++i) {
                if (game->ImageTimer->running())
                    play.tick(80);
                else if (game->eveID == "eventButton")
                    play.clickSlot(i % 3);
                else
                    play.click(200, 200);
                play.tick(1);
            }
        }
    }
    openfl::LayerState::reset();
    return 0;
}
