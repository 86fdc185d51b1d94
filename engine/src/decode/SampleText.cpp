// Capture bytes to sample text, and the two ways a capture is trimmed before decoding.
#include <algorithm>
#include <cstddef>

#include "zent/engine/DecodeSteps.h"

namespace zent::engine {

std::string ExpandSamples(std::string_view buffer) {
    std::string samples(buffer.size() * 8, '0');
    char* out = samples.data();
    for (char byte : buffer) {
        const auto value = static_cast<unsigned char>(byte);
        for (int bit = 7; bit >= 0; --bit) *out++ = static_cast<char>('0' + ((value >> bit) & 1U));
    }
    return samples;
}

namespace {

constexpr std::size_t kMonitorSilenceBytes = 100;
constexpr std::size_t kRecordingSilenceBytes = 30;
constexpr std::size_t kShortestCaptureBytes = 50;

// Number of bytes up to and including the last non-zero one (0 when all are zero).
std::size_t SignalBytes(std::string_view buffer) {
    std::size_t n = buffer.size();
    while (n > 0 && buffer[n - 1] == '\0') --n;
    return n;
}

}  // namespace

std::optional<std::string> TrimMonitorCapture(std::string_view capture) {
    const std::size_t signal = SignalBytes(capture);
    if (signal == 0) return std::nullopt;
    const std::size_t kept = std::min(capture.size(), signal + kMonitorSilenceBytes);
    if (kept < kShortestCaptureBytes) return std::nullopt;
    return std::string(capture.substr(0, kept));
}

std::optional<std::string> TrimRecording(std::string_view recording) {
    const std::size_t signal = SignalBytes(recording);
    if (signal == 0) return std::nullopt;
    const std::size_t cut = signal + kRecordingSilenceBytes;
    if (recording.size() <= cut) return std::string(recording);
    if (cut < kShortestCaptureBytes) return std::nullopt;
    return std::string(recording.substr(0, cut));
}

}  // namespace zent::engine
