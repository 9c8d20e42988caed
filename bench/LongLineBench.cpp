// The event text player on a script of one very long line (field not drawn, fake native module),
// by the line's length: `start`, which reads and cuts the line, and one page, turned and typed at
// once. The first should grow linearly with the length and the page not at all; the counter
// heap_per_byte is the heap the player holds, per byte of the line, once ten pages are typed.
// bench-link: quillfen_app quillfen_fake_native
#include "app/GameEvent.hpp"
#include "support/FakeNative.hpp"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

namespace {

size_t heapInUse() { return mallinfo2().uordblks; }

struct LongLine {
    testsupport::FakeNative fake;
    std::shared_ptr<openfl::text::TextField> field = std::make_shared<openfl::text::TextField>();
    std::shared_ptr<GameEvent> player = std::make_shared<GameEvent>(field, 20, 10);
    std::string line;

    explicit LongLine(benchmark::State& state) : line(static_cast<size_t>(state.range(0)), 'a') {
        state.SetComplexityN(state.range(0));
    }
    void page() {
        player->next(); // the page typed at once
        if (player->checkEvent()) player->start(line);
        player->next(); // the next page, emptied
    }
};

void BM_LongLineStart(benchmark::State& state) {
    LongLine script(state);
    for (auto _ : state) script.player->start(script.line);
}
BENCHMARK(BM_LongLineStart)->RangeMultiplier(8)->Range(64 << 10, 4 << 20)->Complexity();

void BM_LongLinePage(benchmark::State& state) {
    LongLine script(state);
    const size_t before = heapInUse();
    script.player->start(script.line);
    for (int i = 0; i < 10; ++i) script.page();
    state.counters["heap_per_byte"] = (static_cast<double>(heapInUse()) - static_cast<double>(before)) /
                                      static_cast<double>(script.line.size());
    for (auto _ : state) script.page();
}
BENCHMARK(BM_LongLinePage)->RangeMultiplier(8)->Range(64 << 10, 4 << 20)->Complexity();

} // namespace

BENCHMARK_MAIN();
