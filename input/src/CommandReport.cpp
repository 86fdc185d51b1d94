/*
 * Reports decoded commands to the host's sink, if there is one, with the time, the stored name
 * when known, and a count that tells a held key from a new press. Decoded gets that count from
 * RepeatOf, which remembers recently heard codes.
 */
#include "zent/input/CommandReport.h"

#include <utility>

namespace zent::input {

CommandReport::CommandReport(host::IReceivedCommandSink* sink, Now now)
    : m_sink(sink), m_now(std::move(now)) {}

// Expired codes are dropped first, so one heard again after more than kHoldGap restarts at 0.
// Three hearings within the gap give 0, 1, 2.
std::uint32_t CommandReport::RepeatOf(const std::string& code,
                                      std::chrono::steady_clock::time_point now) {
    std::erase_if(m_recent, [now](const RecentCode& recent) { return now - recent.Last > kHoldGap; });
    for (RecentCode& recent : m_recent) {
        if (recent.Code != code) continue;
        recent.Last = now;
        return ++recent.Repeat;
    }
    m_recent.push_back({code, now, 0});
    return 0;
}

void CommandReport::Decoded(const std::string& bits, std::int16_t family,
                            const ReceivedCommand* found) {
    if (m_sink == nullptr || bits.empty()) return;
    host::ReceivedCommand command;
    command.Code = "G" + bits;
    command.Family = family;
    command.Time = m_now();
    command.Repeat = RepeatOf(command.Code, command.Time);
    if (found != nullptr) {
        command.Known = true;
        command.Protocol = found->Protocol;
        command.Command = found->Command;
    }
    try {
        m_sink->CommandReceived(command);
    } catch (...) {
        // The host's trouble must not cost the mapped events their raise.
    }
}

}  // namespace zent::input
