// How a library reads its manifest's entries: the field rules, duplicate ids, the preload total,
// which requested type an entry answers, and the path rules.
#include "lime/TempAssets.hpp"
#include "lime/utils/AssetLibrary.hpp"
#include "lime/utils/AssetManifest.hpp"
#include "lime/utils/AssetType.hpp"
#include "runtime/ClassRegistry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

using lime::utils::AssetLibrary;
using lime::utils::AssetManifest;
using lime::utils::AssetType;
using runtime::Dynamic;
using testsupport::entry;

// Wraps the entries in a manifest whose rootPath defaults to "/r", so entry paths come back as
// "/r/<path>"; the result is null when fromManifest rejects the list.
std::shared_ptr<AssetLibrary> libraryOf(std::vector<Dynamic> entries, runtime::NullableString root = "/r") {
    AssetManifest manifest;
    manifest.assets = runtime::Array::make(std::move(entries));
    manifest.rootPath = std::move(root);
    return AssetLibrary::fromManifest(manifest);
}

// what names the case, present false leaves the "size" field out entirely, and expected is both
// the stored size and the preload total.
struct SizeCase {
    const char* what;
    Dynamic value;
    bool present;
    int32_t expected;
};

class SizeRule : public ::testing::TestWithParam<SizeCase> {};

// The single entry is preloaded, so bytesTotal equals its size exactly.
TEST_P(SizeRule, CountsInThePreloadTotal) {
    const SizeCase& c = GetParam();
    auto e = entry({{"id", "a"}, {"type", "TEXT"}, {"preload", true}});
    if (c.present) e.asObject()->setFieldByName("size", c.value);
    const auto library = libraryOf({e});
    ASSERT_TRUE(library);
    EXPECT_EQ(library->entry("a")->size, c.expected);
    EXPECT_EQ(library->bytesTotal(), c.expected);
}

// Size reading, case by case: a missing field gives 100 but null gives 0. Floats truncate toward
// zero (12.9 to 12, -12.9 to -12). Text skips leading blanks, takes a sign and digits, and stops
// at the first other character (" \t-42abc" gives -42); text with no digits gives 0. Values past
// the 32-bit range clamp to its maximum, NaN gives 0, and true and false give 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Values, SizeRule,
    ::testing::Values(SizeCase{"integer", Dynamic(int32_t{512}), true, 512},
                      SizeCase{"text", Dynamic("1234"), true, 1234},
                      SizeCase{"float truncates", Dynamic(12.9), true, 12},
                      SizeCase{"negative float truncates toward zero", Dynamic(-12.9), true, -12},
                      SizeCase{"null", Dynamic(), true, 0}, SizeCase{"missing", Dynamic(), false, 100},
                      SizeCase{"true", Dynamic(true), true, 1}, SizeCase{"false", Dynamic(false), true, 0},
                      SizeCase{"text with blanks, sign and tail", Dynamic(" \t-42abc"), true, -42},
                      SizeCase{"text without digits", Dynamic("abc"), true, 0},
                      SizeCase{"huge float clamps", Dynamic(1e300), true,
                               std::numeric_limits<int32_t>::max()},
                      SizeCase{"NaN", Dynamic(std::nan("")), true, 0},
                      SizeCase{"long digit text clamps", Dynamic("99999999999999999999"), true,
                               std::numeric_limits<int32_t>::max()}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_', turning "float truncates" into "float_truncates".
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

struct PreloadCase {
    Dynamic value;
    bool present;
    bool preloaded;
};

class PreloadRule : public ::testing::TestWithParam<PreloadCase> {};

// A size of 7 makes the preload flag visible in the total: 7 when the entry is marked, 0 when it
// is not.
TEST_P(PreloadRule, MarksTheEntry) {
    const PreloadCase& c = GetParam();
    auto e = entry({{"id", "a"}, {"type", "TEXT"}, {"size", int32_t{7}}});
    if (c.present) e.asObject()->setFieldByName("preload", c.value);
    const auto library = libraryOf({e});
    ASSERT_TRUE(library);
    EXPECT_EQ(library->entry("a")->preload, c.preloaded) << c.value.toText();
    EXPECT_EQ(library->bytesTotal(), c.preloaded ? 7 : 0);
}

// Every case agrees with reading the value as an integer by the size rules and testing it for
// non-zero: "1" gives 1, "true" has no digits and gives 0, 0.5 truncates to 0, and -3 counts as
// marked.
INSTANTIATE_TEST_SUITE_P(
    Values, PreloadRule,
    ::testing::Values(PreloadCase{Dynamic(true), true, true}, PreloadCase{Dynamic(false), true, false},
                      PreloadCase{Dynamic("true"), true, false}, PreloadCase{Dynamic("1"), true, true},
                      PreloadCase{Dynamic(int32_t{0}), true, false},
                      PreloadCase{Dynamic(int32_t{-3}), true, true}, PreloadCase{Dynamic(0.5), true, false},
                      PreloadCase{Dynamic(), true, false}, PreloadCase{Dynamic(), false, false}));

// The numeric id 5 is found under the text "5", and a null path is joined under the root like any
// other text.
TEST(AssetEntries, TextFieldsTakeTheTextFormOfOtherValues) {
    const auto library = libraryOf({entry({{"id", int32_t{5}}, {"path", Dynamic()}, {"type", Dynamic()}})});
    ASSERT_TRUE(library);
    const AssetLibrary::Entry* e = library->entry("5");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->path, "/r/null"); // a null path is the text "null"
    EXPECT_FALSE(e->type);         // a null type stays null
    EXPECT_FALSE(library->exists("5", AssetType::Binary));
}

