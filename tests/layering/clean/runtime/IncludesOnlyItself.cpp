// Below the media layer (lime/) and the display layer (openfl/).
#include "runtime/Object.hpp"
#include <string>
