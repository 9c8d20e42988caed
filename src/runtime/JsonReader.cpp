#include "runtime/JsonReader.hpp"

namespace runtime {

Dynamic JsonReader::read() { return Dynamic(); }

Dynamic parseJson(std::string_view text) { return JsonReader(text).read(); }

} // namespace runtime
