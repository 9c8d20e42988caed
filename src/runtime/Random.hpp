// randomBelow: a uniform integer in [0, n), 0 when n <= 0. The generator is seeded differently
// at every start; tests may seed it to replay a run. Main thread only.
#pragma once

#include <cstdint>

namespace runtime {

int32_t randomBelow(int32_t n);
void seedRandom(uint64_t seed);

} // namespace runtime
