#include "openfl/display/Stage.hpp"
