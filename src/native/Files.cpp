/*
 * Opens files by UTF-8 name and finds font files, with one implementation for Windows and one for
 * other systems chosen at compile time. On Windows, fonts come from the installed-fonts registry
 * key. installedFontFile walks that key and hands each entry's family names and file to a
 * predicate, and the family, fallback and code-point lookups are all built on it. The code-point
 * lookup lists the outline fonts once and reads each font's Unicode ranges only when first asked.
 * Elsewhere fontconfig answers both lookups, and the unique_ptr deleters release its patterns,
 * charsets and font sets.
 */
#include "native/Files.hpp"

#include <memory>

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include "native/Font.hpp"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <vector>
#else
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>
#endif

namespace native {

#ifdef _WIN32
namespace {

// A length of -1 makes the count include the terminating NUL, which the resize drops again.
// Invalid UTF-8 fails under MB_ERR_INVALID_CHARS and gives "", which openRegularFile refuses.
std::wstring widen(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length) - 1);
    return wide;
}

// The explicit size leaves the NUL out of the count, so the string needs no trimming; a failed
// conversion gives "".
std::string narrow(const std::wstring& wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length > 0 ? length : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

// Case is folded per character with towlower, so strings of different lengths never match.
bool sameText(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

// The families a registry entry names: "Name (TrueType)", "A & B (TrueType)" for collections.
std::vector<std::wstring> entryFamilies(std::wstring name) {
    // The trailing kind is cut only when the name ends in ')': "A & B (TrueType)" becomes "A & B",
    // which the loop splits into "A" and "B".
    if (const size_t kind = name.rfind(L" ("); kind != std::wstring::npos && name.back() == L')')
        name.resize(kind);
    std::vector<std::wstring> families;
    for (size_t start = 0;;) {
        const size_t split = name.find(L" & ", start);
        // When no separator is left, split is npos and substr takes the rest of the name.
        families.push_back(name.substr(start, split - start));
        if (split == std::wstring::npos) return families;
        start = split + 3;
    }
}

struct KeyClose {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using KeyPtr = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyClose>;

// A font file named in the installed-fonts key: relative names lie in the Windows fonts folder.
std::wstring fontPath(const std::wstring& file) {
    // A name holding a separator is taken as a full path as it stands.
    if (file.find(L'\\') != std::wstring::npos || file.find(L'/') != std::wstring::npos) return file;
    wchar_t windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    // A length of MAX_PATH or more means the folder's name did not fit the buffer.
    if (length == 0 || length >= MAX_PATH) return {};
    return std::wstring(windows, length) + L"\\Fonts\\" + file;
}

bool outlineFile(const std::wstring& file) {
    const size_t dot = file.rfind(L'.');
    if (dot == std::wstring::npos) return false;
    const std::wstring kind = file.substr(dot);
    return sameText(kind, L".ttf") || sameText(kind, L".otf") || sameText(kind, L".ttc");
}

// The file of the first entry of the installed-fonts key that `wanted` takes, by its family names
// and file name; "" when none does.
template <class Wanted> std::wstring installedFontFile(const Wanted& wanted) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0,
                      KEY_READ, &opened) != ERROR_SUCCESS)
        return {};
    const KeyPtr key(opened);
    for (DWORD index = 0;; ++index) {
        wchar_t name[512];
        wchar_t file[MAX_PATH];
        // One wchar_t is held back from the buffer so the NUL written below always fits, even when
        // the registry value is stored without one.
        DWORD nameLength = 512, fileBytes = sizeof(file) - sizeof(wchar_t), type = 0;
        const LONG status = RegEnumValueW(key.get(), index, name, &nameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(file), &fileBytes);
        if (status == ERROR_NO_MORE_ITEMS) return {};
        // Entries that fail, such as names or files too long for the buffers, and values that are
        // not plain strings are skipped rather than ending the walk.
        if (status != ERROR_SUCCESS || type != REG_SZ) continue;
        file[fileBytes / sizeof(wchar_t)] = L'\0';
        // An entry with an empty file name is never offered to the predicate.
        if (*file && wanted(entryFamilies(std::wstring(name, nameLength)), std::wstring(file)))
            return fontPath(file);
    }
}

// An installed outline font and, once read, the code points of its Unicode map.
struct CoveredFont {
    std::wstring path;
    bool read = false;
    std::vector<CodeRange> ranges;
};

// The installed outline fonts in the registry's order, listed once.
std::vector<CoveredFont>& installedOutlineFonts() {
    // The predicate returns false for every entry, so the walk visits the whole key and only
    // collects; its "" result is ignored.
    static std::vector<CoveredFont> fonts = [] {
        std::vector<CoveredFont> listed;
        installedFontFile([&](const std::vector<std::wstring>&, const std::wstring& file) {
            if (outlineFile(file))
                if (std::wstring path = fontPath(file); !path.empty())
                    listed.push_back(CoveredFont{std::move(path), false, {}});
            return false;
        });
        return listed;
    }();
    return fonts;
}

