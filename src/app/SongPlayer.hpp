// SongPlayer: plays the background music and the game's sounds by asset id. Every start is one
// more voice beside the earlier ones; nothing is ever stopped. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class SongPlayer {
public:
    SongPlayer();
    // path: an asset id such as "assets/bgm/bgm.wav"; loops below 2 play once, n plays n times.
    void playSound(const std::string& path, int32_t loops);
};
