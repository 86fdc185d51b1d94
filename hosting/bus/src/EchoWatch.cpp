/*
 * Decides whether a received command is merely the echo of one the host sent. Sent opens a time
 * window for each send, and IsEcho looks for an open window whose command matches; both first drop
 * the windows that have ended.
 */
#include "zent/hosting/bus/EchoWatch.h"

#include <algorithm>
#include <cctype>

namespace zent::hosting {
namespace {

// Most sends a window holds at once; a held key sends a few a second.
constexpr std::size_t kMostSendsWatched = 256;

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

void EchoWatch::Sent(const std::string& protocol, const std::string& command,
                     const std::string& code, TimePoint started, TimePoint ended) {
    Forget(started);
    // A send from 100 ms to 130 ms took 30 ms, so its window runs to 160 ms plus kEchoCaptureTime.
    // An end before the start counts as zero.
    const auto took = std::max(ended - started, TimePoint::duration::zero());
    m_sends.push_back({protocol, command, code, started, ended + took + kEchoCaptureTime});
    if (m_sends.size() > kMostSendsWatched) m_sends.pop_front();
}

bool EchoWatch::IsEcho(const host::ReceivedCommand& command) {
    Forget(command.Time);
    // A match does not use up the send, so one send can account for several repeats.
    return std::any_of(m_sends.begin(), m_sends.end(), [&command](const Send& send) {
        if (command.Time < send.Started || command.Time > send.Until) return false;
        if (command.Known)
            return SameText(command.Protocol, send.Protocol) && SameText(command.Command, send.Command);
        // Without the empty check, a send with no code would match an unknown command with no
        // code.
        return !send.Code.empty() && SameText(command.Code, send.Code);
    });
}

void EchoWatch::Forget(TimePoint now) {
    std::erase_if(m_sends, [now](const Send& send) { return send.Until < now; });
}

}  // namespace zent::hosting
