// Registers every class of the media layer in the class registry, by full name, and runs the
// layer's static start-up (the log level from the program's arguments).
#pragma once

namespace lime {
void registerClasses();
}
