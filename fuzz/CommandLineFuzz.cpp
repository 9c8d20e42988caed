// Fuzzes the command line: arbitrary bytes as a Windows command line, split into arguments,
// read for the verbose switch and applied to the built-in window attributes. Nothing may throw,
// the split never yields more bytes than the line holds, and every attribute an option sets
// keeps the type its conversion gives.
// fuzz-link: quillfen_app
#include "app/ApplicationMain.hpp"
#include "lime/system/System.hpp"
#include "lime/utils/Log.hpp"
#include "runtime/CommandLine.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Returns only when the condition holds; otherwise it prints the text and aborts, and libFuzzer
// keeps that input as a crash.
void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "violated: %s\n", what);
    std::abort();
}

// Each flag must be a bool. The integer fields may also be null, because x and y are null in the
// built-in window attributes.
void requireKinds(const runtime::Object& object, std::initializer_list<const char*> flags,
                  std::initializer_list<const char*> integers) {
    for (const char* name : flags) require(object.getFieldByName(name).isBool(), name);
    for (const char* name : integers) {
        const runtime::Dynamic value = object.getFieldByName(name);
        require(value.isInt() || value.isNull(), name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The raw bytes are read in place, so they may hold nul bytes and text that is not valid.
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> arguments = runtime::splitCommandLine(line);
    size_t bytes = 0;
    for (const std::string& argument : arguments) bytes += argument.size();
    // The split may drop separators and quoting but must not make up bytes: a 10-byte line can
    // give at most 10 bytes of arguments in total.
    require(bytes <= size, "the arguments hold no more bytes than the line");
    const int level = lime::utils::Log::levelFor(arguments);
    // The verbose switch picks one of exactly two levels, so any other value is a violation.
    require(level == 3 || level == 5, "log level");

    runtime::ObjectPtr window = ApplicationMain::windowAttributes();
    // The attributes are built the same way create builds them, so an option that names a context
    // field has a nested object to write to.
    window->setFieldByName("context", ApplicationMain::contextAttributes());
    lime::system::System::parseArguments(window, arguments);
    requireKinds(*window,
                 {"allowHighDPI", "alwaysOnTop", "borderless", "fullscreen", "hidden", "maximized",
                  "minimized", "resizable"},
                 {"width", "height", "x", "y"});
    // The frame rate and the title are checked against their defaults, 60 and "quillfen", because
    // no option may change them.
    require(window->getFieldByName("frameRate") == runtime::Dynamic(60), "frame rate untouched");
    require(window->getFieldByName("title") == runtime::Dynamic("quillfen"), "title untouched");
    const runtime::ObjectPtr context = window->getFieldByName("context").asObject();
    const runtime::ObjectPtr parameters = window->getFieldByName("parameters").asObject();
    require(context && parameters, "context and parameters stay objects");
    requireKinds(*context, {"depth", "hardware", "stencil", "vsync"},
                 {"antialiasing", "background", "colorDepth"});
    const runtime::Dynamic type = context->getFieldByName("type");
    require(type.isNull() || type.isString(), "type");
    // A context whose type is "cairo" must also have hardware false.
    if (type == runtime::Dynamic("cairo"))
        require(!context->getFieldByName("hardware").asBool(), "cairo is software");
    // Whatever the options put in parameters must stay text.
    for (const std::string& name : parameters->listFieldNames())
        require(parameters->getFieldByName(name).isString(), "parameters hold text");
    return 0;
}
