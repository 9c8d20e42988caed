/*
 * Implements System's process services: a lazily made entry-point table, an exit the current
 * application may cancel, the argument vector and its application to window attributes, and path
 * helpers. Arguments come from setArgumentVector on most platforms and from the process command
 * line on Windows. collectOptions reduces them to name=value pairs. parseArguments then sends each
 * pair either to a window parameter or, through WindowOption, to a window or context attribute.
 */
#include "lime/system/System.hpp"

#include "lime/app/Application.hpp"
#include "lime/system/NativeApi.hpp"
#include "lime/system/WindowOption.hpp"
#include "runtime/CommandLine.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include "lime/system/WideText.hpp"

#include <windows.h>
#else
#include <unistd.h>
#endif

namespace lime::system {

namespace {
bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string>& argumentVector() {
    static std::vector<std::string> arguments;
    return arguments;
}

bool isQuote(char c) { return c == '"' || c == '\''; }

// Either quote kind at each end, the two need not match.
std::string_view stripQuotes(std::string_view value) {
    // A lone quote character (size 1) is left as it is; "\"abc'" becomes abc.
    if (value.size() >= 2 && isQuote(value.front()) && isQuote(value.back()))
        return value.substr(1, value.size() - 2);
    return value;
}

// name=value arguments by name, the later of two equal names winning; iterated in name order.
runtime::StringKeyMap<std::string> collectOptions(const std::vector<std::string>& arguments) {
    runtime::StringKeyMap<std::string> options;
    for (const std::string& argument : arguments) {
        const size_t equals = argument.find('=');
        // Skips arguments without '=' and ones starting with '=', which would give an empty name;
        // "a=b=c" gives name a and value "b=c", because only the first '=' splits.
        if (equals == std::string::npos || equals == 0) continue;
        options.set(std::string_view(argument).substr(0, equals),
                    std::string(stripQuotes(std::string_view(argument).substr(equals + 1))));
    }
    return options;
}

// The object in the field, made empty first when the field is missing or null.
runtime::ObjectPtr objectField(runtime::Object& owner, const char* name) {
    if (owner.getFieldByName(name).isNull()) owner.setFieldByName(name, runtime::AnonObject::make());
    return owner.getFieldByName(name).asObject();
}

constexpr std::string_view kWindowPrefix = "--window-";
} // namespace

void System::registerEntryPoint(const std::string& name, const runtime::FunctionPtr& fn) {
    applicationEntryPoint().set(name, fn);
}

runtime::StringKeyMap<runtime::FunctionPtr>& System::applicationEntryPoint() {
    static runtime::StringKeyMap<runtime::FunctionPtr> table;
    return table;
}

void System::exit(int code) {
    if (app::Application* current = app::Application::current()) {
        current->onExit.dispatch(code);
        // A cancelling listener keeps the process alive, and exit returns to its caller.
        if (current->onExit.isCanceled()) return;
    }
    std::fflush(nullptr);
    // At once: the native loop may still be on the stack, so no static destructors may run.
    std::_Exit(code);
}

std::vector<std::string> System::programArguments() {
#ifdef _WIN32
    return runtime::splitCommandLine(narrow(GetCommandLineW()));
#else
    return argumentVector();
#endif
}

void System::setArgumentVector(int argc, const char* const* argv) {
    // Drops argv[0], the program's own path; with argc 0 both bounds are argv, so the vector ends
    // up empty.
    argumentVector().assign(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

void System::parseArguments(const runtime::ObjectPtr& windowAttributes) {
    parseArguments(windowAttributes, programArguments());
}

void System::parseArguments(const runtime::ObjectPtr& windowAttributes,
                            const std::vector<std::string>& arguments) {
    const runtime::StringKeyMap<std::string> options = collectOptions(arguments);
    // Returning here, before objectField runs, means no empty parameters or context objects are
    // added when there is nothing to apply.
    if (!windowAttributes || options.size() == 0) return;
    const runtime::ObjectPtr parameters = objectField(*windowAttributes, "parameters");
    const runtime::ObjectPtr context = objectField(*windowAttributes, "context");
    for (const auto& [name, value] : options) {
        if (!std::string_view(name).starts_with(kWindowPrefix)) {
            // A parameter already present is kept, so the attributes' own value beats the command
            // line.
            if (parameters && !parameters->hasFieldByName(name)) parameters->setFieldByName(name, value);
            continue;
        }
        const WindowOption* option = WindowOption::find(std::string_view(name).substr(kWindowPrefix.size()));
        if (!option) continue;
        // "--window-width=800" sets windowAttributes.width to 800, while "--window-renderer=cairo"
        // sets context.type to "cairo".
        runtime::Object* target = option->inContext ? context.get() : windowAttributes.get();
        if (target) target->setFieldByName(option->attribute, option->convert(value));
    }
    // The software renderer's name wins over the hardware flag, whatever came last.
    if (context && context->getFieldByName("type") == runtime::Dynamic("cairo"))
        context->setFieldByName("hardware", false);
}

double System::getTimer() { return native().lime_time_ms(); }

std::string System::executablePath() {
#ifdef _WIN32
    // Grown until the name fits: a long path may pass MAX_PATH.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return "";
        // A length equal to the buffer size means the name was cut off, so the buffer doubles and
        // the call repeats; 0 is a failure.
        if (length < buffer.size()) return narrow(std::wstring_view(buffer).substr(0, length));
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
#endif
}

std::string System::directoryOf(const std::string& path) {
    // Scans backward for the last separator of either kind, so "a/b\\c" gives "a/b" and "file"
    // gives "".
    for (size_t i = path.size(); i-- > 0;)
        if (isSeparator(path[i])) return path.substr(0, i == 0 ? 1 : i); // "/x" lies in "/"
    return "";
}

std::string System::toAbsolutePath(const std::string& path) {
    const bool rooted = !path.empty() && isSeparator(path[0]);
    // The drive form needs a separator after the colon; "C:x" counts as relative and is joined to
    // the working folder.
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                       path[1] == ':' && isSeparator(path[2]);
    if (rooted || drive) return path;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return path;
#ifdef _WIN32
    // The wide name: path::string() would give the ANSI code page's.
    const std::string cwd = narrow(current.native());
    const char separator = '\\';
#else
    const std::string cwd = current.string();
    const char separator = '/';
#endif
    // An empty path stands for the working folder itself, without a trailing separator.
    if (path.empty()) return cwd;
    return cwd + separator + path;
}

} // namespace lime::system
