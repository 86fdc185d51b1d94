// A command service that keeps what it was asked, for the bridge's tests. Its stored commands
// can be changed while the bridge runs; a send of a stored command "goes out" at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "zent/hosting/plugins/CommandService.h"

namespace zent::mqtt::testing {

class FakeCommands : public hosting::CommandService {
public:
    explicit FakeCommands(std::vector<host::StoredProtocol> protocols = {});

    void SetProtocols(std::vector<host::StoredProtocol> protocols);
    void SetRunning(bool running);
    std::vector<hosting::SendRequest> Sends() const;
    std::vector<std::string> Fired() const;
    // While held, a call for the stored commands waits (as the UI thread would while busy).
    void HoldStoredCommands(bool held);
    std::size_t StoredCommandsCalls() const;
    // Waits until at least count sends were asked for.
    bool WaitForSends(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    std::optional<std::vector<host::StoredProtocol>> StoredCommands() override;
    hosting::CallResult Send(const hosting::SendRequest& request) override;
    hosting::CallResult HoldStart(const hosting::SendRequest& request) override;
    bool HoldStop(const std::string& protocol, const std::string& command) override;
    std::optional<std::int32_t> Fire(const std::string& eventId, const std::string& origin) override;

private:
    bool IsStored(const std::string& protocol, const std::string& command) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<host::StoredProtocol> m_protocols;
    bool m_running = true;
    bool m_held = false;
    std::size_t m_storedCommandsCalls = 0;
    std::vector<hosting::SendRequest> m_sends;
    std::vector<std::string> m_fired;
};

// NEC with Power and VolUp, SONY with Power: a small library of stored commands.
std::vector<host::StoredProtocol> SmallLibrary();

}  // namespace zent::mqtt::testing