// Without a path field there is no file to read, so getText answers null even though the type is
// TEXT.
TEST(AssetEntries, AnEntryWithoutAPathHasNoFile) {
    const auto library = libraryOf({entry({{"id", "a"}, {"type", "TEXT"}})});
    EXPECT_FALSE(library->entry("a")->path);
    EXPECT_FALSE(library->getText("a"));
}

// Each pathGroup element is joined to the root separately, and the list keeps its order.
TEST(AssetEntries, PathGroupElementsLieUnderTheBasePath) {
    auto group = runtime::Array::make({Dynamic("a.ogg"), Dynamic("a.wav")});
    const auto library = libraryOf({entry({{"id", "s"}, {"type", "SOUND"}, {"pathGroup", group}})});
    ASSERT_TRUE(library->entry("s")->pathGroup);
    EXPECT_EQ(*library->entry("s")->pathGroup, (std::vector<std::string>{"/r/a.ogg", "/r/a.wav"}));
}

// An unknown class name leaves assetClass null but still sets hasClass, and getFont then returns
// null.
TEST(AssetEntries, AClassNameIsResolvedOnceAndAnUnknownOneStillMarksTheEntry) {
    const auto library = libraryOf({entry({{"id", "f"}, {"type", "FONT"}, {"className", "no.such.Class"}})});
    const AssetLibrary::Entry* e = library->entry("f");
    EXPECT_TRUE(e->hasClass);
    EXPECT_EQ(e->assetClass, nullptr);
    EXPECT_EQ(library->getFont("f"), nullptr);
}

// Merging by id: the later "a" brings no path or preload, so the first entry's values stay, while
// its type and size win. Entry b is not preloaded, so the total is the stored 30 counted once for
// each of the two "a" entries, giving 60.
TEST(AssetEntries, ALaterEntryOfTheSameIdReplacesOnlyTheFieldsItHas) {
    const auto library = libraryOf({
        entry(
            {{"id", "a"}, {"path", "first.txt"}, {"type", "TEXT"}, {"size", int32_t{10}}, {"preload", true}}),
        entry({{"id", "b"}, {"type", "TEXT"}, {"size", int32_t{1}}}),
        entry({{"id", "a"}, {"type", "BINARY"}, {"size", int32_t{30}}}),
    });
    ASSERT_TRUE(library);
    const AssetLibrary::Entry* e = library->entry("a");
    EXPECT_EQ(e->path, "/r/first.txt");
    EXPECT_EQ(e->type, "BINARY");
    EXPECT_TRUE(e->preload);
    // The stored size counts once for every entry of the id.
    EXPECT_EQ(library->bytesTotal(), 60);
}