bool holds(CoveredFont& font, uint32_t codepoint) {
    if (!font.read) {
        // Marked read before opening, so a file that fails to open is not tried again and keeps
        // empty ranges, which hold nothing.
        font.read = true;
        if (const auto face = lime_font::openFile(narrow(font.path).c_str()))
            font.ranges = face->codePoints();
    }
    // upper_bound gives the first range starting after the code point; the range before it is the
    // last one starting at or below it. With ranges 32-126 and 160-255, 200 lands in 160-255,
    // while 150 falls past 126 and is not held.
    const auto after =
        std::upper_bound(font.ranges.begin(), font.ranges.end(), codepoint,
                         [](uint32_t point, const CodeRange& range) { return point < range.first; });
    return after != font.ranges.begin() && std::prev(after)->last >= codepoint;
}

std::wstring familyFile(const std::wstring& family) {
    // The first registry entry with any family equal to the wanted one, ignoring case, wins; the
    // file name is not looked at.
    return installedFontFile([&](const std::vector<std::wstring>& families, const std::wstring&) {
        return std::any_of(families.begin(), families.end(),
                           [&](const std::wstring& entry) { return sameText(entry, family); });
    });
}

} // namespace

std::FILE* openRegularFile(const char* utf8Path) {
    const std::wstring path = widen(utf8Path);
    struct _stat64 status;
    // A name that did not convert, is missing, or is not a regular file is refused before anything
    // is opened.
    if (path.empty() || _wstat64(path.c_str(), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
        return nullptr;
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    // Checked again on the file opened, in case another took the name's place in between.
    if (file && (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

std::string findFontFile(const char* family) {
    if (family && *family)
        if (const std::wstring file = familyFile(widen(family)); !file.empty()) return narrow(file);
    // The fallback families are tried in this order, after the asked family and only when that one
    // is not found.
    for (const wchar_t* fallback : {L"Segoe UI", L"Arial", L"Tahoma"})
        if (const std::wstring file = familyFile(fallback); !file.empty()) return narrow(file);
    // Like fontconfig, some answer while any outline font is installed (Wine may have none of those).
    return narrow(installedFontFile(
        [](const std::vector<std::wstring>&, const std::wstring& file) { return outlineFile(file); }));
}

std::string findFontFileFor(uint32_t codepoint) {
    // Fonts are asked in registry order, so an earlier font that holds the code point wins over a
    // later one.
    for (CoveredFont& font : installedOutlineFonts())
        if (holds(font, codepoint)) return narrow(font.path);
    return {};
}

#else

namespace {

struct PatternDestroyer {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDestroyer>;
struct CharSetDestroyer {
    void operator()(FcCharSet* charSet) const { FcCharSetDestroy(charSet); }
};
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDestroyer>;
struct FontSetDestroyer {
    void operator()(FcFontSet* fontSet) const { FcFontSetDestroy(fontSet); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDestroyer>;

// The font's file when its first face is an outline face whose charset holds the code point.
const char* fileHolding(const FcPattern* font, uint32_t codepoint) {
    // A face index other than 0 is refused, so a collection counts only when its first face is the
    // outline face. The returned string belongs to the pattern and lives only as long as it.
    FcCharSet* charSet = nullptr;
    FcBool outline = FcFalse;
    int index = 0;
    FcChar8* file = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charSet) != FcResultMatch ||
        !FcCharSetHasChar(charSet, codepoint) ||
        FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline ||
        FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch || index != 0 ||
        FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return nullptr;
    return reinterpret_cast<const char*>(file);
}

} // namespace

std::FILE* openRegularFile(const char* utf8Path) {
    // O_NONBLOCK lets a FIFO's open return at once instead of waiting for a writer; the
    // regular-file check after it then refuses the FIFO.
    const int fd = ::open(utf8Path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status;
    // fdopen takes over the descriptor on success; on any failure the descriptor is closed here.
    std::FILE* file = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    if (!file) ::close(fd);
    return file;
}

std::string findFontFile(const char* family) {
    // Without a fontconfig configuration there is no answer, only "".
    if (!FcInit()) return {};
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return {};
    if (family && *family)
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // The configuration and default substitutions fill in the pattern before matching, so an empty
    // family still gets the system's default match.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
    // The path belongs to match; it is copied into the returned string before match is destroyed.
    return reinterpret_cast<const char*>(file);
}

// Sorted by how well they match a pattern asking for the code point, the first font that holds it.
std::string findFontFileFor(uint32_t codepoint) {
    if (!FcInit()) return {};
    const CharSetPtr wanted(FcCharSetCreate());
    const PatternPtr pattern(FcPatternCreate());
    if (!wanted || !pattern || !FcCharSetAddChar(wanted.get(), codepoint) ||
        !FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get()))
        return {};
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Untrimmed sorting keeps every font, best match first; the check below still requires the
    // charset, outline and first-face conditions of each.
    const FontSetPtr sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    for (int i = 0; sorted && i < sorted->nfont; ++i)
        if (const char* file = fileHolding(sorted->fonts[i], codepoint)) return file;
    return {};
}

#endif

} // namespace native
