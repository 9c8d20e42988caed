// Sections: the scene, the widget makers, the decoration squares, the by-name table.
#include "app/Main.hpp"

#include "lime/ui/Window.hpp"
#include "openfl/display/BitmapData.hpp"
#include "openfl/display/Stage.hpp"
#include "openfl/text/Font.hpp"
#include "openfl/utils/Assets.hpp"
#include "runtime/ByNameArgs.hpp"
#include "runtime/Random.hpp"

namespace {
// Both the decoration timer and the image timer tick at this delay.
constexpr double kTimerDelayMs = 10;
// The decoration: this many squares, each this many pixels wide and high.
constexpr int kSquareCount = 10;
constexpr int kSquareSize = 10;
constexpr uint32_t kSquareColor = 0x99FFFFFF;

using openfl::display::Bitmap;
using openfl::display::BitmapData;
using openfl::display::Sprite;

// A sprite holding one bitmap of a new w × h picture of one colour, at its origin.
std::shared_ptr<Sprite> solidSprite(int w, int h, uint32_t argb) {
    // The bitmap sits at the sprite's origin, so the sprite's position is the picture's top-left
    // corner.
    auto sprite = std::make_shared<Sprite>();
    sprite->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h, true, argb)));
    return sprite;
}
} // namespace

// --- the scene ---

void Main::setUp() {
    // The sizes come first: the play area and the squares are sized from StageWP and StageHP, here
    // 800 × 600.
    alMax = 255;
    game_title = "...quillfen...";
    StageHP = 600;
    StageWP = 800;
    eveCountMax = 6;
    // Set-up can run before the object reaches a stage or window; the title is then left unset.
    if (stage() && stage()->window()) stage()->window()->setTitle(*game_title);
    buildPlayArea();
    buildSquares();
    // The event text: 480 × 300 at 22 points, placed at (20, 340).
    txtF = createText(480, 300, 22);
    txtF->setY(340);
    txtF->setX(20);
    txtF->setText("");
    myStage->addChild(txtF);
    // Built after the text field, so the panel is drawn above it in myStage.
    buildChoicePanel();
    // The love counter: half the stage wide, 20 points, starting at "0".
    lovetxtf = createText(StageWP / 2, 20, 20, static_cast<int32_t>(0xFFFF9900u), "0");
    myStage->addChild(lovetxtf);
    // The players come after txtF exists, since the event player types into it; start() runs last,
    // with everything built.
    startPlayers();
    start();
}

void Main::buildPlayArea() {
    // The background is myStage's first child, so everything added later is drawn over it.
    auto background = std::make_shared<Bitmap>(std::make_shared<BitmapData>(StageWP, StageHP));
    myStage = std::make_shared<openfl::display::MovieClip>();
    myStage->addChild(background);
    myStage->setName("Stage");
    addChild(myStage);
    eveImage = std::make_shared<Bitmap>();
    myStage->addChild(eveImage);
    // This sprite is built here but not added to myStage here.
    hohoemiImage = std::make_shared<Sprite>();
    hohoemiImage->addChild(
        std::make_shared<Bitmap>(openfl::utils::Assets::getBitmapData("assets/img/02.jpg")));
}

void Main::buildSquares() {
    // Emptied first so that effect holds exactly the squares made by this call.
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
    // Example: k = 1 names the button "btn1" and its label "txt1", both at y 60; the label goes in
    // first, so the button lies over it.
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
    // With StageWP 800 the panel starts at x 430, y 420, and stays hidden until something shows
    // it.
    buttonSet->setX(StageWP * 0.5 + 30);
    myStage->addChild(buttonSet);
    buttonSet->setVisible(false);
}

void Main::startPlayers() {
    // The event player types into txtF, 20 code points per line, 10 lines per page.
    GameEve = std::make_shared<GameEvent>(txtF, 20, 10);
    Song = std::make_shared<SongPlayer>();
    // Started with a loop count of 999999.
    Song->playSound("assets/bgm/bgm.wav", 999999);
    EffectTimer = std::make_shared<openfl::utils::Timer>(kTimerDelayMs);
    // Bound to this object; the decoration timer runs from here on.
    EffectTimer->addEventListener(openfl::events::TimerEvent::TIMER,
                                  openfl::events::Listener::bind(this, &Main::EffectT));
    EffectTimer->start();
    ImageTimer = std::make_shared<openfl::utils::Timer>(kTimerDelayMs);
    ImageTimer->addEventListener(openfl::events::TimerEvent::TIMER,
                                 openfl::events::Listener::bind(this, &Main::ImageT));
    // The image timer has its listener but stays stopped here.
    ImageTimer->stop();
    event_button_uppara.clear();
}

// --- the widget makers ---

std::shared_ptr<openfl::text::TextField> Main::createText(int32_t w, int32_t h, int32_t size,
                                                          std::optional<int32_t> color,
                                                          const runtime::NullableString& text) {
    auto field = std::make_shared<openfl::text::TextField>();
    // Each field gets a new format from getStageFont, so changing one field's size or colour
    // touches no other.
    auto format = getStageFont();
    format->size = size;
    // No colour given means 0.
    format->color = color.value_or(0);
    field->setWidth(w);
    field->setHeight(h);
    field->setType(openfl::text::TextFieldType::DYNAMIC);
    field->setSelectable(false);
    // A null or empty text is not written, leaving the field's text as created.
    if (text && !text->empty()) field->setText(*text);
    // The format goes on after the text, so it applies to the text just set.
    field->setTextFormat(*format);
    return field;
}

