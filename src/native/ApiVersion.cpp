// The module's interface version, kept in a file of its own so that the test stand-ins for the
// module can carry this build's version too.
#include "native/api.h"

const uint64_t lime_api_version = lime_api_version_of_this_build();
