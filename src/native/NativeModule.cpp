// Placeholder until the module's parts land.
#include "native/api.h"