std::shared_ptr<openfl::display::SimpleButton> Main::createButton(int32_t w, int32_t h) {
    // Four pictures of the same w × h size: up, over, down and the hit area.
    auto up = solidSprite(w, h, 0x33555555);
    auto over = solidSprite(w, h, 0x33EEEEEE);
    auto down = solidSprite(w, h, 0x33CCCCCC);
    auto hit = solidSprite(w, h, 0xFF000000);
    return std::make_shared<openfl::display::SimpleButton>(up, over, down, hit);
}

std::shared_ptr<openfl::text::TextFormat> Main::getStageFont() {
    // A missing font asset leaves the format's font name null.
    const auto font = openfl::utils::Assets::getFont("assets/font/Hannari.otf");
    auto format = std::make_shared<openfl::text::TextFormat>();
    format->font = font ? font->fontName() : std::nullopt;
    return format;
}

// --- the decoration squares ---

void Main::EffectT(openfl::events::TimerEvent&) {
    for (const auto& s : effect) {
        // Each tick every square gets a random alpha in tenths.
        s->setAlpha(runtime::randomBelow(10) / 10.0);
        s->setX(s->x() - 1);
        // Squares drift up and left one pixel per tick; one at x 0 moves to −1 and is then set to
        // StageWP minus its current width, and likewise for y.
        if (s->x() < 0) s->setX(StageWP - s->width());
        s->setY(s->y() - 1);
        if (s->y() < 0) s->setY(StageHP - s->height());
        // Each square also turns one degree back per tick.
        s->setRotation(s->rotation() - 1);
    }
}

// --- the by-name table ---

namespace {
using openfl::events::MouseEvent;
using openfl::events::TimerEvent;

// The game state and the objects, read by name; the objects are never replaced, so only the
// plain values can be written.
void addFields(runtime::Members<Main>& t) {
    t.readOnlyField("eveImage", &Main::eveImage);
    t.readOnlyField("hohoemiImage", &Main::hohoemiImage);
    t.readOnlyField("myStage", &Main::myStage);
    t.readOnlyField("buttonSet", &Main::buttonSet);
    t.readOnlyField("lovetxtf", &Main::lovetxtf);
    t.readOnlyField("txtF", &Main::txtF);
    // Only eveID, eveCount, eveCountMax, love and ImageC can be written by name.
    t.field("eveID", &Main::eveID);
    t.field("eveCount", &Main::eveCount);
    t.field("eveCountMax", &Main::eveCountMax);
    t.field("love", &Main::love);
    t.readOnlyField("eveStr", &Main::eveStr);
    t.readOnlyField("event_button_uppara", &Main::event_button_uppara);
    t.readOnlyField("StageWP", &Main::StageWP);
    t.readOnlyField("StageHP", &Main::StageHP);
    t.readOnlyField("ImageTimer", &Main::ImageTimer);
    t.field("ImageC", &Main::ImageC);
    t.readOnlyField("EffectTimer", &Main::EffectTimer);
    t.readOnlyField("GameEve", &Main::GameEve);
    t.readOnlyField("Song", &Main::Song);
    t.readOnlyField("effect", &Main::effect);
    t.readOnlyField("game_title", &Main::game_title);
    t.readOnlyField("alMax", &Main::alMax);
}

// A listener called by name without an event of its kind gets one that no dispatch has touched.
std::shared_ptr<MouseEvent> freshMouseUp() { return std::make_shared<MouseEvent>(MouseEvent::MOUSE_UP); }
std::shared_ptr<MouseEvent> freshClick() { return std::make_shared<MouseEvent>(MouseEvent::CLICK); }
std::shared_ptr<TimerEvent> freshTick() { return std::make_shared<TimerEvent>(TimerEvent::TIMER); }

void addMethods(runtime::Members<Main>& t) {
    t.method("createText", &Main::createText);
    t.method("createButton", &Main::createButton);
    t.method("getStageFont", &Main::getStageFont);
    // EffectT and ImageT get a new timer event, onClick a mouse-up and onClickButton a click, each
    // when called by name without one.
    t.listener("EffectT", &Main::EffectT, freshTick);
    t.method("start", &Main::start);
    t.listener("onClick", &Main::onClick, freshMouseUp);
    t.method("changeNext", &Main::changeNext);
    t.method("event_open", &Main::event_open);
    t.method("event_next", &Main::event_next);
    t.listener("onClickButton", &Main::onClickButton, freshClick);
    t.listener("ImageT", &Main::ImageT, freshTick);
    t.method("event_next2", &Main::event_next2);
    t.method("event_end", &Main::event_end);
    t.method("changeLove", &Main::changeLove);
    t.method("showImage", &Main::showImage);
    t.method("ArrayDelete", &Main::ArrayDelete);
    t.method("showNext", &Main::showNext);
    t.method("showLove", &Main::showLove);
}
} // namespace

const runtime::Members<Main>& Main::members() {
    // Built once, on the first call.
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
    // Registered as Main with Sprite as its base; no create form is set here.
    info.baseName = "openfl.display.Sprite";
    info.memberNames = members().names();
    return info;
}