// A later entry without "size" keeps the earlier size, a later null still resets it to 0, and with
// no size anywhere the default of 100 applies. The total is twice the stored size because both
// entries of "a" count and keep the first entry's preload flag.
TEST(AssetEntries, ALaterEntryWithoutASizeKeepsTheEarlierSize) {
    struct Case {
        const char* what;
        std::optional<Dynamic> first, later; // nullopt: no "size" field
        int32_t expected;
    } cases[] = {
        {"both sizes", Dynamic(int32_t{10}), Dynamic(int32_t{30}), 30},
        {"only the first", Dynamic(int32_t{10}), std::nullopt, 10},
        {"only the later", std::nullopt, Dynamic(int32_t{30}), 30},
        {"neither", std::nullopt, std::nullopt, 100},
        {"a later null", Dynamic(int32_t{10}), Dynamic(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto first = entry({{"id", "a"}, {"type", "TEXT"}, {"preload", true}});
        auto later = entry({{"id", "a"}, {"path", "a.txt"}});
        if (c.first) first.asObject()->setFieldByName("size", *c.first);
        if (c.later) later.asObject()->setFieldByName("size", *c.later);
        const auto library = libraryOf({first, later});
        ASSERT_TRUE(library);
        EXPECT_EQ(library->entry("a")->size, c.expected);
        EXPECT_EQ(library->bytesTotal(), 2 * c.expected);
    }
}

// fromManifest gives null for a manifest with no asset list, a non-object element, an entry
// lacking "id", or an entry whose id is null; an empty list still builds a library.
TEST(AssetEntries, MalformedListsBuildNoLibrary) {
    AssetManifest noList;
    EXPECT_EQ(AssetLibrary::fromManifest(noList), nullptr);
    EXPECT_EQ(libraryOf({Dynamic("not an object")}), nullptr);
    EXPECT_EQ(libraryOf({entry({{"path", "x"}})}), nullptr);
    EXPECT_EQ(libraryOf({entry({{"id", Dynamic()}})}), nullptr);
    EXPECT_NE(libraryOf({}), nullptr);
}

// entry is the type written in the manifest, and requested is the type asked of exists.
struct AnswerCase {
    AssetType entry;
    AssetType requested;
    bool answers;
};

class AnsweringType : public ::testing::TestWithParam<AnswerCase> {};

// The type is spelled with assetTypeName, so each case uses exactly the name the library reads
// back.
TEST_P(AnsweringType, FollowsTheTypeRules) {
    const AnswerCase& c = GetParam();
    const std::string type(lime::utils::assetTypeName(c.entry));
    const auto library = libraryOf({entry({{"id", "a"}, {"type", type}})});
    EXPECT_EQ(library->exists("a", c.requested), c.answers)
        << type << " asked as " << lime::utils::assetTypeName(c.requested);
}

// Rules shown here: Text answers as Text, and Music and Sound answer for each other. Image, Font,
// Template and Text answer as Binary, and Binary answers as Text but not as Image. Image and Sound
// do not answer as Text, Font does not answer as Image, and Text does not answer as Font.
INSTANTIATE_TEST_SUITE_P(Pairs, AnsweringType,
                         ::testing::Values(AnswerCase{AssetType::Text, AssetType::Text, true},
                                           AnswerCase{AssetType::Music, AssetType::Sound, true},
                                           AnswerCase{AssetType::Sound, AssetType::Music, true},
                                           AnswerCase{AssetType::Image, AssetType::Binary, true},
                                           AnswerCase{AssetType::Font, AssetType::Binary, true},
                                           AnswerCase{AssetType::Template, AssetType::Binary, true},
                                           AnswerCase{AssetType::Binary, AssetType::Text, true},
                                           AnswerCase{AssetType::Image, AssetType::Text, false},
                                           AnswerCase{AssetType::Text, AssetType::Binary, true},
                                           AnswerCase{AssetType::Binary, AssetType::Image, false},
                                           AnswerCase{AssetType::Sound, AssetType::Text, false},
                                           AnswerCase{AssetType::Font, AssetType::Image, false},
                                           AnswerCase{AssetType::Text, AssetType::Font, false}));

// Type names match case-sensitively, so "text" is unknown. An entry with an unknown type, or with
// none, answers no request, not even Binary, just like an id that is absent.
TEST(AssetTypes, NamesAreCaseSensitiveAndAnUnknownTypeAnswersNothing) {
    EXPECT_EQ(lime::utils::assetTypeFromName("SOUND"), AssetType::Sound);
    EXPECT_FALSE(lime::utils::assetTypeFromName("sound"));
    const auto library = libraryOf({entry({{"id", "a"}, {"type", "text"}}), entry({{"id", "b"}})});
    EXPECT_FALSE(library->exists("a", AssetType::Binary));
    EXPECT_FALSE(library->exists("b", AssetType::Binary));
    EXPECT_FALSE(library->exists("missing", AssetType::Binary));
}

// root is the base passed to AssetManifest::parse, and expectedFile is where the entry
// "assets/a.txt" ends up.
struct PathCase {
    runtime::NullableString root;         // R
    runtime::NullableString manifestRoot; // "rootPath" of the manifest; nullopt: key absent
    std::string expectedFile;             // the file path of the entry "assets/a.txt"
};

class PathRule : public ::testing::TestWithParam<PathCase> {};

// The rootPath key is written into the JSON only when manifestRoot is set, so the nullopt cases
// test its absence.
TEST_P(PathRule, JoinsRootManifestRootAndEntryPath) {
    const PathCase& c = GetParam();
    std::string json = testsupport::TempAssets::manifestJson(
        {entry({{"id", "a"}, {"path", "assets/a.txt"}})},
        c.manifestRoot ? "\"rootPath\":\"" + *c.manifestRoot + "\"" : "");
    const auto manifest = AssetManifest::parse(json, c.root);
    ASSERT_TRUE(manifest);
    const auto library = AssetLibrary::fromManifest(*manifest);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->entry("a")->path, c.expectedFile);
}

// Traced joins: a non-empty root always gets a "/" before what follows, even when it already ends
// in one ("/game/" with "data" gives "/game//data/assets/a.txt"). A non-empty manifest root adds
// "data/". An empty or absent root or manifest root adds nothing, and backslashes pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P(Roots, PathRule,
                         ::testing::Values(PathCase{"D:\\play/", std::nullopt, "D:\\play//assets/a.txt"},
                                           PathCase{"/game/", "", "/game//assets/a.txt"},
                                           PathCase{"/game/", "data", "/game//data/assets/a.txt"},
                                           PathCase{"/game", "data", "/game/data/assets/a.txt"},
                                           PathCase{"", "data", "data/assets/a.txt"},
                                           PathCase{std::nullopt, "data", "data/assets/a.txt"},
                                           PathCase{std::nullopt, std::nullopt, "assets/a.txt"},
                                           PathCase{"", "", "assets/a.txt"}));

} // namespace
