/*
 * Keeps one lazily seeded 64-bit Mersenne Twister and one replaceable draw function, both as
 * function-local statics. randomBelow uses the function while one is set and the generator
 * otherwise.
 */
#include "runtime/Random.hpp"

#include <chrono>
#include <random>

namespace runtime {

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 gen([] {
        std::random_device device;
        uint64_t seed = (uint64_t(device()) << 32) ^ device();
        return seed ^ uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }());
    return gen;
}

RandomSource& source() {
    static RandomSource installed;
    return installed;
}
} // namespace

int32_t randomBelow(int32_t n) {
    if (n <= 0) return 0;
    if (source()) {
        // A draw may be any int32_t. With n = 6, a draw of -7 gives -7 % 6 = -1, which is moved up
        // to 5.
        const int32_t drawn = source()(n) % n;
        return drawn < 0 ? drawn + n : drawn;
    }
    std::uniform_int_distribution<int32_t> dist(0, n - 1);
    return dist(generator());
}

// Reseeds the generator only; a set source is unaffected.
void seedRandom(uint64_t seed) { generator().seed(seed); }

void setRandomSource(RandomSource replacement) { source() = std::move(replacement); }

} // namespace runtime
