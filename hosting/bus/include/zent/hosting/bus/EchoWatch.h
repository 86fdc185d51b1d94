// Tells this host's own sends apart when they are heard back: the simulated interface plays
// what was sent into the air once the transmitter returns, and a receiver next to the
// transmitter hears it too. A decoded command that matches a recent send, no later than the
// send's own time again plus one monitor capture after it ended, is its echo.
#pragma once

#include <chrono>
#include <deque>
#include <string>

#include "zent/host/CommandStream.h"

namespace zent::hosting {

// One monitor capture (4080 samples, 224 ms at the default sample period), its decoding and
// the turns of a busy UI thread around it: a decoded command is stamped when it is reported.
inline constexpr std::chrono::milliseconds kEchoCaptureTime{500};

class EchoWatch {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // A send of the stored command (its code "G..." as stored), from started to ended.
    void Sent(const std::string& protocol, const std::string& command, const std::string& code,
              TimePoint started, TimePoint ended);
    // Whether command, decoded at its Time, is the echo of a send.
    bool IsEcho(const host::ReceivedCommand& command);

private:
    struct Send {
        std::string Protocol;
        std::string Command;
        std::string Code;
        TimePoint Started;
        TimePoint Until;  // the last moment its echo may be decoded
    };
    void Forget(TimePoint now);

    std::deque<Send> m_sends;
};

}  // namespace zent::hosting
