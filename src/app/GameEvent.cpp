// Sections: construction, the game's operations, line reading, typing, stopping and ending,
// members reached by name, the by-name table.
#include "app/GameEvent.hpp"

#include "lime/text/UTF8String.hpp"
#include "openfl/display/MovieClip.hpp"
#include "openfl/display/SimpleButton.hpp"
#include "runtime/ByNameArgs.hpp"
#include "runtime/Error.hpp"
#include "runtime/Utf8.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace {
constexpr double kTypingDelayMs = 10;
constexpr char kEndMark[] = "[end]";
} // namespace

int32_t GameEvent::_TextSpeedMax = 1;

// --- construction ---

GameEvent::GameEvent(std::shared_ptr<openfl::text::TextField> textField, int32_t wc, int32_t hc)
    : eveTextF(std::move(textField)), _txt_wc(wc), _txt_hc(hc),
      StrShowTimer(std::make_shared<openfl::utils::Timer>(kTypingDelayMs)) {
    assert(wc >= 1 && hc >= 1 && "a page needs at least one line of at least one code point");
    StrShowTimer->stop();
    _endflag = true;
}

GameEvent::GameEvent(Unconstructed)
    : _txt_wc(0), _txt_hc(0), StrShowTimer(std::make_shared<openfl::utils::Timer>(kTypingDelayMs)) {}

openfl::events::Listener GameEvent::timerListener() {
    return openfl::events::Listener::bind(this, &GameEvent::onTimer);
}

// --- the game's operations ---

void GameEvent::start(const runtime::NullableString& script) {
    _count_str = 0;
    _count_text = 0;
    setFieldText("");
    _textStopFlag = _endmarkflag = _endflag = _endflag2 = false;
    _allLine = runtime::splitText(runtime::trimWhitespace(script), "\n");
    _count_line = 0;
    readLine();
    if (!_endmarkflag) StrShowTimer->start();
    StrShowTimer->addEventListener(openfl::events::TimerEvent::TIMER, timerListener());
}

void GameEvent::next() {
    if (_textStopFlag)
        nextShow();
    else
        showall();
}

// --- line reading ---

int32_t GameEvent::lineCount() const { return _allLine ? static_cast<int32_t>(_allLine->size()) : 0; }

void GameEvent::readRawLine() {
    const bool inRange = _count_line >= 0 && _count_line < lineCount();
    _line = inRange ? runtime::NullableString((*_allLine)[static_cast<size_t>(_count_line)]) : std::nullopt;
    ++_count_line;
    if (_count_line >= lineCount()) _endflag = true;
}

void GameEvent::readLine() {
    if (_endflag) {
        textStop();
        return;
    }
    readRawLine();
    if (_line && _line->empty()) {
        if (_count_text != 0) {
            textStop();
            return;
        }
        if (!_endflag) readRawLine();
    }
    cutLongLine();
    if (isEndMark(_line)) {
        _line = "";
        _endflag = _endflag2 = _endmarkflag = true;
        end();
    } else {
        _endflag2 = false;
    }
}

void GameEvent::cutLongLine() {
    const int32_t length = runtime::utf8Length(_line);
    if (length - 1 < _txt_wc) return;
    std::string rest = runtime::utf8Substring(_line, _txt_wc, length - _txt_wc);
    _line = runtime::utf8Substring(_line, 0, _txt_wc);
    if (!_allLine) _allLine.emplace();
    const auto at = static_cast<size_t>(std::clamp(_count_line, 0, lineCount()));
    _allLine->insert(_allLine->begin() + static_cast<std::ptrdiff_t>(at), std::move(rest));
    _endflag = false;
}

bool GameEvent::isEndMark(const runtime::NullableString& line) {
    return line && line->compare(0, std::strlen(kEndMark), kEndMark) == 0;
}

// --- typing ---

void GameEvent::setFieldText(const std::string& text) {
    if (eveTextF) eveTextF->setText(text);
}

void GameEvent::show() {
    const std::string codePoint = runtime::utf8Substring(_line, _count_str, 1);
    const runtime::NullableString shown = eveTextF ? runtime::NullableString(eveTextF->text()) : std::nullopt;
    setFieldText(lime::text::UTF8String::plus(shown, codePoint).value_or(""));
    ++_count_str;
    if (_count_str < runtime::utf8Length(_line)) return;
    ++_count_text;
    if (_count_text < _txt_hc) {
        _count_str = 0;
        readLine();
    } else {
        textStop();
    }
}

void GameEvent::showall() {
    StrShowTimer->stop();
    while (!_textStopFlag) {
        show();
        if (_endmarkflag) return;
    }
    textStop();
}

void GameEvent::onTimer(openfl::events::TimerEvent&) { show(); }

// --- stopping and ending ---

void GameEvent::textStop() {
    _textStopFlag = true;
    StrShowTimer->stop();
}

void GameEvent::end() {
    _textStopFlag = true;
    StrShowTimer->stop();
    StrShowTimer->removeEventListener(openfl::events::TimerEvent::TIMER, timerListener());
}

