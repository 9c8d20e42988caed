// Files of the system: opened by their UTF-8 names, and the file of a font family for the fallback.
#pragma once

#include <cstdio>
#include <string>

namespace native {

// std::fopen for a UTF-8 path; on Windows through the wide name, so that any folder opens.
std::FILE* openFile(const char* utf8Path, const char* mode);

// The file of the system's font for a family, as a UTF-8 path, or "" when there is none. Linux
// asks fontconfig for its best match; Windows reads the installed fonts from the registry and
// takes the family's regular face, else the first of Segoe UI, Arial and Tahoma it has, else the
// first outline font installed.
std::string findFontFile(const char* family);

} // namespace native
