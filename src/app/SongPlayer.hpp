// SongPlayer: plays the background music and the game's sounds by asset id. Every start is one
// more voice beside the earlier ones; nothing is ever stopped. Progress goes to the diagnostic
// trace under the file name "SongPlayer". Main thread only.
// runtime::Object is only the carrier of access by name: the class registers no base class.
#pragma once

#include "openfl/media/Sound.hpp"
#include "openfl/media/SoundChannel.hpp"
#include "openfl/media/SoundTransform.hpp"
#include "runtime/ClassRegistry.hpp"
#include "runtime/Object.hpp"
#include "runtime/Text.hpp"

#include <cstdint>
#include <memory>
#include <string>

class SongPlayer : public runtime::Object {
    struct Unconstructed {}; // for the registry's constructor-less form only

public:
    explicit SongPlayer(Unconstructed) {}
    // Traces "new" and holds an empty sound; starts nothing.
    SongPlayer();
    std::string className() const override { return "SongPlayer"; }
    QUILLFEN_BY_NAME_MEMBERS(SongPlayer)
    static const runtime::Members<SongPlayer>& members();
    static runtime::ClassInfo classInfo();

    // path: an asset id such as "assets/bgm/bgm.wav"; loops below 2 play once, n plays n times.
    // An id the lookup rejects is traced and the sound looked up last plays again.
    void playSound(const std::string& path, int32_t loops);
    // "----------", "|sound|" + text, "----------".
    void sysTitle(const runtime::NullableString& text);
    // "|Sound|" + text.
    void sys(const runtime::NullableString& text);

    // Fields, in the order the player declares them. Public: plain data with no invariant among
    // them, read and written as fields by the by-name table and the tests.
    int32_t soundIndex = 0; // nothing uses it
    // The sound of the latest lookup that returned; at first an empty sound without audio data.
    std::shared_ptr<openfl::media::Sound> _defSong;
    // The newest voice, or null when the latest start was refused. The player never reads it.
    std::shared_ptr<openfl::media::SoundChannel> _defSoundC;
    runtime::NullableString _defID; // nothing uses it
    // Full volume, centred; handed to every start and never changed.
    std::shared_ptr<openfl::media::SoundTransform> _soundEffect;
    int32_t _defVol = 0; // nothing uses it
};