void GameEvent::nextShow() {
    _textStopFlag = false;
    if (_endflag) {
        end();
        return;
    }
    _count_str = 0;
    _count_text = 0;
    setFieldText("");
    readLine();
    if (!_endmarkflag) StrShowTimer->start();
}

// --- members reached by name ---

void GameEvent::clear() {
    _allLine.emplace();
    _line = "";
    _count_line = _count_str = _count_text = 0;
    setFieldText("");
}

void GameEvent::clearText() {
    _count_str = _count_text = 0;
    setFieldText("");
}

void GameEvent::rLine() {
    if (!_endflag) readRawLine();
}

void GameEvent::stopTimer() { StrShowTimer->stop(); }

void GameEvent::reStartTimer() {
    if (!_textStopFlag) StrShowTimer->start();
}

void GameEvent::startStrShowTimer() { StrShowTimer->start(); }
void GameEvent::stopStrShowTimer() { StrShowTimer->stop(); }

namespace {
template <class T>
std::shared_ptr<T> childAs(const std::shared_ptr<openfl::display::MovieClip>& container, const std::string& name) {
    if (!container) return nullptr;
    auto child = container->getChildByName(name);
    if (!child) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(child);
    if (!typed) runtime::throwError("Invalid Cast");
    return typed;
}
} // namespace

std::shared_ptr<openfl::display::MovieClip> GameEvent::getClip(const std::shared_ptr<openfl::display::MovieClip>& container,
                                                               const std::string& name) {
    return childAs<openfl::display::MovieClip>(container, name);
}

std::shared_ptr<openfl::text::TextField> GameEvent::getClip2TextF(
    const std::shared_ptr<openfl::display::MovieClip>& container, const std::string& name) {
    return childAs<openfl::text::TextField>(container, name);
}

std::shared_ptr<openfl::display::SimpleButton> GameEvent::getClip2Button(
    const std::shared_ptr<openfl::display::MovieClip>& container, const std::string& name) {
    return childAs<openfl::display::SimpleButton>(container, name);
}

// --- the by-name table ---

