#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Test pictures for the CPU rasters: noise that is the same on every run, and how many pixels
// two pictures differ in.
namespace zalvek::testing {

inline std::uint32_t noise(std::uint32_t seed) {
    seed ^= seed >> 13;
    seed *= 0x5bd1e995u;
    seed ^= seed >> 15;
    return seed;
}

inline std::size_t differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::size_t count = a.size() == b.size() ? 0 : a.size() + b.size();
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        count += a[i] != b[i];
    }
    return count;
}

}  // namespace zalvek::testing
