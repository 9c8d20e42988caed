// The exported functions, every one generated from the list in api.h with the guard inside, so
// that none can let an exception or allocation failure cross the C boundary.
#include "native/Entries.hpp"
#include "native/Guard.hpp"

#define LIME_NATIVE_EXPORT(ret, name, params, args, failure)                                                 \
    LIME_EXPORT ret name params {                                                                            \
        return native::guarded<ret>(                                                                         \
            #name, [&]() -> ret { return native::entry::name args; }, []() -> ret { return failure; });      \
    }

extern "C" {
LIME_NATIVE_API(LIME_NATIVE_EXPORT)
}
