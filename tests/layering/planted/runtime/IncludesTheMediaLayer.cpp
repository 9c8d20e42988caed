#include "lime/system/System.hpp"
