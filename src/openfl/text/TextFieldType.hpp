// openfl.text.TextFieldType: a dynamic field shows text set by the program; an input field would
// also take the keyboard (this system delivers no key input, so both behave alike).
#pragma once

namespace openfl::text {

enum class TextFieldType { DYNAMIC, INPUT };

} // namespace openfl::text
