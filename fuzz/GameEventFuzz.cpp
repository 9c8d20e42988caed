// Fuzzes the event text player and the text field it types into: arbitrary bytes as a script,
// then clicks, ticks, redraws and restarts in an order the input picks. The only error allowed
// is "Invalid UTF8". Fonts and the clock come from the tests' fake native module, with glyphs of
// several widths and some code points missing, so the field's layout and drawing run on every
// input without the real module.
// Input: byte 0 = n, the next n bytes are the actions, the rest is the script.
// fuzz-link: quillfen_app quillfen_fake_native
#include "app/GameEvent.hpp"
#include "openfl/text/Font.hpp"
#include "runtime/Error.hpp"
#include "support/FakeNative.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// One fake for the whole run, with its font set up once.
testsupport::FakeNative& native() {
    static testsupport::FakeNative fake;
    return fake;
}

void setUpOnce() {
    static const bool done = [] {
        testsupport::FakeNative& fake = native();
        fake.addFontFile("fuzz.ttf", "Fuzz");
        fake.glyphWidth = [](uint32_t codepoint, int) -> std::optional<int> {
            if (codepoint % 7 == 0) return std::nullopt; // some code points the font lacks
            return static_cast<int>(codepoint % 13);     // glyphs of several widths, some empty
        };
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
        native().advance(10);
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
