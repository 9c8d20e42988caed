// File helpers for the native module's tests: reading fixtures and making damaged copies.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace nativetest {

using Bytes = std::vector<unsigned char>;

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    Bytes out(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return out;
}

inline std::string fixture(const std::string& name) {
    return std::string(QUILLFEN_SOURCE_DIR) + "/tests/fixtures/" + name;
}

inline Bytes truncated(const Bytes& data, size_t keep) {
    return Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(keep, data.size())));
}

// Deterministic noise, so a failure reproduces.
inline Bytes noise(size_t size, unsigned seed) {
    Bytes out(size);
    for (auto& b : out) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 16);
    }
    return out;
}

// The same data with a stretch in the middle overwritten by noise.
inline Bytes scrambled(Bytes data, unsigned seed) {
    const Bytes junk = noise(data.size() / 2, seed);
    std::copy(junk.begin(), junk.end(), data.begin() + static_cast<std::ptrdiff_t>(data.size() / 4));
    return data;
}

} // namespace nativetest
