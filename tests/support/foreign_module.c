/* A module of another build that exports every entry point's name: each one, if called, writes
 * its name to standard error and aborts. Built with FOREIGN_VERSION it exports that value as its
 * interface version, without it none. */
#include "native/api.h"

#include <stdio.h>
#include <stdlib.h>

#define FOREIGN_ENTRY(ret, name, params, ...)                                                                \
    ret name params {                                                                                        \
        fputs(#name " called\n", stderr);                                                                    \
        abort();                                                                                             \
    }
LIME_NATIVE_API(FOREIGN_ENTRY)

#ifdef FOREIGN_VERSION
const uint64_t lime_api_version = FOREIGN_VERSION;
#endif
