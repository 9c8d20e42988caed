// The program's arguments: the "--window-" options that override the window and context
// attributes, the window parameters, the value conversions, and the verbose switch of the log.
#include "lime/system/System.hpp"
#include "lime/utils/Log.hpp"
#include "runtime/ValueDescription.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lime::system::System;
using runtime::Dynamic;
using runtime::ObjectPtr;
using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;

ObjectPtr objectWith(std::initializer_list<std::pair<const char*, Dynamic>> fields) {
    auto object = runtime::AnonObject::make();
    for (const auto& [name, value] : fields) object->setFieldByName(name, value);
    return object;
}

// The built-in attributes of the program's window.
ObjectPtr defaultAttributes() {
    // The window fields go in first and "context" is attached afterwards as a nested object of its
    // own, which is why fieldsOf expands it under a "context." prefix instead of printing it as
    // one value.
    ObjectPtr window = objectWith({
        {"allowHighDPI", false},
        {"alwaysOnTop", false},
        {"borderless", false},
        {"element", nullptr},
        {"frameRate", 60},
        {"fullscreen", false},
        {"height", 600},
        {"hidden", false},
        {"maximized", false},
        {"minimized", false},
        {"parameters", runtime::AnonObject::make()},
        {"resizable", true},
        {"title", "quillfen"},
        {"width", 800},
        {"x", nullptr},
        {"y", nullptr},
    });
    window->setFieldByName("context", objectWith({{"antialiasing", 0},
                                                  {"background", 0},
                                                  {"colorDepth", 32},
                                                  {"depth", true},
                                                  {"hardware", true},
                                                  {"stencil", true},
                                                  {"type", nullptr},
                                                  {"vsync", false}}));
    // Each call builds new objects, so one copy can stay pristine while parseArguments changes
    // another.
    return window;
}

// Every field as "name=value", those of the context and the parameters prefixed.
Lines fieldsOf(const ObjectPtr& window) {
    // describe turns a Dynamic into text: null as "null" and strings in double quotes, as the
    // expected lines in the cases show.
    testsupport::ValueDescription describe;
    Lines out;
    for (const std::string& name : window->listFieldNames()) {
        const Dynamic value = window->getFieldByName(name);
        // Only "context" and "parameters" are expanded, and only while they hold an object; if
        // either were null it would appear as one line such as "context=null".
        if ((name == "context" || name == "parameters") && value.isObject()) {
            for (const std::string& inner : value.asObject()->listFieldNames())
                out.push_back(name + "." + inner + "=" + describe(value.asObject()->getFieldByName(inner)));
        } else {
            out.push_back(name + "=" + describe(value));
        }
    }
    return out;
}

// The fields that differ from the built-in attributes after parsing the arguments.
Lines changesFrom(const Args& arguments) {
    // The baseline comes from a separate defaultAttributes() call, so nothing parseArguments does
    // to the window can reach it.
    const Lines before = fieldsOf(defaultAttributes());
    ObjectPtr window = defaultAttributes();
    System::parseArguments(window, arguments);
    Lines changed;
    // A line counts as changed when its exact "name=value" text is absent from the baseline. A
    // field set back to its built-in value, such as depth=true, shows no change, and a new field
    // such as context.version does show. Results keep fieldsOf order, so each expected list must
    // follow that order.
    for (const std::string& field : fieldsOf(window))
        if (std::find(before.begin(), before.end(), field) == before.end()) changed.push_back(field);
    return changed;
}

