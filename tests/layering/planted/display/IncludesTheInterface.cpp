#include "native/api.h"
