/*
 * Wraps the Win32 loader for the test support, and finds functions that a loaded module links in
 * but does not export by reading that module's file from disk. linkedFunction gets the loaded base
 * from GetModuleHandleW and reads the module's file once into bytes. It walks the file's COFF
 * symbol table through linkedFunctions and symbolName, mapping each external symbol to its offset
 * from the base. The map is cached per module handle in a function-local static, and the module
 * must already be loaded before linkedFunction is called.
 */
#include "support/WindowsModule.hpp"

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

namespace {

using Bytes = std::vector<char>;

template <class T> void readAt(const Bytes& file, size_t at, T& out) {
    // Checks the range before copying, so that a truncated file or an offset past the end throws
    // rather than reading past the buffer; the subtraction form cannot overflow the way at +
    // sizeof out could. For example, a 100-byte file and a 20-byte struct at offset 90 fail,
    // because 10 < 20.
    if (at > file.size() || file.size() - at < sizeof out)
        throw std::runtime_error("the module file has no symbol table");
    std::memcpy(&out, file.data() + at, sizeof out);
}

// Short names are in the entry; longer ones in the string table after the symbols.
std::string symbolName(const Bytes& file, const IMAGE_SYMBOL& symbol, size_t strings) {
    // Short is the first four bytes of the eight-byte name; nonzero means the name is stored
    // inline and may fill all eight bytes without a terminator, hence strnlen bounded by the
    // field's size.
    if (symbol.N.Name.Short != 0) {
        const char* name = reinterpret_cast<const char*>(symbol.N.ShortName);
        return std::string(name, strnlen(name, sizeof symbol.N.ShortName));
    }
    // Long is an offset into the string table that follows the last symbol; an offset past the
    // file gives an empty name, and strnlen stops at the file's end when the name is unterminated.
    const size_t at = strings + symbol.N.Name.Long;
    if (at >= file.size()) return {};
    return std::string(file.data() + at, strnlen(file.data() + at, file.size() - at));
}

// The external functions of the PE file: name to offset from the module's base.
std::map<std::string, size_t> linkedFunctions(const Bytes& file) {
    IMAGE_DOS_HEADER dos;
    readAt(file, 0, dos);
    IMAGE_FILE_HEADER header;
    // e_lfanew points at the four-byte PE signature, so the file header starts four bytes later.
    const size_t headerAt = static_cast<size_t>(dos.e_lfanew) + 4; // after "PE\0\0"
    readAt(file, headerAt, header);
    if (header.PointerToSymbolTable == 0) throw std::runtime_error("the module file has no symbol table");
    // The section headers follow the optional header, whose size the file header gives.
    const size_t sections = headerAt + sizeof header + header.SizeOfOptionalHeader;
    // Each symbol takes IMAGE_SIZEOF_SYMBOL (18) bytes, so 100 symbols at 0x4000 put the string
    // table at 0x4000 + 1800.
    const size_t strings = header.PointerToSymbolTable + size_t{header.NumberOfSymbols} * IMAGE_SIZEOF_SYMBOL;
    std::map<std::string, size_t> functions;
    for (size_t i = 0; i < header.NumberOfSymbols; ++i) {
        IMAGE_SYMBOL symbol;
        readAt(file, header.PointerToSymbolTable + i * IMAGE_SIZEOF_SYMBOL, symbol);
        // Auxiliary records follow their symbol and are counted in NumberOfSymbols, so they are
        // skipped here; the loop's own increment then lands on the next primary symbol.
        i += symbol.NumberOfAuxSymbols;
        // Only externals defined in a section are kept: 0 means undefined, and the negative
        // numbers have no section whose address could be added.
        if (symbol.StorageClass != IMAGE_SYM_CLASS_EXTERNAL || symbol.SectionNumber <= 0) continue;
        IMAGE_SECTION_HEADER section;
        // Section numbers are 1-based, hence the - 1.
        readAt(file, sections + static_cast<size_t>(symbol.SectionNumber - 1) * sizeof section, section);
        // The section's VirtualAddress plus the symbol's Value is the offset from the load base;
        // emplace keeps the first of any duplicate names.
        functions.emplace(symbolName(file, symbol, strings), size_t{section.VirtualAddress} + symbol.Value);
    }
    return functions;
}

} // namespace

void* loadWindowsModule(const std::filesystem::path& path) {
    HMODULE module = LoadLibraryW(path.wstring().c_str());
    if (!module)
        throw std::runtime_error("cannot open " + path.string() + ": error " +
                                 std::to_string(GetLastError()));
    return module;
}

void* exportedFunction(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

bool windowsModuleLoaded(const wchar_t* name) { return GetModuleHandleW(name) != nullptr; }

void* linkedFunction(const wchar_t* module, const char* name) {
    HMODULE loaded = GetModuleHandleW(module);
    if (!loaded) throw std::runtime_error("the native module is not loaded: load it first");
    // Read once per module: it stays loaded for the life of the process.
    static std::map<HMODULE, std::map<std::string, size_t>> tables;
    auto table = tables.find(loaded);
    if (table == tables.end()) {
        wchar_t path[MAX_PATH];
        // The path of the file that is actually mapped, so the table read from disk matches the
        // loaded image.
        const DWORD length = GetModuleFileNameW(loaded, path, MAX_PATH);
        std::ifstream in(std::filesystem::path(std::wstring(path, length)), std::ios::binary);
        const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        table = tables.emplace(loaded, linkedFunctions(file)).first;
    }
    const std::map<std::string, size_t>& functions = table->second;
    const auto found = functions.find(name);
    // The HMODULE is the module's base address, so adding the stored offset gives the function's
    // address.
    return found == functions.end() ? nullptr : reinterpret_cast<char*>(loaded) + found->second;
}

} // namespace testsupport