// Each case gives the arguments and the lines expected to differ afterwards. For example,
// "--window-height=0x1E0" is read as hex and gives 480, while "--window-y=-0x1" starts with a
// sign, so it is read as decimal: the digits stop at the "x" and the result is 0.
TEST(ParseArguments, OptionSetsAndTheAttributesTheyLeave) {
    const struct Case {
        Args arguments;
        Lines changed;
    } cases[] = {
        {{}, {}},
        {{"-v", "plain", "--window-width"}, {}}, // no "=": skipped
        {{"=5", "--window-width640"}, {}},
        {{"--window-width=640", "--window-height=0x1E0"}, {"height=480", "width=640"}},
        {{"--window-width=640", "--window-width=1024"}, {"width=1024"}}, // the later one wins
        {{"--window-width=abc"}, {"width=null"}},
        {{"--window-width="}, {"width=null"}},
        {{"--window-width=0x"}, {"width=0"}},
        {{"--window-resizable="}, {"resizable=false"}},
        {{"--window-resizable=false", "--window-fullscreen=true"}, {"fullscreen=true", "resizable=false"}},
        {{"--window-fullscreen=True", "--window-hidden=1"}, {}}, // false, as before
        {{"--window-borderless=true", "--window-always-on-top=true", "--window-allow-high-dpi=true",
          "--window-maximized=true", "--window-minimized=true", "--window-hidden=true"},
         {"allowHighDPI=true", "alwaysOnTop=true", "borderless=true", "hidden=true", "maximized=true",
          "minimized=true"}},
        {{"--window-x=10", "--window-y=-0x1"}, {"x=10", "y=0"}}, // a sign first: decimal
        {{"--window-antialiasing=4", "--window-colorDepth=16", "--window-vsync=true"},
         {"context.antialiasing=4", "context.colorDepth=16", "context.vsync=true"}},
        {{"--window-colordepth=16"}, {}}, // names are case-sensitive
        {{"--window-depth=false", "--window-stencil-buffer=false"},
         {"context.depth=false", "context.stencil=false"}},
        // two names of one attribute: the name later in the map's (sorted) order is applied last
        {{"--window-depth-buffer=true", "--window-depth=false"}, {}},
        {{"--window-background=0xFF8000"}, {"context.background=16744448"}},
        {{"--window-background=null"}, {"context.background=null"}},
        {{"--window-background=#00FF00"}, {"context.background=null"}},
        {{"--window-hardware=false"}, {"context.hardware=false"}},
        {{"--window-renderer=cairo", "--window-hardware=true"},
         {"context.hardware=false", "context.type=\"cairo\""}},
        {{"--window-render-type=cairo"}, {"context.hardware=false", "context.type=\"cairo\""}},
        {{"--window-renderer=Cairo"}, {"context.type=\"Cairo\""}},
        {{"--window-renderer=opengl"}, {"context.type=\"opengl\""}},
        {{"--window-render-version=3.2"}, {"context.version=\"3.2\""}},
        {{"--window-width='640'"}, {"width=640"}},
        {{"--window-width='640\""}, {"width=640"}},        // the kinds need not match
        {{"--window-renderer='"}, {"context.type=\"'\""}}, // one quote stays
        {{"--window-renderer=''"}, {"context.type=\"\""}},
        {{"--window-renderer=\"a'b\""}, {"context.type=\"a'b\""}},
        {{"--window-renderer=a=b"}, {"context.type=\"a=b\""}}, // the first "=" splits
        // no effect: title, frame rate, unknown options
        {{"--window-title=x", "--window-frameRate=30", "--window-nothing=1", "--window-=1"}, {}},
        // window parameters: names without the prefix, as text
        {{"name=value", "n=5", "--WINDOW-width=640"},
         {"parameters.--WINDOW-width=\"640\"", "parameters.n=\"5\"", "parameters.name=\"value\""}},
        {{"a=1", "a=2"}, {"parameters.a=\"2\""}},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The arguments are joined with spaces so that a failing expectation names its case.
        for (const std::string& a : c.arguments) shown += a + " ";
        EXPECT_EQ(changesFrom(c.arguments), c.changed) << shown;
    }
}

// For each value text the table gives the three expected results. The flag is true only for "true"
// once the quotes are stripped. Decimal overflow clamps, so 3000000000 gives 2147483647, but hex
// keeps only the low 32 bits, so 0xFFFFFFFF and 0x1FFFFFFFF both give -1. Text that does not start
// with a number gives null.
TEST(ParseArguments, ConversionsOfValueTexts) {
    const struct Case {
        const char* value;
        const char* flag;       // hardware
        const char* integer;    // width
        const char* background; // background
    } cases[] = {
        {"true", "true", "null", "null"},
        {"TRUE", "false", "null", "null"},
        {"1", "false", "1", "1"},
        {"", "false", "null", "null"},
        {"null", "false", "null", "null"},
        {"0", "false", "0", "0"},
        {"-5", "false", "-5", "-5"},
        {" +12px", "false", "12", "12"},
        {"0x10", "false", "16", "16"},
        {"0XfF", "false", "255", "255"},
        {"0xFFFFFFFF", "false", "-1", "-1"},
        {"0x1FFFFFFFF", "false", "-1", "-1"},
        {"0x", "false", "0", "0"},
        {"0x-1", "false", "-1", "-1"},
        {"3000000000", "false", "2147483647", "2147483647"},
        {"-3000000000", "false", "-2147483648", "-2147483648"},
        {"#FF0000", "false", "null", "null"},
        {"'true'", "true", "null", "null"},
    };
    testsupport::ValueDescription describe;
    for (const Case& c : cases) {
        // A fresh window for each case keeps one case's values from carrying into the next.
        ObjectPtr window = defaultAttributes();
        // The same text goes to all three options, so one parse checks the flag, integer and
        // colour conversions side by side.
        System::parseArguments(window, {std::string("--window-hardware=") + c.value,
                                        std::string("--window-width=") + c.value,
                                        std::string("--window-background=") + c.value});
        const ObjectPtr context = window->getFieldByName("context").asObject();
        EXPECT_EQ(describe(context->getFieldByName("hardware")), c.flag) << c.value;
        EXPECT_EQ(describe(window->getFieldByName("width")), c.integer) << c.value;
        EXPECT_EQ(describe(context->getFieldByName("background")), c.background) << c.value;
    }
}

