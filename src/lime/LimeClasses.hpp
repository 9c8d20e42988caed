// Registers every class of the media layer in the class registry, by full name.
#pragma once

namespace lime {
void registerClasses();
}
