#include "LircReader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "zent/linux/common/FileDescriptor.h"
#include "zent/linux/common/MonotonicClock.h"
#include "zent/linux/common/SystemError.h"

namespace zent::linux_driver {

namespace {

constexpr std::size_t kWordBytes = sizeof(std::uint32_t);
constexpr std::size_t kReadBytes = 4096;
// How often a waiting capture looks whether the device is still there.
constexpr std::int64_t kHealthCheckMicros = 20'000;
// Longer than any mark of the three families (NEC's 9 ms lead-in), with room for the
// device's own delay in reporting it. A monitor capture on this back end therefore ends this
// long after the last pulse rather than the drivers' 8 ms (its samples are the same).
constexpr std::int64_t kLongestMarkMicros = 12'000;

// The whole words at the front of the bytes, taken out of them.
std::vector<std::uint32_t> TakeWords(std::string& bytes) {
    std::vector<std::uint32_t> words(bytes.size() / kWordBytes);
    if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * kWordBytes);
    bytes.erase(0, words.size() * kWordBytes);
    return words;
}

int MillisUntil(std::int64_t untilMicros) {
    const std::int64_t left = untilMicros - MonotonicMicros();
    if (left <= 0) return 0;
    return static_cast<int>(std::min<std::int64_t>((left + 999) / 1000, kHealthCheckMicros / 1000));
}

}  // namespace

namespace {
bool HasWaitingWords(int fd) {
    const int events = PollFor(fd, POLLIN, 0);
    return events > 0 && (events & POLLIN) != 0;
}
}  // namespace

std::vector<std::uint32_t> ReadWaitingWords(int fd) {
    std::string bytes;
    char chunk[kReadBytes];
    while (HasWaitingWords(fd)) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) break;  // a failure shows at the next capture's read
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return TakeWords(bytes);
}

LircReader::LircReader(int fd, std::string path, std::int64_t quietMicros, std::int64_t graceMicros,
                       std::optional<Mode2Timeline> justRead)
    : m_fd(fd), m_path(std::move(path)), m_quietMicros(quietMicros), m_graceMicros(graceMicros) {
    if (justRead) {
        m_timeline = std::move(*justRead);
        m_lastArrival = m_timeline.KnownUntil();
    } else {
        ReadWaitingWords(m_fd);
    }
    // Words just read that hold no duration (the idle space before a signal) still came now:
    // the silence that tells the line is quiet is counted from here.
    if (!m_lastArrival) m_lastArrival = MonotonicMicros();
}

bool LircReader::ReadUntil(std::int64_t untilMicros) {
    if (!m_failure.empty()) return false;
    const int events = PollFor(m_fd, POLLIN, MillisUntil(untilMicros));
    if (events == 0) return true;
    char bytes[kReadBytes];
    const ssize_t got = events < 0 ? -1 : ::read(m_fd, bytes, sizeof bytes);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (got <= 0) {
        m_failure = "the infrared device " + m_path + " went away" +
                    (got < 0 ? ": " + ErrnoText(errno) : std::string());
        return false;
    }
    const std::int64_t arrival = MonotonicMicros();
    m_pending.append(bytes, static_cast<std::size_t>(got));
    m_timeline.Add(TakeWords(m_pending), arrival);
    m_lastArrival = arrival;
    return true;
}

std::optional<std::int64_t> LircReader::WaitForCarrier(std::int64_t from, std::int64_t deadline) {
    while (ReadUntil(deadline)) {
        if (const std::optional<std::int64_t> pulse = m_timeline.FirstPulseFrom(from)) {
            return *pulse < deadline ? pulse : std::nullopt;
        }
        if (MonotonicMicros() >= deadline) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::int64_t> LircReader::WaitForEnd(std::int64_t from, std::int64_t deadline) {
    // A pulse under way at the deadline is reported when it ends, so the words may come late.
    const std::int64_t latest = deadline + m_graceMicros;
    for (;;) {
        const std::optional<std::int64_t> known = m_timeline.KnownUntil();
        if (known && *known >= deadline) return deadline;
        const std::int64_t now = MonotonicMicros();
        if (now >= latest) return deadline;
        const std::int64_t quietEnd = std::max(m_lastArrival.value_or(from), from) + m_quietMicros;
        if (now >= quietEnd) return std::min(deadline, quietEnd);
        if (!ReadUntil(std::min(latest, quietEnd))) return std::nullopt;
    }
}

std::int64_t LircReader::KnownUntil() {
    // Words that came while this thread was not running count as come: read them first.
    const std::int64_t now = MonotonicMicros();
    if (!ReadUntil(now)) return m_timeline.KnownUntil().value_or(now);
    // The device reports a pulse once it has ended: with no word for longer than any mark
    // lasts, no pulse is under way and the line has been quiet since the last word.
    if (now - *m_lastArrival >= kLongestMarkMicros) return now;
    return m_timeline.KnownUntil().value_or(*m_lastArrival);
}

EdgeTrace LircReader::Between(std::int64_t from, std::int64_t until) {
    return m_timeline.Between(from, until);
}

}  // namespace zent::linux_driver
