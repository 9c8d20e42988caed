// Registers every class of the display layer in the class registry, by full name.
#pragma once

namespace openfl {
void registerClasses();
}
