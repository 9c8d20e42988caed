// Fuzzes the event text player and the text field it types into: arbitrary bytes as a script,
// then clicks, ticks, redraws and restarts in an order the input picks. The only error allowed
// is "Invalid UTF8". Fonts come from a trivial in-process native table (box glyphs), so the
// field's layout and drawing run on every input without the native module.
// Input: byte 0 = n, the next n bytes are the actions, the rest is the script.
// fuzz-link: quillfen_app
#include "app/GameEvent.hpp"
#include "lime/system/NativeApi.hpp"
#include "openfl/text/Font.hpp"
#include "runtime/Error.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// --- a native table with just enough of a font, and a clock ---
lime_font* const kFont = reinterpret_cast<lime_font*>(static_cast<uintptr_t>(0x1000));
unsigned char coverage[12 * 16];

lime_font* openFile(const char*) { return kFont; }
void closeFont(lime_font*) {}
void metrics(lime_font*, lime_font_metrics* out) {
    *out = lime_font_metrics{800, -200, 1000, 100, -100, 50, 1000};
}
const char* family(lime_font*) { return "Fuzz"; }
void lineMetrics(lime_font*, int, int* ascent, int* descent, int* lineHeight) {
    *ascent = 12, *descent = 4, *lineHeight = 16;
}
int renderGlyph(lime_font*, uint32_t codepoint, int, lime_glyph* out) {
    if (codepoint % 7 == 0) return 0;               // some code points the font lacks
    const int w = static_cast<int>(codepoint % 13); // glyphs of several widths, some empty
    *out = lime_glyph{w, 16, 12, static_cast<int>(codepoint % 3) - 1, 13, w + 0.5, coverage};
    return 1;
}
int findFallback(const char*, char*, int) { return 0; }
int findForChar(uint32_t, char*, int) { return 0; }

// The timers' clock: the table's, moved by the ticks.
double clockMs = 0;
double timeMs() { return clockMs; }

const lime::system::NativeApi& fontTable() {
    static const lime::system::NativeApi table = [] {
        lime::system::NativeApi t{};
        t.lime_font_open_file = openFile;
        t.lime_font_close = closeFont;
        t.lime_font_get_metrics = metrics;
        t.lime_font_get_family = family;
        t.lime_font_get_line_metrics = lineMetrics;
        t.lime_font_render_glyph = renderGlyph;
        t.lime_font_find_fallback = findFallback;
        t.lime_font_find_for_char = findForChar;
        t.lime_time_ms = timeMs;
        for (size_t i = 0; i < sizeof coverage; ++i) coverage[i] = static_cast<unsigned char>(i * 37);
        return t;
    }();
    return table;
}

void setUpOnce() {
    static const bool done = [] {
        lime::system::installNative(&fontTable());
        openfl::text::Font::registerFont(std::make_shared<openfl::text::Font>(
            openfl::text::Font::Preset{std::string("FuzzFont"), std::string("fuzz.ttf")}, std::nullopt));
        return true;
    }();
    (void)done;
}

void act(uint8_t action, GameEvent& player, openfl::text::TextField& field, const std::string& script) {
    switch (action % 6) {
    case 0:
    case 1: // ticks are the common case
        clockMs += 10;
        openfl::utils::Timer::serviceTimers();
        break;
    case 2: player.next(); break;
    case 3: field.image(); break;
    case 4: player.start(script.substr(action % (script.size() + 1))); break;
    case 5: field.setText(field.text() + script.substr(0, action % 5)); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    if (size == 0) return 0;
    const size_t actions = std::min<size_t>(data[0], size - 1);
    const std::string script(reinterpret_cast<const char*>(data) + 1 + actions, size - 1 - actions);

    auto field = std::make_shared<openfl::text::TextField>();
    field->setWidth(480);
    field->setHeight(300);
    field->setTextFormat(openfl::text::TextFormat("FuzzFont", 22, 0));
    auto player = std::make_shared<GameEvent>(field, 20, 10);
    try {
        player->start(script);
        for (size_t i = 0; i < actions; ++i) act(data[1 + i], *player, *field, script);
        field->image();
    } catch (const runtime::Error& e) {
        if (e.text() != "Invalid UTF8") {
            std::fprintf(stderr, "unexpected error: %s\n", e.text().c_str());
            std::abort();
        }
    }
    return 0;
}
