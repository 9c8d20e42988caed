// Sections: the scene, the widget makers, the decoration squares, the by-name table.
#include "app/Main.hpp"

#include "lime/ui/Window.hpp"
#include "openfl/display/BitmapData.hpp"
#include "openfl/display/Stage.hpp"
#include "openfl/text/Font.hpp"
#include "openfl/utils/Assets.hpp"
#include "runtime/Random.hpp"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTimerDelayMs = 10;
constexpr int kSquareCount = 10;
constexpr int kSquareSize = 10;
constexpr uint32_t kSquareColor = 0x99FFFFFF;
constexpr int kChoiceCount = 3;

using openfl::display::Bitmap;
using openfl::display::BitmapData;
using openfl::display::Sprite;

// A sprite holding one bitmap of a new w × h picture of one colour, at its origin.
std::shared_ptr<Sprite> solidSprite(int w, int h, uint32_t argb) {
    auto sprite = std::make_shared<Sprite>();
    sprite->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h, true, argb)));
    return sprite;
}
} // namespace

// --- the scene ---

void Main::setUp() {
    alMax = 255;
    game_title = "...quillfen...";
    StageHP = 600;
    StageWP = 800;
    eveCountMax = 6;
    if (stage() && stage()->window()) stage()->window()->setTitle(*game_title);
    buildPlayArea();
    buildSquares();
    txtF = createText(480, 300, 22);
    txtF->setY(340);
    txtF->setX(20);
    txtF->setText("");
    myStage->addChild(txtF);
    buildChoicePanel();
    lovetxtf = createText(StageWP / 2, 20, 20, static_cast<int32_t>(0xFFFF9900u), "0");
    myStage->addChild(lovetxtf);
    startPlayers();
    start();
}

void Main::buildPlayArea() {
    auto background = std::make_shared<Bitmap>(std::make_shared<BitmapData>(StageWP, StageHP));
    myStage = std::make_shared<openfl::display::MovieClip>();
    myStage->addChild(background);
    myStage->setName("Stage");
    addChild(myStage);
    eveImage = std::make_shared<Bitmap>();
    myStage->addChild(eveImage);
    hohoemiImage = std::make_shared<Sprite>();
    hohoemiImage->addChild(
        std::make_shared<Bitmap>(openfl::utils::Assets::getBitmapData("assets/img/02.jpg")));
}

void Main::buildSquares() {
    effect.clear();
    for (int i = 0; i < kSquareCount; ++i) {
        auto square = solidSprite(kSquareSize, kSquareSize, kSquareColor);
        // Three draws, in this order.
        square->setX(runtime::randomBelow(StageWP));
        square->setY(runtime::randomBelow(StageHP));
        square->setRotation(runtime::randomBelow(180));
        effect.push_back(square);
        myStage->addChild(square);
    }
}

void Main::buildChoicePanel() {
    buttonSet = std::make_shared<Sprite>();
    const int32_t w = StageWP / 2;
    for (int k = 0; k < kChoiceCount; ++k) {
        auto button = createButton(w, 20);
        button->setName("btn" + std::to_string(k));
        auto label = createText(w, 20, 20, static_cast<int32_t>(0xFF000000u), "i" + std::to_string(k));
        label->setName("txt" + std::to_string(k));
        label->setSelectable(false);
        button->setY(30 * (k + 1));
        label->setY(30 * (k + 1));
        buttonSet->addChild(label);
        buttonSet->addChild(button);
    }
    buttonSet->setY(420);
    buttonSet->setX(StageWP * 0.5 + 30);
    myStage->addChild(buttonSet);
    buttonSet->setVisible(false);
}

