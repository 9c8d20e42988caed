// openfl.Lib is header-only: the root clip belongs to the current stage (openfl/Lib.hpp).
#include "openfl/Lib.hpp"
