#include "zent/input/CommandReport.h"

#include <utility>

namespace zent::input {

CommandReport::CommandReport(host::IReceivedCommandSink* sink, Now now)
    : m_sink(sink), m_now(std::move(now)) {}

std::uint32_t CommandReport::RepeatOf(const std::string& code,
                                      std::chrono::steady_clock::time_point now) {
    const bool held = !m_lastCode.empty() && code == m_lastCode && now - m_lastTime <= kHoldGap;
    m_repeat = held ? m_repeat + 1 : 0;
    m_lastCode = code;
    m_lastTime = now;
    return m_repeat;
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
