// randomBelow: a uniform integer in [0, n), 0 when n <= 0. The generator is seeded differently
// at every start; tests may seed it to replay a run. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace runtime {

int32_t randomBelow(int32_t n);
void seedRandom(uint64_t seed);

// A test seam: while a source is set, randomBelow(n) takes its draws from it (reduced into
// [0, n)) instead of the generator; an empty function puts the generator back.
using RandomSource = std::function<int32_t(int32_t n)>;
void setRandomSource(RandomSource source);

} // namespace runtime
