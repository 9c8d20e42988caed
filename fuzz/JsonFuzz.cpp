// Fuzzes the manifest's JSON reader: any text ends in a value or a runtime::Error.
// fuzz-link: quillfen_runtime
#include "runtime/Error.hpp"
#include "runtime/JsonReader.hpp"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        runtime::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const runtime::Error&) {
    }
    return 0;
}
