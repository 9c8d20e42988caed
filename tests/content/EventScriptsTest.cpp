// The shipped event files: clean UTF-8 with CR LF line ends, ":" only between entries, a pool of
// at least nine well-formed events, three endings, and pages that fit the 20 by 10 story box.
#include "ShippedContent.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using content::readAsset;

constexpr int kLineChars = 20, kPageLines = 10;
// The choice panel opens over the story field from its sixth screen line down (y 450); the page
// it opens over must end above it. Its labels show 18 characters of size 20 before x 800.
constexpr size_t kLinesAbovePanel = 5;
constexpr int kLabelChars = 18;

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
std::string utf8Fault(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return "bad lead byte at " + std::to_string(i);
        char32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return "bad continuation byte at " + std::to_string(i + k);
            cp = cp << 6 | (c & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return "bad code point at " + std::to_string(i);
        i += n;
    }
    return "";
}

TEST(EventScripts, AreUtf8WithoutBomAndEndLinesInCrLf) {
    for (const std::string& id : content::scriptIds()) {
        const std::string text = readAsset(id);
        ASSERT_FALSE(text.empty()) << id;
        EXPECT_EQ(utf8Fault(text), "") << id;
        EXPECT_NE(text.rfind("\xEF\xBB\xBF", 0), 0u) << id << " begins with a byte-order mark";
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << id << ": lone LF at byte " << i;
            }
            if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << id << ": lone CR at byte " << i;
            }
        }
    }
}

// ":" cuts the pool and the endings, so it may only stand on a line of its own there, and the
// opening, typed whole, has no use for it.
TEST(EventScripts, UseTheColonOnlyAsALineOfItsOwnBetweenParts) {
    EXPECT_EQ(readAsset("assets/opn.dat").find(':'), std::string::npos);
    for (const char* id : {"assets/news.dat", "assets/end.dat"}) {
        for (const std::string& line : content::split(readAsset(id), "\n")) {
            if (line.find(':') != std::string::npos) {
                EXPECT_EQ(content::trim(line), ":") << id << ": " << line;
            }
        }
    }
}

TEST(EventPool, HoldsNineOrMoreEventsWithAStoryAndThreeReadableChoices) {
    const std::vector<content::Entry> pool = content::eventPool();
    EXPECT_GE(pool.size(), 9u);
    for (size_t e = 0; e < pool.size(); ++e) {
        const content::Entry& entry = pool[e];
        EXPECT_GE(entry.storyLines, 1u) << "entry " << e;
        EXPECT_NE(content::trim(entry.story), "") << "entry " << e;
        ASSERT_EQ(entry.choices.size(), 3u) << "entry " << e;
        for (const content::Choice& choice : entry.choices) {
            EXPECT_EQ(choice.slashes, 1u) << "entry " << e << ": " << choice.line;
            EXPECT_TRUE(choice.value) << "entry " << e << ": no readable value in " << choice.line;
            EXPECT_NE(content::trim(choice.label), "") << "entry " << e;
            EXPECT_LE(content::codePoints(choice.label), kLabelChars)
                << "entry " << e << ": " << choice.label;
        }
    }
}

TEST(Endings, CutIntoExactlyThreeNonEmptyParts) {
    const std::vector<std::string> parts = content::endings();
    ASSERT_EQ(parts.size(), 3u);
    for (size_t i = 0; i < parts.size(); ++i) EXPECT_NE(content::trim(parts[i]), "") << "ending " << i;
}

// The pages as the text player forms them: a script trimmed and split at LF; a line longer than
// 20 code points cut, its rest read next; a blank line ending a page that has lines (skipped at
// a page start); ten lines to a page; a line beginning "[end]" ending the script.
struct Typed {
    std::vector<std::vector<std::string>> pages;
    std::vector<std::string> cutLines;
};

Typed typePages(const std::string& script) {
    std::vector<std::string> lines = content::split(content::trim(script), "\n");
    Typed typed;
    std::vector<std::string> page;
    for (size_t next = 0; next < lines.size();) {
        std::string line = lines[next++];
        if (line.empty() && !page.empty()) {
            typed.pages.push_back(std::move(page));
            page.clear();
            continue;
        }
        if (line.empty() && next < lines.size()) line = lines[next++];
        if (const int32_t length = content::codePoints(line); length > kLineChars) {
            typed.cutLines.push_back(line);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(next),
                         content::codePointSlice(line, kLineChars, length - kLineChars));
            line = content::codePointSlice(line, 0, kLineChars);
        }
        if (line.compare(0, 5, "[end]") == 0) break;
        page.push_back(line);
        if (page.size() == static_cast<size_t>(kPageLines)) {
            typed.pages.push_back(std::move(page));
            page.clear();
        }
    }
    if (!page.empty()) typed.pages.push_back(std::move(page));
    return typed;
}

TEST(EventScripts, PagerFollowsTheTextPlayersRules) {
    const Typed typed = typePages("A\r\nB\n\nC\n\n\n\nD\n012345678901234567890\n[end]\nE");
    const std::vector<std::vector<std::string>> pages{
        {"A\r", "B"}, {"C"}, {"", "D", "01234567890123456789", "0"}};
    EXPECT_EQ(typed.pages, pages);
    EXPECT_EQ(typed.cutLines, std::vector<std::string>{"012345678901234567890"});
    const Typed crlf = typePages(std::string(20, 'x') + "\r\nB");
    EXPECT_EQ(crlf.pages, (std::vector<std::vector<std::string>>{{std::string(20, 'x'), "\r", "B"}}));
}

struct Script {
    std::string name, text;
    bool beforeChoices;
};

std::vector<Script> shippedScripts() {
    std::vector<Script> scripts{{"opening", readAsset("assets/opn.dat"), false}};
    const std::vector<content::Entry> pool = content::eventPool();
    for (size_t e = 0; e < pool.size(); ++e)
        scripts.push_back({"event " + std::to_string(e), pool[e].story, true});
    const std::vector<std::string> parts = content::endings();
    for (size_t i = 0; i < parts.size(); ++i)
        scripts.push_back({"ending " + std::to_string(i), parts[i], false});
    return scripts;
}

// A CR LF line of 20 visible characters is 21 code points: its CR is cut off as a line of its
// own, which takes a page line and can open the next page with an empty screen line.
TEST(EventScripts, EveryPageFitsTheStoryBoxWithoutCutLines) {
    for (const Script& script : shippedScripts()) {
        const Typed typed = typePages(script.text);
        ASSERT_FALSE(typed.pages.empty()) << script.name;
        for (const std::string& line : typed.cutLines)
            ADD_FAILURE() << script.name << ": line too long: " << line;
        for (size_t p = 0; p < typed.pages.size(); ++p) {
            EXPECT_LE(typed.pages[p].size(), static_cast<size_t>(kPageLines));
            EXPECT_NE(content::trim(typed.pages[p].front()), "")
                << script.name << ", page " << p + 1 << " opens with an empty line";
        }
        if (script.beforeChoices) {
            EXPECT_LE(typed.pages.back().size(), kLinesAbovePanel)
                << script.name << ": its last page runs under the choice panel";
        }
    }
}

} // namespace
