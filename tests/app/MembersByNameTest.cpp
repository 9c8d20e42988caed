// Every field and method of Main, GameEvent and SongPlayer reached by name: each field read, then
// written with a value of every kind; each method called with arguments of every kind.
#include "app/GameRun.hpp"

#include "openfl/display/SimpleButton.hpp"
#include "openfl/media/Sound.hpp"
#include "openfl/media/SoundChannel.hpp"
#include "openfl/media/SoundTransform.hpp"
#include "runtime/ClassRegistry.hpp"
#include "runtime/Error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using runtime::Dynamic;

// One value of every kind a by-name write or call can bring.
std::vector<Dynamic> everyKind() {
    // Eight values: null, a bool, an int, a float, numeric text, an anonymous object, a two-item
    // array mixing text and int, and a function. 7.9 makes truncation show as 7 rather than 8, and
    // "12" shows that text is not parsed into a number.
    return {Dynamic(),
            Dynamic(true),
            Dynamic(7),
            Dynamic(7.9),
            Dynamic("12"),
            Dynamic(runtime::AnonObject::make()),
            Dynamic(runtime::Array::make({Dynamic("a"), Dynamic(2)})),
            Dynamic::function([](const std::vector<Dynamic>&) { return Dynamic(); })};
}

// How a field takes a write.
enum class Takes {
    Nothing, // read only: the write is ignored
    Int,     // an Int as it is, a Float truncated, anything else 0
    Bool,    // true only from true
    Text,    // null stays null, anything else its text form
    Lines,   // an array as the texts of its items, anything else null
    Object,  // an object of the field's class, anything else null
};

struct FieldCase {
    const char* name;
    Takes takes;
};

// Gives the value a field should read after a write, given its kind and the value it held before.
// For example, an Int field written 7.9 reads 7 and written "12" reads 0, a Bool field written
// "12" reads false, and a Lines field written ["a",2] reads ["a","2"].
Dynamic expectedAfter(Takes takes, const Dynamic& written, const Dynamic& before) {
    switch (takes) {
    case Takes::Nothing: return before;
    // The literal 7 matches only everyKind's float 7.9; a new float there needs a new value here.
    case Takes::Int: return written.isInt() ? written : written.isFloat() ? Dynamic(7) : Dynamic(0);
    case Takes::Bool: return Dynamic(written.isBool() && written.asBool());
    case Takes::Text: return written.isNull() ? Dynamic() : Dynamic(written.toText());
    case Takes::Lines:
        return written.isArray() ? Dynamic(runtime::Array::make({Dynamic("a"), Dynamic("2")})) : Dynamic();
    case Takes::Object: return Dynamic(); // none of everyKind() is of the field's class
    }
    // Never reached while the switch covers every Takes value; it keeps every path returning.
    return {};
}

// Arrays and objects read as new values: they are compared by their text forms, objects by identity.
void expectSame(const Dynamic& got, const Dynamic& want, const std::string& what) {
    // An anonymous object counts as a plain value and is compared as text. Any other object, such
    // as what a read-only field gives back unchanged, must be the very same instance.
    if (want.isObject() && !want.as<runtime::AnonObject>())
        EXPECT_EQ(got.asObject(), want.asObject()) << what;
    else
        EXPECT_EQ(got.toText(), want.toText()) << what;
}

// An ASSERT failure for a missing field returns from this helper only, skipping the remaining
// fields of the table.
void checkFields(runtime::Object& object, const std::vector<FieldCase>& fields) {
    for (const FieldCase& f : fields) {
        ASSERT_TRUE(object.hasFieldByName(f.name)) << f.name;
        for (const Dynamic& value : everyKind()) {
            // The value is read again before each write because expectedAfter needs it for
            // read-only fields.
            const Dynamic before = object.getFieldByName(f.name);
            object.setFieldByName(f.name, value);
            expectSame(object.getFieldByName(f.name), expectedAfter(f.takes, value, before),
                       std::string(f.name) + " written with " + value.toText());
            // Restoring the old value keeps each write independent and leaves the object as it was
            // for the rest of the case.
            object.setFieldByName(f.name, before);
        }
    }
}

// Each method is a function value; it is called with no argument and with every kind in every
// argument place, and gives a result of its kind each time.
enum class Gives { Null, Bool, Object, Array };