void Main::startPlayers() {
    GameEve = std::make_shared<GameEvent>(txtF, 20, 10);
    Song = std::make_shared<SongPlayer>();
    Song->playSound("assets/bgm/bgm.wav", 999999);
    EffectTimer = std::make_shared<openfl::utils::Timer>(kTimerDelayMs);
    EffectTimer->addEventListener(openfl::events::TimerEvent::TIMER,
                                  openfl::events::Listener::bind(this, &Main::EffectT));
    EffectTimer->start();
    ImageTimer = std::make_shared<openfl::utils::Timer>(kTimerDelayMs);
    ImageTimer->addEventListener(openfl::events::TimerEvent::TIMER,
                                 openfl::events::Listener::bind(this, &Main::ImageT));
    ImageTimer->stop();
    event_button_uppara.clear();
}

// --- the widget makers ---

std::shared_ptr<openfl::text::TextField> Main::createText(int32_t w, int32_t h, int32_t size,
                                                          std::optional<int32_t> color,
                                                          const runtime::NullableString& text) {
    auto field = std::make_shared<openfl::text::TextField>();
    auto format = getStageFont();
    format->size = size;
    format->color = color.value_or(0);
    field->setWidth(w);
    field->setHeight(h);
    field->setType(openfl::text::TextFieldType::DYNAMIC);
    field->setSelectable(false);
    if (text && !text->empty()) field->setText(*text);
    field->setTextFormat(*format);
    return field;
}

std::shared_ptr<openfl::display::SimpleButton> Main::createButton(int32_t w, int32_t h) {
    auto up = solidSprite(w, h, 0x33555555);
    auto over = solidSprite(w, h, 0x33EEEEEE);
    auto down = solidSprite(w, h, 0x33CCCCCC);
    auto hit = solidSprite(w, h, 0xFF000000);
    return std::make_shared<openfl::display::SimpleButton>(up, over, down, hit);
}

std::shared_ptr<openfl::text::TextFormat> Main::getStageFont() {
    const auto font = openfl::utils::Assets::getFont("assets/font/Hannari.otf");
    auto format = std::make_shared<openfl::text::TextFormat>();
    format->font = font ? font->fontName() : std::nullopt;
    return format;
}

// --- the decoration squares ---

void Main::EffectT(openfl::events::TimerEvent&) {
    for (const auto& s : effect) {
        s->setAlpha(runtime::randomBelow(10) / 10.0);
        s->setX(s->x() - 1);
        if (s->x() < 0) s->setX(StageWP - s->width());
        s->setY(s->y() - 1);
        if (s->y() < 0) s->setY(StageHP - s->height());
        s->setRotation(s->rotation() - 1);
    }
}

// --- the by-name table ---

namespace {
using runtime::Dynamic;
using Args = std::vector<Dynamic>;

Dynamic nullable(const runtime::NullableString& s) {
    return s ? Dynamic(*s) : Dynamic();
}
runtime::NullableString toNullable(const Dynamic& v) {
    return v.isNull() ? runtime::NullableString() : runtime::NullableString(v.toText());
}
int32_t toInt(const Dynamic& v) {
    if (!v.isFloat()) return toInt(v);
    const double d = v.asFloat();
    return std::isfinite(d) ? static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0)) : 0;
}
Dynamic textsToDynamic(const Main::Texts& texts) {
    auto array = runtime::Array::make();
    for (const auto& text : texts)
        array->items.push_back(nullable(text));
    return array;
}

template <class F> void addAction(runtime::Members<Main>& t, const char* name, F action) {
    t.method(name, [action](Main& m, const Args&) {
        (m.*action)();
        return Dynamic();
    });
}

