// Building sample text for decoder tests: runs written as their lengths in samples.
#pragma once

#include <initializer_list>
#include <string>

#include "zent/engine/PulseText.h"

namespace zent::engine::testing {

// Alternating runs, the first a mark: Runs({10, 20, 30}) is ten "1", twenty "0", thirty "1".
inline std::string Runs(std::initializer_list<int> lengths) {
    std::string samples;
    bool mark = true;
    for (int n : lengths) {
        samples.append(static_cast<std::size_t>(n), mark ? '1' : '0');
        mark = !mark;
    }
    return samples;
}

// The same runs repeated count times.
inline std::string Repeated(const std::string& samples, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += samples;
    return out;
}

// The samples packed as the driver fills a capture, padded with zero bytes to size.
inline std::string Capture(const std::string& samples, std::size_t size) {
    std::string bytes = PackPulses(samples);
    if (bytes.size() < size) bytes.append(size - bytes.size(), '\0');
    return bytes;
}

}  // namespace zent::engine::testing