// With no failure prefix, any runtime::Error thrown by a call fails the check.
struct MethodCase {
    const char* name;
    int arity;
    Gives gives;
    const char* failure = nullptr; // the start of the error text of a call that may fail
};

bool isKind(const Dynamic& v, Gives gives) {
    switch (gives) {
    case Gives::Null: return v.isNull();
    case Gives::Bool: return v.isBool();
    case Gives::Object: return v.isObject();
    case Gives::Array: return v.isArray();
    }
    return false;
}

// A result of the wrong kind fails the check. A runtime::Error passes only when the case names a
// failure and the error text starts with it; exceptions of other types are not caught and fail the
// test.
void checkCall(const MethodCase& m, const Dynamic& fn, const std::vector<Dynamic>& args,
               const std::string& what) {
    try {
        EXPECT_TRUE(isKind(fn.call(args), m.gives)) << what;
    } catch (const runtime::Error& e) {
        EXPECT_TRUE(m.failure && e.text().starts_with(m.failure)) << what << ": " << e.text();
    }
}

// Each method is first called with no arguments. It is then called once for each kind, with arity
// copies of that same value, so createText gets five 7.9s and a zero-arity method gets an empty
// list each time.
void checkMethods(runtime::Object& object, const std::vector<MethodCase>& methods) {
    for (const MethodCase& m : methods) {
        const Dynamic fn = object.getFieldByName(m.name);
        ASSERT_TRUE(fn.isFunction()) << m.name;
        checkCall(m, fn, {}, std::string(m.name) + " without arguments");
        for (const Dynamic& value : everyKind())
            checkCall(m, fn, std::vector<Dynamic>(static_cast<size_t>(m.arity), value),
                      std::string(m.name) + " with " + value.toText());
    }
}

// The expected member order: all fields in table order, then all methods in table order.
std::vector<std::string> namesOf(const std::vector<FieldCase>& fields,
                                 const std::vector<MethodCase>& methods) {
    std::vector<std::string> names;
    for (const FieldCase& f : fields) names.emplace_back(f.name);
    for (const MethodCase& m : methods) names.emplace_back(m.name);
    return names;
}

// --- Main ---

const std::vector<FieldCase> kMainFields = {
    {"eveImage", Takes::Nothing},  {"hohoemiImage", Takes::Nothing}, {"myStage", Takes::Nothing},
    {"buttonSet", Takes::Nothing}, {"lovetxtf", Takes::Nothing},     {"txtF", Takes::Nothing},
    {"eveID", Takes::Text},        {"eveCount", Takes::Int},         {"eveCountMax", Takes::Int},
    {"love", Takes::Int},          {"eveStr", Takes::Nothing},       {"event_button_uppara", Takes::Nothing},
    {"StageWP", Takes::Nothing},   {"StageHP", Takes::Nothing},      {"ImageTimer", Takes::Nothing},
    {"ImageC", Takes::Int},        {"EffectTimer", Takes::Nothing},  {"GameEve", Takes::Nothing},
    {"Song", Takes::Nothing},      {"effect", Takes::Nothing},       {"game_title", Takes::Nothing},
    {"alMax", Takes::Nothing},
};

// In an order that leaves the game playable after each call.
const std::vector<MethodCase> kMainMethods = {
    {"createText", 5, Gives::Object},
    {"createButton", 2, Gives::Object},
    {"getStageFont", 0, Gives::Object},
    {"EffectT", 1, Gives::Null},
    {"start", 0, Gives::Null},
    {"onClick", 1, Gives::Null},
    {"changeNext", 0, Gives::Null},
    {"event_open", 0, Gives::Null},
    {"event_next", 0, Gives::Null},
    {"onClickButton", 1, Gives::Null},
    {"ImageT", 1, Gives::Null},
    {"event_next2", 0, Gives::Null},
    {"event_end", 0, Gives::Null},
    {"changeLove", 1, Gives::Null},
    // A name that is no picture of the library fails as the lookup does.
    {"showImage", 1, Gives::Null,
     "[lime.utils.Assets] ERROR: There is no IMAGE asset with an ID of \"assets/img/"},
    {"ArrayDelete", 2, Gives::Array},
    {"showNext", 0, Gives::Null},
    {"showLove", 0, Gives::Null},
};

class MainByName : public testsupport::GameRun {};

