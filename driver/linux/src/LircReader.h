// The edges of one capture on a LIRC device: the mode2 words read from it, timed as they
// arrive. Words waiting from before the capture are dropped first: a capture looks at the
// line from its own start on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Capture.h"
#include "zent/linux/Mode2.h"

namespace zent::linux_driver {

class LircReader : public EdgeSource {
public:
    LircReader(int fd, std::string path, std::int64_t quietMicros, std::int64_t graceMicros);

    // Why the device could not be read (it went away); empty while it can.
    const std::string& Failure() const { return m_failure; }

    std::optional<std::int64_t> WaitForCarrier(std::int64_t from, std::int64_t deadline) override;
    std::optional<std::int64_t> WaitForEnd(std::int64_t from, std::int64_t deadline) override;
    EdgeTrace Between(std::int64_t from, std::int64_t until) override;

private:
    void DropWaiting();
    // Reads what has come in, waiting up to the instant for the first word; false once the
    // device fails.
    bool ReadUntil(std::int64_t untilMicros);

    int m_fd;
    std::string m_path;
    std::int64_t m_quietMicros;
    std::int64_t m_graceMicros;
    Mode2Timeline m_timeline;
    std::optional<std::int64_t> m_lastArrival;
    std::string m_pending;  // bytes of a word split between reads
    std::string m_failure;
};

// Waiting words are signal the receiver has reported: the line is active.
bool LircHasWaitingWords(int fd);

}  // namespace zent::linux_driver
