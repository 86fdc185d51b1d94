/*
 * Builds the report of one decoded command, received from the monitor, and hands it to the host's
 * sink. The sink is first asked whether the capture is an echo; the answer picks the run that
 * numbers the repeat and goes back to the caller, which raises no events for an echo.
 */
#include "zent/input/CommandReport.h"

#include <utility>

namespace zent::input {

CommandReport::CommandReport(host::IReceivedCommandSink* sink, Now now)
    : m_sink(sink), m_now(std::move(now)) {}

std::uint32_t CommandReport::RepeatRuns::RepeatOf(const std::string& code,
                                                  std::chrono::steady_clock::time_point now) {
    // Last moves on with each hearing, so the gap is measured from the latest one: a key held for
    // long stays one run, numbered 0, 1, 2.
    std::erase_if(m_recent, [now](const RecentCode& recent) { return now - recent.Last > kHoldGap; });
    for (RecentCode& recent : m_recent) {
        if (recent.Code != code) continue;
        recent.Last = now;
        return ++recent.Repeat;
    }
    m_recent.push_back({code, now, 0});
    return 0;
}

bool CommandReport::IsEcho(const host::CaptureSpan& heard) {
    try {
        return m_sink->IsEcho(heard);
    } catch (...) {
        return false;  // a host that cannot tell: the command is raised as without it
    }
}

bool CommandReport::Decoded(const std::string& bits, std::int16_t family,
                            const ReceivedCommand* found, const host::CaptureSpan& heard) {
    if (m_sink == nullptr || bits.empty()) return false;
    host::ReceivedCommand command;
    command.Code = "G" + bits;
    command.Family = family;
    command.Time = m_now();
    command.Heard = heard;
    command.Echo = IsEcho(heard);
    // Echoes and presses are numbered apart, so an echo of a code does not advance the count of a
    // key press.
    command.Repeat = (command.Echo ? m_echoes : m_presses).RepeatOf(command.Code, command.Time);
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
    return command.Echo;
}

}  // namespace zent::input
