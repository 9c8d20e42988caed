#include "lime/system/NativeApi.hpp"