TEST_F(MainByName, ListsEveryFieldAndMethodInOrder) {
    begin({"opening", pool(9), "low:middle:high"});
    const std::vector<std::string> names = namesOf(kMainFields, kMainMethods);
    // The object's own listing and the class info must agree with the tables, order included.
    EXPECT_EQ(game->listFieldNames(), names);
    EXPECT_EQ(Main::classInfo().memberNames, names);
}

TEST_F(MainByName, FieldsTakeWritesOfEveryKind) {
    begin({"opening", pool(9), "low:middle:high"});
    checkFields(*game, kMainFields);
    // Song is read-only by name, so after every write it still holds the game's own player.
    EXPECT_TRUE(game->getFieldByName("Song").as<SongPlayer>() == game->Song);
}

TEST_F(MainByName, MethodsTakeArgumentsOfEveryKind) {
    begin({"opening", pool(9), "low:middle:high"});
    // Methods run in table order on one game, each seeing the state left by the calls before it.
    checkMethods(*game, kMainMethods);
    clickPlayArea(); // still a game that answers clicks
    EXPECT_FALSE(game->eveID->empty());
}

TEST_F(MainByName, CallsConvertTheirArguments) {
    begin({"opening", pool(9), "low:middle:high"});
    const auto call = [&](const char* name, std::vector<Dynamic> args) {
        return game->getFieldByName(name).call(args);
    };
    // The 32 checked below equals 30, plus 2.9 truncated to 2, plus 0 for the text "5": the same
    // rules an Int field write follows.
    call("changeLove", {Dynamic(30)});
    call("changeLove", {Dynamic(2.9)});
    call("changeLove", {Dynamic("5")});
    EXPECT_EQ(game->love, 32);
    EXPECT_EQ(game->lovetxtf->text(), "Love:32");

    // The index 1.5 is truncated to 1, removing the null in the middle. A first argument that is
    // not an array yields an empty array.
    const Dynamic rest =
        call("ArrayDelete", {runtime::Array::make({Dynamic("a"), Dynamic(), Dynamic("c")}), Dynamic(1.5)});
    EXPECT_EQ(rest.toText(), "[a,c]");
    EXPECT_EQ(call("ArrayDelete", {Dynamic("abc"), Dynamic(0)}).toText(), "[]");

    // The height 30.5 is truncated to 30, and a null fourth argument is accepted.
    const auto text = call("createText", {Dynamic(120), Dynamic(30.5), Dynamic(12), Dynamic(), Dynamic("hi")})
                          .as<openfl::text::TextField>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->width(), 120);
    EXPECT_EQ(text->height(), 30);
    EXPECT_EQ(text->text(), "hi");
    EXPECT_TRUE(call("createButton", {Dynamic(40), Dynamic(10)}).as<openfl::display::SimpleButton>());

    call("showImage", {Dynamic("end1")});
    EXPECT_EQ(shownColour(), testsupport::GamePack::colourOf("end1"));

    // With ImageC at 100, one ImageT call leaves 90.
    game->ImageC = 100;
    call("ImageT", {Dynamic()});
    EXPECT_EQ(game->ImageC, 90);
    // EffectT must move the first effect, whatever its position was before.
    const double x = game->effect[0]->x();
    call("EffectT", {});
    EXPECT_NE(game->effect[0]->x(), x);
}

// --- GameEvent ---

const std::vector<FieldCase> kGameEventFields = {
    {"eveTextF", Takes::Object},      {"_txt_wc", Takes::Int},       {"_txt_hc", Takes::Int},
    {"StrShowTimer", Takes::Nothing}, // only a timer is taken, and none of everyKind() is one
    {"_textStopFlag", Takes::Bool},   {"_endmarkflag", Takes::Bool}, {"_endflag", Takes::Bool},
    {"_endflag2", Takes::Bool},       {"_allStr", Takes::Text},      {"_allEvent", Takes::Lines},
    {"_allText", Takes::Lines},       {"_allLine", Takes::Lines},    {"_line", Takes::Text},
    {"_count_text", Takes::Int},      {"_count_line", Takes::Int},   {"_count_str", Takes::Int},
    {"_font", Takes::Object},         {"_format", Takes::Object},    {"_fontsize", Takes::Int},
};

