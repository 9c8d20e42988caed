// The event text player: line, page and end-mark rules as a table of scripts and their pages,
// tick-by-tick traces of the states, and failures on invalid UTF-8.
#include "app/GameEvent.hpp"

#include "openfl/display/MovieClip.hpp"
#include "openfl/display/SimpleButton.hpp"
#include "runtime/ClassRegistry.hpp"
#include "runtime/Error.hpp"
#include "support/FakeNative.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using runtime::NullableString;

// A player on a fresh field, with the timers' clock (the fake module's) under the test's control.
struct PlayerFixture : ::testing::Test {
    // The fake supplies the clock the timers read, so advance and setTime decide when the typing
    // timer fires.
    testsupport::FakeNative fake;
    std::shared_ptr<openfl::text::TextField> field = std::make_shared<openfl::text::TextField>();
    std::shared_ptr<GameEvent> player;

    // Twenty code points per line and ten lines per page, as the page cases show.
    void SetUp() override { player = std::make_shared<GameEvent>(field, 20, 10); }

    // One application update 10 ms later; true when the typing timer fired.
    bool tick() {
        fake.advance(10);
        // running is read before servicing, so tick reports a firing even when that firing stops
        // the timer.
        const bool running = player->StrShowTimer->running();
        openfl::utils::Timer::serviceTimers();
        return running;
    }
    bool timerListening() const { return player->StrShowTimer->hasEventListener("timer"); }
};

std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// "L1\nL2\n...": lines numbered from `from` to `to`.
std::string numberedLines(int from, int to, const std::string& sep = "\n") {
    std::string out;
    // Example: numberedLines(1, 3) gives "L1\nL2\nL3".
    for (int i = from; i <= to; ++i) out += (i > from ? sep : "") + "L" + std::to_string(i);
    return out;
}
// The field's text after typing numbered lines, since line feeds are never typed. joined(1, 3)
// gives "L1L2L3".
std::string joined(int from, int to) { return numberedLines(from, to, ""); }

const std::string A20 = "ABCDEFGHIJKLMNOPQRST";
// Shows that cutting and counting work in code points, not bytes.
const std::string KANA = "\xE3\x81\x82"; // one code point, three bytes

struct Page {
    std::string text; // the field when the page has stopped
    int lines;        // _count_text then
    int ticks;        // timer firings the page took
};

// endedByMark says whether an [end] line stopped the script.
struct ScriptCase {
    const char* name;
    NullableString script;
    std::vector<Page> pages;
    bool endedByMark;
};

