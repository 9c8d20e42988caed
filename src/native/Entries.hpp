// The module's side of every entry point: native::entry::NAME takes the exported function's
// parameters and does its work; the exported function itself, generated from the list in api.h
// (Exports.cpp), only guards it. Each source file defines the entries of its area.
#pragma once

#include "native/api.h"

namespace native::entry {

#define LIME_NATIVE_ENTRY(ret, name, params, ...) ret name params;
LIME_NATIVE_API(LIME_NATIVE_ENTRY)
#undef LIME_NATIVE_ENTRY

} // namespace native::entry
