// Files of the system: opened by their UTF-8 names, and the files of the fallback fonts: for a
// family, and for a code point.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace native {

// A regular file opened for reading by its UTF-8 name (on Windows through the wide name, so that
// any folder opens), or null. Anything else is refused without waiting: a named pipe's plain
// open would block until a writer came, and a device may never end.
std::FILE* openRegularFile(const char* utf8Path);

// The file of the system's font for a family, as a UTF-8 path, or "" when there is none. Linux
// asks fontconfig for its best match; Windows reads the installed fonts from the registry and
// takes the family's regular face, else the first of Segoe UI, Arial and Tahoma it has, else the
// first outline font installed.
std::string findFontFile(const char* family);

// The file of an installed font whose Unicode map holds the code point, as a UTF-8 path, or ""
// when none does. Linux takes fontconfig's best match for the code point among the outline
// faces whose charset holds it; Windows the first outline font of the registry's list that holds
// it, each file's map read once, when first needed, and kept. Either way the file's first face
// is the one that holds it.
std::string findFontFileFor(uint32_t codepoint);

} // namespace native
