#include "app/SongPlayer.hpp"

SongPlayer::SongPlayer() {}

void SongPlayer::playSound(const std::string&, int32_t) {}