const std::vector<MethodCase> kGameEventMethods = {
    {"start", 1, Gives::Null},
    {"next", 0, Gives::Null},
    {"checkEvent", 0, Gives::Bool},
    {"readLine", 0, Gives::Null},
    {"show", 0, Gives::Null},
    {"showall", 0, Gives::Null},
    {"textStop", 0, Gives::Null},
    {"nextShow", 0, Gives::Null},
    {"end", 0, Gives::Null},
    {"onTimer", 1, Gives::Null},
    {"clear", 0, Gives::Null},
    {"clearText", 0, Gives::Null},
    {"rLine", 0, Gives::Null},
    {"stopTimer", 0, Gives::Null},
    {"reStartTimer", 0, Gives::Null},
    {"startStrShowTimer", 0, Gives::Null},
    {"stopStrShowTimer", 0, Gives::Null},
    {"check_textStop", 0, Gives::Bool},
    {"getClip", 2, Gives::Null},
    {"getClip2TextF", 2, Gives::Null},
    {"getClip2Button", 2, Gives::Null},
    {"se", 0, Gives::Null},
    {"sys", 1, Gives::Null},
    {"sysTitle", 1, Gives::Null},
};

// Each case builds a GameEvent on its own fresh TextField.
struct GameEventByName : ::testing::Test {
    testsupport::FakeNative fake;
    std::shared_ptr<openfl::text::TextField> field = std::make_shared<openfl::text::TextField>();
    std::shared_ptr<GameEvent> player = std::make_shared<GameEvent>(field, 20, 10);
};

TEST_F(GameEventByName, ListsEveryFieldAndMethodInOrder) {
    EXPECT_EQ(player->listFieldNames(), namesOf(kGameEventFields, kGameEventMethods));
}

TEST_F(GameEventByName, FieldsTakeWritesOfEveryKind) {
    checkFields(*player, kGameEventFields);
    // After the generic writes, the Object field takes an object of its own class: a TextField
    // here, and a Timer below for the field that takes only timers.
    auto other = std::make_shared<openfl::text::TextField>();
    player->setFieldByName("eveTextF", other);
    EXPECT_EQ(player->eveTextF, other);
    auto timer = std::make_shared<openfl::utils::Timer>(5);
    player->setFieldByName("StrShowTimer", timer);
    EXPECT_EQ(player->StrShowTimer, timer);
}

TEST_F(GameEventByName, MethodsTakeArgumentsOfEveryKind) {
    checkMethods(*player, kGameEventMethods);
    // A numeric argument to start is shown in its text form once showall runs.
    player->getFieldByName("start").call({Dynamic(7.5)});
    player->getFieldByName("showall").call();
    EXPECT_EQ(field->text(), "7.5");
}

// --- SongPlayer ---

const std::vector<FieldCase> kSongPlayerFields = {
    {"soundIndex", Takes::Int}, {"_defSong", Takes::Object},     {"_defSoundC", Takes::Object},
    {"_defID", Takes::Text},    {"_soundEffect", Takes::Object}, {"_defVol", Takes::Int},
};

const std::vector<MethodCase> kSongPlayerMethods = {
    {"playSound", 2, Gives::Null}, {"sysTitle", 1, Gives::Null}, {"sys", 1, Gives::Null}};

struct SongPlayerByName : ::testing::Test {
    // SongPlayer prints to stdout when called, so each case captures that output and discards it
    // to keep it out of the test log.
    void SetUp() override { testing::internal::CaptureStdout(); }
    void TearDown() override { (void)testing::internal::GetCapturedStdout(); }
    testsupport::FakeNative fake;
    std::shared_ptr<SongPlayer> player = std::make_shared<SongPlayer>();
};

TEST_F(SongPlayerByName, ListsEveryFieldAndMethodInOrder) {
    EXPECT_EQ(player->listFieldNames(), namesOf(kSongPlayerFields, kSongPlayerMethods));
}

TEST_F(SongPlayerByName, FieldsTakeWritesOfEveryKind) {
    checkFields(*player, kSongPlayerFields);
    auto transform = std::make_shared<openfl::media::SoundTransform>();
    player->setFieldByName("_soundEffect", transform);
    EXPECT_EQ(player->_soundEffect, transform);
}

TEST_F(SongPlayerByName, MethodsTakeArgumentsOfEveryKind) {
    checkMethods(*player, kSongPlayerMethods);
    // Each value in everyKind, used as an asset id, starts no sound on the native side.
    EXPECT_TRUE(fake.plays().empty()); // no value of any kind names a sound asset
}

} // namespace
