// Cost of the event text player on the story field (480 × 300, size 22, IPA Mincho through the
// real native module), on a page of 10 lines of 20 code points (19 kana and a CR each):
// - one typing tick: the timer fires, one code point is appended, the field draws on;
// - a page turn: `next` on a stopped page (field emptied, first line read) and its drawing;
// - a click that types the rest of a page at once, then its drawing;
// - for comparison, drawing a full page from scratch, as a field without drawing-on would at
//   every tick.
#include "app/GameEvent.hpp"
#include "openfl/text/Font.hpp"
#include "support/RealNative.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";

std::string pageScript(int pages) {
    static const char* const kana[] = {"\xE3\x81\x82", "\xE3\x81\x84", "\xE3\x81\x86", "\xE3\x81\x88",
                                       "\xE3\x81\x8A"};
    std::string script;
    for (int line = 0; line < 10 * pages; ++line) {
        for (int i = 0; i < 19; ++i) script += kana[(line + i) % 5];
        script += "\r\n";
    }
    return script + "\xE3\x81\x8A";
}

struct Story {
    std::shared_ptr<openfl::text::TextField> field = std::make_shared<openfl::text::TextField>();
    std::shared_ptr<GameEvent> player;

    Story() {
        testsupport::loadRealNativeOnVirtualClock();
        static const bool registered = [] {
            openfl::text::Font::registerFont(std::make_shared<openfl::text::Font>(
                openfl::text::Font::Preset{std::string("BenchMincho"), std::string(kFontFile)},
                std::nullopt));
            return true;
        }();
        (void)registered;
        field->setWidth(480);
        field->setHeight(300);
        field->setTextFormat(openfl::text::TextFormat("BenchMincho", 22, 0));
        player = std::make_shared<GameEvent>(field, 20, 10);
    }
    void tick() {
        testsupport::virtualClockMs() += 10;
        openfl::utils::Timer::serviceTimers();
    }
};

void BM_TypingTick(benchmark::State& state) {
    Story story;
    const std::string script = pageScript(1);
    story.player->start(script);
    story.field->image();
    for (auto _ : state) {
        if (!story.player->StrShowTimer->running()) { // page done: start it again, untimed
            state.PauseTiming();
            story.player->start(script);
            story.field->image();
            state.ResumeTiming();
        }
        story.tick();
        benchmark::DoNotOptimize(story.field->image().version());
    }
}
BENCHMARK(BM_TypingTick);

void BM_PageTurn(benchmark::State& state) {
    Story story;
    const std::string script = pageScript(100);
    story.player->start(script);
    for (auto _ : state) {
        state.PauseTiming();
        if (story.player->checkEvent()) story.player->start(script);
        story.player->showall(); // a full, stopped page on screen
        story.field->image();
        state.ResumeTiming();
        story.player->next();
        benchmark::DoNotOptimize(story.field->image().version());
    }
}
BENCHMARK(BM_PageTurn);

void BM_ClickCompletesPage(benchmark::State& state) {
    Story story;
    const std::string script = pageScript(100);
    story.player->start(script);
    for (auto _ : state) {
        state.PauseTiming();
        if (story.player->checkEvent()) story.player->start(script);
        story.player->showall();
        story.player->next(); // a fresh page, nothing typed yet
        story.field->image();
        state.ResumeTiming();
        story.player->next();
        benchmark::DoNotOptimize(story.field->image().version());
    }
}
BENCHMARK(BM_ClickCompletesPage);

void BM_FullPageRedraw(benchmark::State& state) {
    Story story;
    story.player->start(pageScript(1));
    story.player->showall();
    const std::string page = story.field->text();
    for (auto _ : state) {
        story.field->setText("");
        story.field->image();
        story.field->setText(page);
        benchmark::DoNotOptimize(story.field->image().version());
    }
}
BENCHMARK(BM_FullPageRedraw);

} // namespace

BENCHMARK_MAIN();