// A null "parameters" is replaced by an object that takes "a", and a missing "context" is created
// for vsync. The expected text lists the existing field first, then the two the parse added.
TEST(ParseArguments, MissingOrNullParametersAndContextAreMadeEmpty) {
    ObjectPtr window = objectWith({{"parameters", nullptr}});
    System::parseArguments(window, {"a=1", "--window-vsync=true", "--window-width=5"});
    testsupport::ValueDescription describe;
    EXPECT_EQ(describe(window), "{parameters:{a:\"1\"},context:{vsync:true},width:5}");

    // With no name=value argument, nothing is added: neither an empty "context" nor an empty
    // "parameters" appears.
    ObjectPtr untouched = objectWith({});
    System::parseArguments(untouched, {"-v", "x"});
    EXPECT_EQ(describe(untouched), "{}") << "nothing changes without a name=value argument";
    // This passes only if parseArguments returns normally for a null window.
    System::parseArguments(nullptr, {"a=1"});
}

// A parameter already present is not overwritten by an argument. In the table, "a=1" then "a=2"
// ends as "2" only because the field did not exist before.
TEST(ParseArguments, AnExistingWindowParameterIsKept) {
    ObjectPtr window = defaultAttributes();
    window->getFieldByName("parameters").asObject()->setFieldByName("a", 7);
    System::parseArguments(window, {"a=1"});
    EXPECT_EQ(window->getFieldByName("parameters").asObject()->getFieldByName("a"), Dynamic(7));
}

TEST(ParseArguments, ProgramArgumentsAreTheVectorAfterThePath) {
    const char* argv[] = {"/games/quillfen", "-v", "--window-width=640", ""};
    // The argument vector is shared static state. programArguments drops argv[0] and keeps later
    // entries, even the empty one.
    System::setArgumentVector(4, argv);
    EXPECT_EQ(System::programArguments(), (Args{"-v", "--window-width=640", ""}));
    ObjectPtr window = defaultAttributes();
    // Called without an argument list, parseArguments reads programArguments, so the stored
    // "--window-width=640" applies.
    System::parseArguments(window);
    EXPECT_EQ(window->getFieldByName("width"), Dynamic(640));
    // Clearing the vector keeps the stored arguments from reaching later tests, and the check
    // proves that a null vector gives an empty list.
    System::setArgumentVector(0, nullptr);
    EXPECT_TRUE(System::programArguments().empty());
}

// levelFor returns 5 only when some argument is exactly "-v" or "-verbose", in any position.
// Changes of case, a leading space, a double dash, extra characters or an "=" all leave it at 3.
TEST(LogLevel, FiveOnlyForAnExactVerboseSwitch) {
    using lime::utils::Log;
    const struct Case {
        Args arguments;
        int level;
    } cases[] = {
        {{}, 3},
        {{"-v"}, 5},
        {{"--window-width=1", "x", "-verbose"}, 5},
        {{"-V"}, 3},
        {{"-VERBOSE"}, 3},
        {{"--v"}, 3},
        {{"--verbose"}, 3},
        {{"-v="}, 3},
        {{"-v=1"}, 3},
        {{"-vv"}, 3},
        {{" -v"}, 3},
        {{"v"}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Log::levelFor(c.arguments), c.level) << testing::PrintToString(c.arguments);
}

} // namespace
