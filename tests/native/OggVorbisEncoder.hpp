// Makes Ogg Vorbis streams for the decoding tests with libvorbisenc, so no encoded fixture
// has to be kept.
#pragma once

#include "NativeTestFiles.hpp"

namespace nativetest {

// `frames` frames of a 440 Hz tone at `rate` on `channels` channels.
Bytes encodeOggVorbis(int rate, int channels, int frames);

} // namespace nativetest
