// Sections: trace positions, the player, the by-name table.
#include "app/SongPlayer.hpp"

#include "openfl/utils/Assets.hpp"
#include "runtime/ByNameArgs.hpp"
#include "runtime/Error.hpp"
#include "runtime/Trace.hpp"

#include <exception>
#include <vector>

// --- trace positions: fixed line numbers of the diagnostic format, not lines of this file ---

namespace {
constexpr const char* kFile = "SongPlayer";
// These are line numbers of the diagnostic format, not lines of this file.
constexpr int kLookupErrorLine = 37;
constexpr int kTitleRuleLine = 47, kTitleTextLine = 48, kTitleEndLine = 49;
constexpr int kSysLine = 52;
constexpr const char* kRule = "----------";

runtime::SourcePosition at(int line, const char* method) { return {kFile, line, "SongPlayer", method}; }
// Null text prints as "null".
std::string orNull(const runtime::NullableString& text) { return text.value_or("null"); }
} // namespace

// --- the player ---

SongPlayer::SongPlayer() {
    // The trace comes before the sound objects exist.
    sysTitle("new");
    // This empty sound keeps _defSong non-null, so a first lookup that throws leaves this sound to
    // play instead of returning early.
    _defSong = std::make_shared<openfl::media::Sound>();
    _soundEffect = std::make_shared<openfl::media::SoundTransform>();
}

void SongPlayer::playSound(const std::string& path, int32_t loops) {
    sysTitle("playSound");
    sys("filepath:" + path);
    // Only the lookup is guarded: a rejected id keeps the previous sound, which then plays again.
    try {
        // A lookup that returns null sets _defSong to null, so the check below traces "not file"
        // and returns. A lookup that throws leaves _defSong unchanged.
        _defSong = openfl::utils::Assets::getSound(path);
    } catch (...) {
        runtime::traceMessage(runtime::thrownValue(std::current_exception()),
                              at(kLookupErrorLine, "playSound"));
    }
    if (!_defSong) {
        sys("not file : " + path);
        return;
    }
    // Playback starts at position 0, and each call keeps only the newest channel.
    _defSoundC = _defSong->play(0, loops, _soundEffect.get());
}

void SongPlayer::sysTitle(const runtime::NullableString& text) {
    runtime::traceMessage(kRule, at(kTitleRuleLine, "sysTitle"));
    runtime::traceMessage("|sound|" + orNull(text), at(kTitleTextLine, "sysTitle"));
    runtime::traceMessage(kRule, at(kTitleEndLine, "sysTitle"));
}

void SongPlayer::sys(const runtime::NullableString& text) {
    runtime::traceMessage("|Sound|" + orNull(text), at(kSysLine, "sys"));
}

// --- the by-name table ---

namespace {
using S = SongPlayer;

void addFields(runtime::Members<SongPlayer>& t) {
    t.field("soundIndex", &S::soundIndex);
    t.field("_defSong", &S::_defSong);
    t.field("_defSoundC", &S::_defSoundC);
    t.field("_defID", &S::_defID);
    t.field("_soundEffect", &S::_soundEffect);
    t.field("_defVol", &S::_defVol);
}

void addMethods(runtime::Members<SongPlayer>& t) {
    t.method("playSound", &S::playSound);
    t.method("sysTitle", &S::sysTitle);
    t.method("sys", &S::sys);
}
} // namespace

const runtime::Members<SongPlayer>& SongPlayer::members() {
    // The table is built once, on the first call, and shared after that.
    static const runtime::Members<SongPlayer> table = [] {
        runtime::Members<SongPlayer> t;
        addFields(t);
        addMethods(t);
        return t;
    }();
    return table;
}

runtime::ClassInfo SongPlayer::classInfo() {
    runtime::ClassInfo info;
    info.name = "SongPlayer";
    // The arguments are ignored. createEmpty uses the Unconstructed form, which traces nothing and
    // holds no sound or transform.
    info.create = [](const std::vector<runtime::Dynamic>&) -> runtime::ObjectPtr {
        return std::make_shared<SongPlayer>();
    };
    info.createEmpty = []() -> runtime::ObjectPtr { return std::make_shared<SongPlayer>(Unconstructed{}); };
    info.memberNames = members().names();
    return info;
}
