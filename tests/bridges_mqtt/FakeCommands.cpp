/*
 * Records the sends and fired events asked of it and answers from a list of stored commands that a
 * test can swap at run time. One mutex guards the list, the flags and the records, and one
 * condition variable serves both the test waiting for sends and a StoredCommands call waiting for
 * a hold to end. Only accepted sends are recorded, so WaitForSends does not count refused ones.
 */
#include "FakeCommands.h"

namespace zent::mqtt::testing {

std::vector<host::StoredProtocol> SmallLibrary() {
    return {{"NEC", 0, {{"Power", "G0000000011111111"}, {"VolUp", "G0000000111111110"}}},
            {"SONY", 1, {{"Power", "G101010010000"}}}};
}

FakeCommands::FakeCommands(std::vector<host::StoredProtocol> protocols)
    : m_protocols(std::move(protocols)) {}

void FakeCommands::SetProtocols(std::vector<host::StoredProtocol> protocols) {
    std::lock_guard lock(m_mutex);
    m_protocols = std::move(protocols);
}

// Read by StoredCommands and Fire, which answer nullopt once it is false; Send does not look at
// it.
void FakeCommands::SetRunning(bool running) {
    std::lock_guard lock(m_mutex);
    m_running = running;
}

std::vector<hosting::SendRequest> FakeCommands::Sends() const {
    std::lock_guard lock(m_mutex);
    return m_sends;
}

std::vector<std::string> FakeCommands::Fired() const {
    std::lock_guard lock(m_mutex);
    return m_fired;
}

bool FakeCommands::WaitForSends(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_sends.size() >= count; });
}

void FakeCommands::HoldStoredCommands(bool held) {
    {
        std::lock_guard lock(m_mutex);
        m_held = held;
    }
    // Notified after the lock is released, so a woken StoredCommands call can take the mutex at
    // once.
    m_changed.notify_all();
}

std::size_t FakeCommands::StoredCommandsCalls() const {
    std::lock_guard lock(m_mutex);
    return m_storedCommandsCalls;
}

std::optional<std::vector<host::StoredProtocol>> FakeCommands::StoredCommands() {
    std::unique_lock lock(m_mutex);
    // Counted before the wait, so a test can see a call that is still held up.
    ++m_storedCommandsCalls;
    // The wait gives up the mutex, so Send and Fire go on meanwhile; the flag and the list are
    // read only after it.
    m_changed.wait(lock, [this] { return !m_held; });
    if (!m_running) return std::nullopt;
    return m_protocols;
}

// Takes no lock: the caller must hold m_mutex, as Send does, and locking it again here would
// deadlock.
bool FakeCommands::IsStored(const std::string& protocol, const std::string& command) const {
    for (const host::StoredProtocol& p : m_protocols)
        if (p.Name == protocol)
            for (const host::StoredCommand& c : p.Commands)
                if (c.Name == command) return true;
    return false;
}

hosting::CallResult FakeCommands::Send(const hosting::SendRequest& request) {
    std::lock_guard lock(m_mutex);
    hosting::CallResult result;
    if (!IsStored(request.Protocol, request.Command)) {
        result.Problem = "no stored command " + request.Protocol + "&" + request.Command;
        return result;
    }
    m_sends.push_back(request);
    m_changed.notify_all();
    result.Made = true;
    result.Outcome = {1, "Command sent successfully!"};
    return result;
}

hosting::CallResult FakeCommands::HoldStart(const hosting::SendRequest& request) { return Send(request); }

bool FakeCommands::HoldStop(const std::string&, const std::string&) { return false; }

std::optional<std::int32_t> FakeCommands::Fire(const std::string& eventId, const std::string&) {
    std::lock_guard lock(m_mutex);
    if (!m_running) return std::nullopt;
    // An unknown event is recorded too, though it is answered with 0.
    m_fired.push_back(eventId);
    return eventId == "known-output" ? 1 : 0;
}

}  // namespace zent::mqtt::testing