namespace {
using runtime::Dynamic;
using Args = std::vector<Dynamic>;

using runtime::argAt;
using runtime::toNullable;
constexpr auto nullable = runtime::fromNullable;
constexpr auto toInt = runtime::toInt32;
Dynamic linesToDynamic(const GameEvent::Lines& lines) {
    if (!lines) return {};
    auto array = runtime::Array::make();
    for (const std::string& line : *lines) array->items.emplace_back(line);
    return array;
}
GameEvent::Lines dynamicToLines(const Dynamic& v) {
    auto array = v.asArray();
    if (!array) return std::nullopt;
    std::vector<std::string> lines;
    for (const Dynamic& item : array->items) lines.push_back(item.toText());
    return lines;
}

template <class F> void addAction(runtime::Members<GameEvent>& t, const char* name, F action) {
    t.method(name, [action](GameEvent& g, const Args& args) {
        action(g, args);
        return Dynamic();
    });
}

void addFields(runtime::Members<GameEvent>& t) {
    using G = GameEvent;
    t.field("eveTextF", [](const G& g) { return Dynamic(g.eveTextF); },
            [](G& g, const Dynamic& v) { g.eveTextF = v.as<openfl::text::TextField>(); });
    t.field("_txt_wc", [](const G& g) { return Dynamic(g._txt_wc); }, [](G& g, const Dynamic& v) { g._txt_wc = toInt(v); });
    t.field("_txt_hc", [](const G& g) { return Dynamic(g._txt_hc); }, [](G& g, const Dynamic& v) { g._txt_hc = toInt(v); });
    // Only a timer is taken: the player always has one.
    t.field("StrShowTimer", [](const G& g) { return Dynamic(g.StrShowTimer); },
            [](G& g, const Dynamic& v) {
                if (auto timer = v.as<openfl::utils::Timer>()) g.StrShowTimer = std::move(timer);
            });
    t.field("_textStopFlag", [](const G& g) { return Dynamic(g._textStopFlag); },
            [](G& g, const Dynamic& v) { g._textStopFlag = v.asBool(); });
    t.field("_endmarkflag", [](const G& g) { return Dynamic(g._endmarkflag); },
            [](G& g, const Dynamic& v) { g._endmarkflag = v.asBool(); });
    t.field("_endflag", [](const G& g) { return Dynamic(g._endflag); }, [](G& g, const Dynamic& v) { g._endflag = v.asBool(); });
    t.field("_endflag2", [](const G& g) { return Dynamic(g._endflag2); },
            [](G& g, const Dynamic& v) { g._endflag2 = v.asBool(); });
    t.field("_allStr", [](const G& g) { return nullable(g._allStr); }, [](G& g, const Dynamic& v) { g._allStr = toNullable(v); });
    t.field("_allEvent", [](const G& g) { return linesToDynamic(g._allEvent); },
            [](G& g, const Dynamic& v) { g._allEvent = dynamicToLines(v); });
    t.field("_allText", [](const G& g) { return linesToDynamic(g._allText); },
            [](G& g, const Dynamic& v) { g._allText = dynamicToLines(v); });
    t.field("_allLine", [](const G& g) { return linesToDynamic(g._allLine); },
            [](G& g, const Dynamic& v) { g._allLine = dynamicToLines(v); });
    t.field("_line", [](const G& g) { return nullable(g._line); }, [](G& g, const Dynamic& v) { g._line = toNullable(v); });
    t.field("_count_text", [](const G& g) { return Dynamic(g._count_text); },
            [](G& g, const Dynamic& v) { g._count_text = toInt(v); });
    t.field("_count_line", [](const G& g) { return Dynamic(g._count_line); },
            [](G& g, const Dynamic& v) { g._count_line = toInt(v); });
    t.field("_count_str", [](const G& g) { return Dynamic(g._count_str); },
            [](G& g, const Dynamic& v) { g._count_str = toInt(v); });
    t.field("_font", [](const G& g) { return Dynamic(g._font); }, [](G& g, const Dynamic& v) { g._font = v.as<openfl::text::Font>(); });
    t.field("_format", [](const G& g) { return Dynamic(g._format); },
            [](G& g, const Dynamic& v) { g._format = v.as<openfl::text::TextFormat>(); });
    t.field("_fontsize", [](const G& g) { return Dynamic(g._fontsize); },
            [](G& g, const Dynamic& v) { g._fontsize = toInt(v); });
}

void addMethods(runtime::Members<GameEvent>& t) {
    using G = GameEvent;
    addAction(t, "start", [](G& g, const Args& a) { g.start(toNullable(argAt(a, 0))); });
    addAction(t, "next", [](G& g, const Args&) { g.next(); });
    t.method("checkEvent", [](G& g, const Args&) { return Dynamic(g.checkEvent()); });
    addAction(t, "readLine", [](G& g, const Args&) { g.readLine(); });
    addAction(t, "show", [](G& g, const Args&) { g.show(); });
    addAction(t, "showall", [](G& g, const Args&) { g.showall(); });
    addAction(t, "textStop", [](G& g, const Args&) { g.textStop(); });
    addAction(t, "nextShow", [](G& g, const Args&) { g.nextShow(); });
    addAction(t, "end", [](G& g, const Args&) { g.end(); });
    // The event is ignored, as the listener ignores it.
    addAction(t, "onTimer", [](G& g, const Args&) { g.show(); });
    addAction(t, "clear", [](G& g, const Args&) { g.clear(); });
    addAction(t, "clearText", [](G& g, const Args&) { g.clearText(); });
    addAction(t, "rLine", [](G& g, const Args&) { g.rLine(); });
    addAction(t, "stopTimer", [](G& g, const Args&) { g.stopTimer(); });
    addAction(t, "reStartTimer", [](G& g, const Args&) { g.reStartTimer(); });
    addAction(t, "startStrShowTimer", [](G& g, const Args&) { g.startStrShowTimer(); });
    addAction(t, "stopStrShowTimer", [](G& g, const Args&) { g.stopStrShowTimer(); });
    t.method("check_textStop", [](G& g, const Args&) { return Dynamic(g.check_textStop()); });
    auto container = [](const Args& a) { return argAt(a, 0).as<openfl::display::MovieClip>(); };
    auto name = [](const Args& a) { return argAt(a, 1).toText(); };
    t.method("getClip", [=](G&, const Args& a) { return Dynamic(G::getClip(container(a), name(a))); });
    t.method("getClip2TextF", [=](G&, const Args& a) { return Dynamic(G::getClip2TextF(container(a), name(a))); });
    t.method("getClip2Button", [=](G&, const Args& a) { return Dynamic(G::getClip2Button(container(a), name(a))); });
    addAction(t, "se", [](G& g, const Args&) { g.se(); });
    addAction(t, "sys", [](G& g, const Args& a) { g.sys(toNullable(argAt(a, 0))); });
    addAction(t, "sysTitle", [](G& g, const Args& a) { g.sysTitle(toNullable(argAt(a, 0))); });
}
} // namespace

const runtime::Members<GameEvent>& GameEvent::members() {
    static const runtime::Members<GameEvent> table = [] {
        runtime::Members<GameEvent> t;
        addFields(t);
        addMethods(t);
        return t;
    }();
    return table;
}

runtime::ClassInfo GameEvent::classInfo() {
    runtime::ClassInfo info;
    info.name = "GameEvent";
    info.create = [](const std::vector<Dynamic>& args) -> runtime::ObjectPtr {
        return std::make_shared<GameEvent>(argAt(args, 0).as<openfl::text::TextField>(), toInt(argAt(args, 1)),
                                           toInt(argAt(args, 2)));
    };
    info.createEmpty = []() -> runtime::ObjectPtr {
        return std::make_shared<GameEvent>(Unconstructed{});
    };
    info.staticNames = {"_TextSpeedMax"};
    info.memberNames = members().names();
    return info;
}
