// What the receive monitor tells the host beyond the mapped events: every code it decodes,
// stored or not, with a repeat counter for a key that is held down.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zent/host/CommandStream.h"
#include "zent/input/ReceivedCommand.h"

namespace zent::input {

// The longest gap between two decodes of one code that still counts as the same key held
// down (decodes of other codes in between do not matter). A held key is decoded once per monitor capture (4080 samples, 224 ms at the default
// sample period), and a raised event adds its 200 ms pause; a longer gap starts a new press.
inline constexpr std::chrono::milliseconds kHoldGap{650};

class CommandReport {
public:
    using Now = std::function<std::chrono::steady_clock::time_point()>;

    // sink may be nullptr: then nothing is reported and nothing else changes.
    explicit CommandReport(host::IReceivedCommandSink* sink,
                           Now now = [] { return std::chrono::steady_clock::now(); });

    // One decoded code (the data bits) of a coding family; found is the stored command it
    // is, or nullptr for a code that is not stored. The sink's failures stay here: the
    // monitor goes on as it would without a sink.
    void Decoded(const std::string& bits, std::int16_t family, const ReceivedCommand* found);

private:
    std::uint32_t RepeatOf(const std::string& code, std::chrono::steady_clock::time_point now);

    // A code decoded within the hold gap: a stray decode of another code between two of a
    // held key does not end its run.
    struct RecentCode {
        std::string Code;
        std::chrono::steady_clock::time_point Last{};
        std::uint32_t Repeat = 0;
    };

    host::IReceivedCommandSink* m_sink;
    Now m_now;
    std::vector<RecentCode> m_recent;
};

}  // namespace zent::input