// The game state and the objects, read by name; the objects are never replaced, so only the
// plain values can be written.
void addFields(runtime::Members<Main>& t) {
    using M = Main;
    auto readOnly = [](M&, const Dynamic&) {};
    t.field(
        "eveImage", [](const M& m) { return Dynamic(m.eveImage); }, readOnly);
    t.field(
        "hohoemiImage", [](const M& m) { return Dynamic(m.hohoemiImage); }, readOnly);
    t.field(
        "myStage", [](const M& m) { return Dynamic(m.myStage); }, readOnly);
    t.field(
        "buttonSet", [](const M& m) { return Dynamic(m.buttonSet); }, readOnly);
    t.field(
        "lovetxtf", [](const M& m) { return Dynamic(m.lovetxtf); }, readOnly);
    t.field(
        "txtF", [](const M& m) { return Dynamic(m.txtF); }, readOnly);
    t.field(
        "eveID", [](const M& m) { return nullable(m.eveID); },
        [](M& m, const Dynamic& v) { m.eveID = toNullable(v); });
    t.field(
        "eveCount", [](const M& m) { return Dynamic(m.eveCount); },
        [](M& m, const Dynamic& v) { m.eveCount = toInt(v); });
    t.field(
        "eveCountMax", [](const M& m) { return Dynamic(m.eveCountMax); },
        [](M& m, const Dynamic& v) { m.eveCountMax = toInt(v); });
    t.field(
        "love", [](const M& m) { return Dynamic(m.love); },
        [](M& m, const Dynamic& v) { m.love = toInt(v); });
    t.field(
        "eveStr", [](const M& m) { return textsToDynamic(m.eveStr); }, readOnly);
    t.field(
        "event_button_uppara",
        [](const M& m) {
            auto copy = runtime::AnonObject::make();
            for (const auto& [name, value] : m.event_button_uppara)
                copy->setFieldByName(name, value);
            return Dynamic(copy);
        },
        readOnly);
    t.field(
        "StageWP", [](const M& m) { return Dynamic(m.StageWP); }, readOnly);
    t.field(
        "StageHP", [](const M& m) { return Dynamic(m.StageHP); }, readOnly);
    t.field(
        "ImageTimer", [](const M& m) { return Dynamic(m.ImageTimer); }, readOnly);
    t.field(
        "ImageC", [](const M& m) { return Dynamic(m.ImageC); },
        [](M& m, const Dynamic& v) { m.ImageC = toInt(v); });
    t.field(
        "EffectTimer", [](const M& m) { return Dynamic(m.EffectTimer); }, readOnly);
    t.field(
        "GameEve", [](const M& m) { return Dynamic(m.GameEve); }, readOnly);
    t.field(
        "effect",
        [](const M& m) {
            auto array = runtime::Array::make();
            for (const auto& s : m.effect)
                array->items.emplace_back(s);
            return Dynamic(array);
        },
        readOnly);
    t.field(
        "game_title", [](const M& m) { return nullable(m.game_title); }, readOnly);
    t.field(
        "alMax", [](const M& m) { return Dynamic(m.alMax); }, readOnly);
}

void addMethods(runtime::Members<Main>& t) {
    addAction(t, "start", &Main::start);
    addAction(t, "changeNext", &Main::changeNext);
    addAction(t, "event_open", &Main::event_open);
    addAction(t, "event_next", &Main::event_next);
    addAction(t, "event_next2", &Main::event_next2);
    addAction(t, "event_end", &Main::event_end);
    addAction(t, "showNext", &Main::showNext);
    addAction(t, "showLove", &Main::showLove);
    t.method("changeLove", [](Main& m, const Args& a) {
        m.changeLove(a.empty() ? 0 : toInt(a[0]));
        return Dynamic();
    });
    t.method("showImage", [](Main& m, const Args& a) {
        m.showImage(a.empty() || a[0].isNull() ? "null" : a[0].toText());
        return Dynamic();
    });
}
} // namespace

const runtime::Members<Main>& Main::members() {
    static const runtime::Members<Main> table = [] {
        runtime::Members<Main> t;
        addFields(t);
        addMethods(t);
        return t;
    }();
    return table;
}

runtime::ClassInfo Main::classInfo() {
    runtime::ClassInfo info;
    info.name = "Main";
    info.baseName = "openfl.display.Sprite";
    info.memberNames = members().names();
    return info;
}