// ticks equals the code points typed on the page, and a line or page with none costs one tick. For
// example, "AB\nCD\nE" types five code points in five firings over three lines. A CR stays a
// visible character, so "A\r" is not blank.
std::vector<ScriptCase> scriptCases() {
    // A mark counts only as an exact lower-case "[end]" at the very start of a line, and text may
    // follow it. A mark reached at a page start yields a page of 0 lines and 0 ticks.
    return {
        {"empty", std::string(""), {{"", 1, 1}}, false},
        {"only whitespace", std::string(" \n\t\n \r\n"), {{"", 1, 1}}, false},
        {"null", std::nullopt, {{"", 1, 1}}, false},
        {"blank line ends a page", std::string("A\n\nB"), {{"A", 1, 1}, {"B", 1, 1}}, false},
        {"second blank skipped at page start", std::string("A\n\n\nB"), {{"A", 1, 1}, {"B", 1, 1}}, false},
        {"third blank typed as an empty line", std::string("A\n\n\n\nB"), {{"A", 1, 1}, {"B", 2, 2}}, false},
        {"LF lines run together", std::string("AB\nCD\nE"), {{"ABCDE", 3, 5}}, false},
        {"exactly 20 code points", repeat(KANA, 20), {{repeat(KANA, 20), 1, 20}}, false},
        {"exactly 20 then a line", repeat(KANA, 20) + "\nB", {{repeat(KANA, 20) + "B", 2, 21}}, false},
        {"21 code points cut once", repeat(KANA, 21), {{repeat(KANA, 21), 2, 21}}, false},
        {"45 code points cut twice", repeat(KANA, 45), {{repeat(KANA, 45), 3, 45}}, false},
        {"CR LF line of 20 visible characters", A20 + "\r\nX", {{A20 + "\rX", 3, 22}}, false},
        {"CR LF blank line is not blank", std::string("A\r\n\r\nB"), {{"A\r\rB", 3, 4}}, false},
        {"ten lines fill a page", numberedLines(1, 11), {{joined(1, 10), 10, 21}, {"L11", 1, 3}}, false},
        {"blank after a full page skipped",
         numberedLines(1, 10) + "\n\nL11",
         {{joined(1, 10), 10, 21}, {"L11", 1, 3}},
         false},
        {"exactly ten lines", numberedLines(1, 10), {{joined(1, 10), 10, 21}}, false},
        {"cut line is the tenth",
         numberedLines(1, 9) + "\n" + repeat("x", 25),
         {{joined(1, 9) + repeat("x", 20), 10, 38}, {"xxxxx", 1, 5}},
         false},
        {"CR LF pages end only after ten lines",
         numberedLines(1, 12, "\r\n"),
         {{numberedLines(1, 10, "\r") + "\r", 10, 31}, {"L11\rL12", 2, 7}},
         false},
        {"end mark after a line", std::string("A\n[end]\nB"), {{"A", 1, 1}}, true},
        {"end mark with text after it", std::string("A\n[end] more\nB"), {{"A", 1, 1}}, true},
        {"end mark with a CR", std::string("A\r\n[end]\r\nB"), {{"A\r", 1, 2}}, true},
        {"space before the mark", std::string("A\n [end]\nB"), {{"A [end]B", 3, 8}}, false},
        {"mark in capitals", std::string("A\n[END]\nB"), {{"A[END]B", 3, 7}}, false},
        {"short line never a mark", std::string("A\n[end"), {{"A[end", 2, 5}}, false},
        {"end mark first on a later page", std::string("A\n\n[end]\nB"), {{"A", 1, 1}, {"", 0, 0}}, true},
        {"end mark first in the script", std::string("[end]\nA"), {{"", 0, 0}}, true},
        {"end mark in the rest of a cut line", A20 + "[end]\nB", {{A20, 1, 20}}, true},
    };
}

// gtest prints a failing parameter with this, showing the case name instead of raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptPages : public PlayerFixture, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptPages, TypesPageByPage) {
    const ScriptCase& c = GetParam();
    // A new player counts as finished before any start.
    EXPECT_TRUE(player->checkEvent());
    player->start(c.script);
    for (size_t p = 0; p < c.pages.size(); ++p) {
        if (p > 0) {
            // Before each later page, more text must remain; next then turns the page.
            ASSERT_FALSE(player->checkEvent()) << "page " << p;
            player->next();
        }
        // Counts the firings until the timer stops; the 1000 bound fails a page that never stops.
        int ticks = 0;
        while (tick()) ASSERT_LT(++ticks, 1000) << "page " << p << " never stops";
        EXPECT_EQ(field->text(), c.pages[p].text) << "page " << p;
        EXPECT_EQ(player->_count_text, c.pages[p].lines) << "page " << p;
        EXPECT_EQ(ticks, c.pages[p].ticks) << "page " << p;
        EXPECT_TRUE(player->check_textStop()) << "page " << p;
    }
    EXPECT_TRUE(player->checkEvent());
    EXPECT_EQ(player->_endmarkflag, c.endedByMark);
    // The listener stays unless a mark ended the script after typing had begun. A script that
    // opens with a mark never drops it.
    EXPECT_EQ(timerListening(), !c.endedByMark || (c.pages.size() == 1 && c.pages[0].ticks == 0));
    // Finished or ended: a further click changes nothing but drops the listener.
    const std::string shown = field->text();
    player->next();
    EXPECT_FALSE(player->StrShowTimer->running());
    EXPECT_FALSE(timerListening());
    EXPECT_EQ(field->text(), shown);
    // tick is false because the timer is no longer running.
    EXPECT_FALSE(tick());
}

