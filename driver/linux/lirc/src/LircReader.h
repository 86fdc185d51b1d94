// The edges of one capture on a LIRC device: the mode2 words read from it, timed as they
// arrive. A capture either carries on from words just read (by the line check that found the
// line active), or drops the words waiting from before it: their age is unknown, and a
// capture looks at the line from its own start on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zent/linux/common/Capture.h"
#include "zent/linux/common/Mode2.h"

namespace zent::linux_driver {

class LircReader : public EdgeSource {
public:
    LircReader(int fd, std::string path, std::int64_t quietMicros, std::int64_t graceMicros,
               std::optional<Mode2Timeline> justRead = std::nullopt);

    // Why the device could not be read (it went away); empty while it can.
    const std::string& Failure() const { return m_failure; }

    std::optional<std::int64_t> WaitForCarrier(std::int64_t from, std::int64_t deadline) override;
    std::optional<std::int64_t> WaitForEnd(std::int64_t from, std::int64_t deadline) override;
    EdgeTrace Between(std::int64_t from, std::int64_t until) override;
    std::int64_t KnownUntil() override;
    bool WaitForNews(std::int64_t untilMicros) override { return ReadUntil(untilMicros); }

private:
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

// How long ago the device may last have been read for the words read now to count as news.
inline constexpr std::int64_t kFreshMicros = 50'000;

// The words waiting to be read; none when there are none or the device failed.
std::vector<std::uint32_t> ReadWaitingWords(int fd);

}  // namespace zent::linux_driver
