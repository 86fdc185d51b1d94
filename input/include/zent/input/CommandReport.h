// What the receive monitor tells the host beyond the mapped events: every code it decodes,
// stored or not, with a repeat counter for a key that is held down, and whether the host
// heard its own transmission in it (an echo).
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

    // One decoded code (the data bits) of a coding family, captured over heard; found is the
    // stored command it is, or nullptr for a code that is not stored. True when the sink says
    // it is the host's own transmission: then nothing is to be raised. Echoes count their
    // repeats apart, so a press after one starts at 0. The sink's failures stay here: the
    // monitor goes on as it would without a sink.
    bool Decoded(const std::string& bits, std::int16_t family, const ReceivedCommand* found,
                 const host::CaptureSpan& heard = {});

private:
    // The codes decoded within the hold gap: a stray decode of another code between two of a
    // held key does not end its run.
    class RepeatRuns {
    public:
        std::uint32_t RepeatOf(const std::string& code, std::chrono::steady_clock::time_point now);

    private:
        struct RecentCode {
            std::string Code;
            std::chrono::steady_clock::time_point Last{};
            std::uint32_t Repeat = 0;
        };
        std::vector<RecentCode> m_recent;
    };

    bool IsEcho(const host::CaptureSpan& heard);

    host::IReceivedCommandSink* m_sink;
    Now m_now;
    RepeatRuns m_presses;
    RepeatRuns m_echoes;
};

}  // namespace zent::input