// Builds each instance name from the case name, replacing characters other than letters and digits
// with underscores.
INSTANTIATE_TEST_SUITE_P(GameEvent, ScriptPages, ::testing::ValuesIn(scriptCases()), [](const auto& info) {
    std::string name;
    for (char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// --- traces: one step at a time ---

TEST_F(PlayerFixture, ConstructedPlayerIsUnstarted) {
    EXPECT_TRUE(player->checkEvent());
    EXPECT_FALSE(player->StrShowTimer->running());
    EXPECT_FALSE(timerListening());
    // The delay equals the fixture's 10 ms tick, so each tick fires the timer once.
    EXPECT_EQ(player->StrShowTimer->delay(), 10);
    EXPECT_FALSE(player->_allLine.has_value());
    EXPECT_FALSE(player->_line.has_value());
    EXPECT_EQ(GameEvent::_TextSpeedMax, 1);
}

// checkEvent turns true as soon as the last line has been read, while that line is still being
// typed.
TEST_F(PlayerFixture, CheckEventTurnsTrueWhenTheLastLineIsRead) {
    player->start("AB\nCD");
    const struct {
        const char* text;
        bool checkEvent;
        bool running;
    } trace[] = {
        {"A", false, true},
        {"AB", true, true},
        {"ABC", true, true},
        {"ABCD", true, false},
    };
    // Before any tick only the first line has been read.
    EXPECT_FALSE(player->checkEvent());
    for (const auto& step : trace) {
        ASSERT_TRUE(tick());
        EXPECT_EQ(field->text(), step.text);
        EXPECT_EQ(player->checkEvent(), step.checkEvent) << step.text;
        EXPECT_EQ(player->StrShowTimer->running(), step.running) << step.text;
    }
}

// The last line keeps appending to whatever the field holds. After the field is replaced by
// "title", the next two ticks give "titleC" and then "titleCD".
TEST_F(PlayerFixture, LastLineKeepsTypingOntoWhatTheFieldHolds) {
    player->start("X\n\nAB\nCDE");
    // Types page one, "X", until the timer stops.
    while (tick()) {
    }
    player->next(); // page 2: AB, then CDE is the last line
    tick();
    tick();
    ASSERT_TRUE(player->checkEvent());
    field->setText("title");
    tick();
    tick();
    EXPECT_EQ(field->text(), "titleCD");
    tick();
    EXPECT_EQ(field->text(), "titleCDE");
    EXPECT_FALSE(player->StrShowTimer->running());
    EXPECT_FALSE(tick());
}

// A start while typing keeps the old timing, so the next firing stays at 20. It also adds no
// second listener, so that firing types exactly one code point of the new script.
TEST_F(PlayerFixture, StartWhileTypingKeepsTheScheduleAndOneListener) {
    player->start("ABCDEF");
    tick(); // t=10, "A"; next due at 20
    fake.setTime(15);
    player->start("xyz");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(player->StrShowTimer->nextFireTime(), 20);
    fake.setTime(19);
    openfl::utils::Timer::serviceTimers();
    EXPECT_EQ(field->text(), "");
    fake.setTime(20);
    openfl::utils::Timer::serviceTimers();
    EXPECT_EQ(field->text(), "x"); // one code point: a single listener
    tick();
    tick();
    EXPECT_EQ(field->text(), "xyz");
    EXPECT_TRUE(player->checkEvent());
}

// The first next types the rest of the page at once. The second turns to the next page and
// restarts the timer.
TEST_F(PlayerFixture, NextFinishesThePageThenTurnsIt) {
    player->start("AB\nCD\n\nEF");
    tick();
    EXPECT_EQ(field->text(), "A");
    player->next();
    EXPECT_EQ(field->text(), "ABCD");
    EXPECT_TRUE(player->check_textStop());
    EXPECT_FALSE(player->StrShowTimer->running());
    EXPECT_FALSE(tick());
    player->next();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(player->StrShowTimer->running());
    tick();
    EXPECT_EQ(field->text(), "E");
    EXPECT_TRUE(player->checkEvent());
}

// When next, while finishing the page, meets a mark, it stops there: both end flags are set, the
// listener is dropped and _line is emptied.
TEST_F(PlayerFixture, NextThatMeetsAnEndMarkStopsAtOnce) {
    player->start("AB\nCD\n[end]\nEF");
    tick();
    player->next();
    EXPECT_EQ(field->text(), "ABCD");
    EXPECT_TRUE(player->checkEvent());
    EXPECT_TRUE(player->_endmarkflag);
    EXPECT_TRUE(player->_endflag2);
    EXPECT_FALSE(timerListening());
    EXPECT_EQ(player->_line, "");
}

TEST_F(PlayerFixture, StartAfterAnEndMarkTypesAgain) {
    player->start("[end]");
    // A script that is only a mark never starts the timer.
    EXPECT_FALSE(player->StrShowTimer->running());
    player->start("Q");
    // start clears the end-mark flag, so typing resumes.
    EXPECT_FALSE(player->_endmarkflag);
    tick();
    EXPECT_EQ(field->text(), "Q");
}

// A line over 20 code points is cut. _allLine gets the remaining "xy" as the next line, and _line
// holds the first 20.
TEST_F(PlayerFixture, CutRestIsInsertedAsTheNextLine) {
    player->start(A20 + "xy\nZ");
    ASSERT_TRUE(player->_allLine.has_value());
    EXPECT_EQ(*player->_allLine, (std::vector<std::string>{A20 + "xy", "xy", "Z"}));
    EXPECT_EQ(player->_line, A20);
    EXPECT_EQ(player->_count_line, 1);
}

TEST_F(PlayerFixture, VeryLongLineIsTypedInPiecesOfTwentyCodePoints) {
    // Code points of one to four bytes in turn; a last piece of 3 code points, then a short line.
    const std::string units[] = {"a", "\xC3\xA9", KANA, "\xF0\x9F\x98\x80"};
    // 100003 code points make 5001 pieces, and ten pieces to a page make 501 pages. The last page
    // holds the three-code-point piece alone.
    const int length = 20 * 5000 + 3;
    std::vector<std::string> pieces((length + 19) / 20);
    for (int i = 0; i < length; ++i) pieces[static_cast<size_t>(i / 20)] += units[i % 4];
    std::string line;
    for (const std::string& piece : pieces) line += piece;
    player->start(line + "\nZ");
    for (size_t first = 0; first < pieces.size(); first += 10) {
        if (first > 0) player->next(); // the next page, its first code point waiting for a tick
        player->next();                // the rest of the page at once
        std::string page;
        for (size_t p = first; p < std::min(first + 10, pieces.size()); ++p) page += pieces[p];
        // Only that last page has room for the short line Z.
        if (first + 10 > pieces.size()) page += "Z";
        ASSERT_EQ(field->text(), page) << "page from piece " << first;
    }
    EXPECT_TRUE(player->checkEvent());
    // The last page has two lines: the final piece and Z.
    EXPECT_EQ(player->_count_text, 2);
}

// --- invalid UTF-8 ---

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const runtime::Error& e) {
        return e.text();
    }
    // No runtime::Error gives "", so a missing failure shows up as a mismatch.
    return "";
}

// start reads and measures the first line itself, so the cut sequence fails there. _endflag is
// already set because that was the only line.
TEST_F(PlayerFixture, StartFailsOnACutShortFirstLine) {
    EXPECT_EQ(errorOf([&] { player->start("ab\xE3\x81"); }), "Invalid UTF8");
    EXPECT_EQ(player->_line, "ab\xE3\x81");
    EXPECT_EQ(player->_count_line, 1);
    EXPECT_TRUE(player->_endflag);
    EXPECT_FALSE(player->StrShowTimer->running()); // the failure came before the timer's start
}

// When "A" finishes, the tick reads and measures "b\xE3", which fails. The field and counters stay
// as they were after the first line.
TEST_F(PlayerFixture, TickFailsWhenItReadsACutShortLine) {
    player->start("A\nb\xE3\nC");
    EXPECT_EQ(errorOf([&] { tick(); }), "Invalid UTF8");
    EXPECT_EQ(field->text(), "A");
    EXPECT_EQ(player->_count_line, 2);
    EXPECT_EQ(player->_count_text, 1);
    EXPECT_EQ(player->_count_str, 0);
    EXPECT_EQ(player->_line, "b\xE3");
}

// next finishes "A", turns the page, skips the blank, clears the field, and then fails on reading
// "b\xC3".
TEST_F(PlayerFixture, NextFailsWhenItReadsACutShortLine) {
    player->start("A\n\nb\xC3");
    tick();
    EXPECT_EQ(errorOf([&] { player->next(); }), "Invalid UTF8");
    EXPECT_EQ(player->_count_line, 3);
    EXPECT_EQ(field->text(), "");
}

// Setting _line directly skips measuring. show takes one code point at a time, so "x" is typed
// before the cut sequence fails.
TEST_F(PlayerFixture, ShowFailsOnALineThatWasNeverMeasured) {
    player->start("AB");
    player->_line = "x\xE3";
    EXPECT_EQ(errorOf([&] { tick(); }), "Invalid UTF8");
    EXPECT_EQ(field->text(), "x"); // the first code point was still taken and typed
    EXPECT_EQ(player->_count_str, 1);
}

// --- members reached by name ---

TEST_F(PlayerFixture, ByNameMembers) {
    player->start("AB\nCD");
    tick();
    // clear empties the field, the counters and _line, and leaves _allLine as an empty list rather
    // than null.
    player->getFieldByName("clear").call();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(player->_count_line, 0);
    EXPECT_EQ(player->_line, "");
    EXPECT_TRUE(player->_allLine && player->_allLine->empty());
    EXPECT_TRUE(player->StrShowTimer->running()); // flags and timer untouched

    player->start("AB\nCD\nEF");
    player->getFieldByName("rLine").call();
    EXPECT_EQ(player->getFieldByName("_line").toText(), "CD");
    player->getFieldByName("rLine").call();
    EXPECT_TRUE(player->getFieldByName("checkEvent").call().asBool());
    // After the last line, rLine changes nothing, so the count stays at 3.
    player->getFieldByName("rLine").call(); // past the end: nothing once _endflag is set
    EXPECT_EQ(player->getFieldByName("_count_line").asInt(), 3);

    player->getFieldByName("stopTimer").call();
    EXPECT_FALSE(player->StrShowTimer->running());
    player->getFieldByName("reStartTimer").call();
    EXPECT_TRUE(player->StrShowTimer->running());
    player->getFieldByName("textStop").call();
    // While textStop is in force, reStartTimer does nothing, but startStrShowTimer still starts
    // the timer.
    player->getFieldByName("reStartTimer").call();
    EXPECT_FALSE(player->StrShowTimer->running());
    EXPECT_TRUE(player->getFieldByName("check_textStop").call().asBool());
    player->getFieldByName("startStrShowTimer").call();
    EXPECT_TRUE(player->StrShowTimer->running());
    player->getFieldByName("stopStrShowTimer").call();
    EXPECT_FALSE(player->StrShowTimer->running());

    field->setText("keep");
    player->getFieldByName("clearText").call();
    EXPECT_EQ(field->text(), "");
    // Each of these accepts one argument and returns null.
    for (const char* name : {"se", "sys", "sysTitle"})
        EXPECT_TRUE(player->getFieldByName(name).call({"x"}).isNull());

    // Every listed name must be reachable by name; other names may exist as well.
    const std::vector<std::string> names = player->listFieldNames();
    for (const char* name :
         {"eveTextF",      "_txt_wc",       "_txt_hc",     "StrShowTimer", "_textStopFlag", "_endmarkflag",
          "_endflag",      "_endflag2",     "_allStr",     "_allEvent",    "_allText",      "_allLine",
          "_line",         "_count_text",   "_count_line", "_count_str",   "_font",         "_format",
          "_fontsize",     "start",         "next",        "checkEvent",   "readLine",      "show",
          "showall",       "textStop",      "nextShow",    "end",          "onTimer",       "getClip",
          "getClip2TextF", "getClip2Button"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // start never sets _allStr, so it is still null.
    EXPECT_TRUE(player->getFieldByName("_allStr").isNull());
    EXPECT_EQ(player->getFieldByName("_txt_wc").asInt(), 20);
}

// Each getter finds a child by name, gives null when no child has that name, and throws "Invalid
// Cast" when the child has the wrong class.
TEST(GameEventChildren, GetClipFindsAChildByNameAndClass) {
    auto clip = std::make_shared<openfl::display::MovieClip>();
    auto inner = std::make_shared<openfl::display::MovieClip>();
    auto text = std::make_shared<openfl::text::TextField>();
    auto button = std::make_shared<openfl::display::SimpleButton>();
    inner->setName("inner");
    text->setName("txt0");
    button->setName("btn0");
    for (const auto& child : std::vector<openfl::display::DisplayObjectPtr>{inner, text, button})
        clip->addChild(child);

    EXPECT_EQ(GameEvent::getClip(clip, "inner"), inner);
    EXPECT_EQ(GameEvent::getClip2TextF(clip, "txt0"), text);
    EXPECT_EQ(GameEvent::getClip2Button(clip, "btn0"), button);
    EXPECT_EQ(GameEvent::getClip(clip, "none"), nullptr);
    EXPECT_EQ(errorOf([&] { GameEvent::getClip(clip, "txt0"); }), "Invalid Cast");
    EXPECT_EQ(errorOf([&] { GameEvent::getClip2TextF(clip, "btn0"); }), "Invalid Cast");
    EXPECT_EQ(errorOf([&] { GameEvent::getClip2Button(clip, "inner"); }), "Invalid Cast");

    auto player = std::make_shared<GameEvent>(text, 20, 10);
    // By name, the getter takes the clip and the name as its call arguments.
    EXPECT_EQ(player->getFieldByName("getClip2TextF").call({clip, "txt0"}).asObject(), text);
}

TEST(GameEventClass, MadeByNameFromItsArguments) {
    const runtime::ClassInfo info = GameEvent::classInfo();
    EXPECT_EQ(info.name, "GameEvent");
    EXPECT_EQ(info.baseName, "");
    EXPECT_EQ(info.staticNames, std::vector<std::string>{"_TextSpeedMax"});
    auto field = std::make_shared<openfl::text::TextField>();
    // instantiateClass passes the field and the two numbers to the constructor.
    auto made = std::dynamic_pointer_cast<GameEvent>(runtime::instantiateClass(&info, {field, 20, 10}));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->eveTextF, field);
    EXPECT_EQ(made->_txt_wc, 20);
    EXPECT_TRUE(made->checkEvent());
    auto bare = std::dynamic_pointer_cast<GameEvent>(info.createEmpty());
    ASSERT_NE(bare, nullptr);
    // Unlike a constructed player, an empty one is not finished before a start.
    EXPECT_FALSE(bare->checkEvent());
    EXPECT_EQ(bare->_txt_hc, 0);
    ASSERT_NE(bare->StrShowTimer, nullptr);
    // Assigning null by name leaves the existing timer in place.
    bare->setFieldByName("StrShowTimer", runtime::Dynamic()); // only a timer is taken
    EXPECT_NE(bare->StrShowTimer, nullptr);
}

} // namespace
