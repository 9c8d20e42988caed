#include "runtime/Text.hpp"

namespace runtime {

namespace {
bool isTrimByte(char c) { return (c >= 9 && c <= 13) || c == 32; }
} // namespace

std::string trimWhitespace(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isTrimByte(text[b])) ++b;
    while (e > b && isTrimByte(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

NullableString trimWhitespace(const NullableString& text) {
    if (!text) return std::nullopt;
    return trimWhitespace(std::string_view(*text));
}

std::vector<std::string> splitText(std::string_view text, std::string_view sep) {
    std::vector<std::string> out;
    if (sep.empty()) {
        for (char c : text) out.emplace_back(1, c);
        if (out.empty()) out.emplace_back();
        return out;
    }
    size_t from = 0;
    for (;;) {
        size_t at = text.find(sep, from);
        if (at == std::string_view::npos) break;
        out.emplace_back(text.substr(from, at - from));
        from = at + sep.size();
    }
    out.emplace_back(text.substr(from));
    return out;
}

std::vector<std::string> splitText(const NullableString& text, std::string_view sep) {
    return text ? splitText(std::string_view(*text), sep) : std::vector<std::string>{""};
}

} // namespace runtime
