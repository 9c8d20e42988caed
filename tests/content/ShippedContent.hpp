// The shipped content as the repository holds it (assets/), and the cuts that the game makes of
// its event files: the pool into entries, an entry into story and choices, endings at ":".
#pragma once

#include "runtime/Text.hpp"
#include "runtime/Utf8.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace content {

// The runtime's text helpers on plain texts (they also take nullable ones).
inline std::string trim(std::string_view text) { return runtime::trimWhitespace(text); }
inline std::vector<std::string> split(std::string_view text, std::string_view sep) {
    return runtime::splitText(text, sep);
}
inline int32_t codePoints(std::string_view text) { return runtime::utf8Length(text); }
inline std::string codePointSlice(std::string_view text, int32_t position, int32_t count) {
    return runtime::utf8Substring(text, position, count);
}

inline std::string assetPath(const std::string& id) { return std::string(QUILLFEN_SOURCE_DIR) + "/" + id; }

inline std::string readAsset(const std::string& id) {
    std::ifstream in(assetPath(id), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline const std::vector<std::string>& scriptIds() {
    static const std::vector<std::string> ids{"assets/opn.dat", "assets/news.dat", "assets/end.dat"};
    return ids;
}

struct Choice {
    std::string line, label;
    std::optional<int32_t> value; // none unless the value is plainly written in decimal
    size_t slashes = 0;
};

struct Entry {
    std::string story; // the script handed to the text player
    size_t storyLines = 0;
    std::vector<Choice> choices; // the lines the game deals to the buttons (at most three)
};

// A decimal value as a writer means it: an optional sign and digits, nothing else, in 32 bits.
inline std::optional<int32_t> plainDecimal(const std::string& text) {
    size_t at = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (at == text.size() || text.size() - at > 9) return std::nullopt;
    for (size_t i = at; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return static_cast<int32_t>(std::stol(text));
}

inline Choice cutChoice(const std::string& line) {
    Choice choice{line, line, std::nullopt, 0};
    for (char c : line) choice.slashes += c == '/';
    const std::vector<std::string> pieces = split(line, "/");
    choice.label = pieces[0];
    if (pieces.size() > 1) choice.value = plainDecimal(trim(pieces[1]));
    return choice;
}

inline Entry cutEntry(const std::string& entryText) {
    const std::vector<std::string> lines = split(trim(entryText), "\n");
    Entry entry;
    const size_t choiceStart = lines.size() >= 3 ? lines.size() - 3 : lines.size() - 1;
    entry.storyLines = lines.size() >= 3 ? lines.size() - 3 : (lines.size() == 2 ? 1 : 0);
    for (size_t i = 0; i < entry.storyLines; ++i) entry.story += (i ? "\n" : "") + lines[i];
    for (size_t i = choiceStart; i < lines.size(); ++i) entry.choices.push_back(cutChoice(lines[i]));
    return entry;
}

inline std::vector<Entry> eventPool() {
    std::vector<Entry> pool;
    for (const std::string& text : split(readAsset("assets/news.dat"), ":")) pool.push_back(cutEntry(text));
    return pool;
}

inline std::vector<std::string> endings() { return split(readAsset("assets/end.dat"), ":"); }

} // namespace content
