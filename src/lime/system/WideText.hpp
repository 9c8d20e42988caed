// UTF-8 and the UTF-16 of the Windows calls: the program's strings are UTF-8 on every platform,
// and on Windows they cross to the system through the wide ("W") calls, never the ANSI ones,
// whose code page cannot name every folder. Windows only; any thread.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <string_view>

namespace lime::system {

// The UTF-16 of UTF-8 text; invalid sequences become U+FFFD.
inline std::wstring widen(std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// The UTF-8 of UTF-16 text; unpaired surrogates become U+FFFD.
inline std::string narrow(std::wstring_view wide) {
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

} // namespace lime::system
#endif
