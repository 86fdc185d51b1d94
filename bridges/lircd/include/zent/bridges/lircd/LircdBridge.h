// The lircd socket as an outlet of the host: every received stored command on the event bus
// goes to every client as a broadcast line, every configuration change as SIGHUP, and every
// client command is carried out through the command service.
//
// Threads: the connection's thread serves the sockets and the bus; the service calls, which
// wait for the UI thread, run on a call thread of the bridge's own, one at a time in arrival
// order. A slow send therefore holds back only the answers (never the broadcasts), and the UI
// thread never waits for a client.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "zent/bridges/lircd/LircdCommands.h"
#include "zent/bridges/lircd/LircdConnection.h"
#include "zent/hosting/plugins/CommandService.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/runtime/WorkQueue.h"

namespace zent::bridges::lircd {

// Bus entries waiting for the connection's thread; older ones are dropped (and counted).
inline constexpr std::size_t kBusQueueEntries = 4096;
// Commands waiting for the call thread; one more is refused with an error reply.
inline constexpr std::size_t kMaxWaitingCalls = 2 * kMaxClients;

struct LircdSettings {
    LircdEndpoints Endpoints;
    bool AllowSimulate = false;
    bool BroadcastEchoes = false;  // our own sends heard back by the receiver
};

class LircdBridge : private ILircdClients {
public:
    // note takes the bridge's lines for the event log (the host brings them to its UI
    // thread); without one they go on the bus as notes.
    LircdBridge(LircdSettings settings, hosting::EventBus& bus, hosting::CommandService& service,
                std::function<void(const std::string&)> note = {});
    ~LircdBridge() override;
    LircdBridge(const LircdBridge&) = delete;
    LircdBridge& operator=(const LircdBridge&) = delete;

    // Serves the sockets; false (noted on the bus) when nothing could be served.
    bool Start();
    void Stop();

    std::size_t ClientCount() const { return m_connection.ClientCount(); }
    int TcpPort() const { return m_connection.TcpPort(); }

private:
    struct Call {
        LircdClientId Client;
        LircdLine Line;
    };

    void LineReceived(LircdClientId client, std::string line) override;
    void ClientClosed(LircdClientId client) override;
    void Woken() override;
    void Publish(const std::string& note);
    void RunCalls();
    // One client's command: carried out, answered, and broadcast when it says so.
    void Carry(Call& call);

    LircdSettings m_settings;
    hosting::EventBus& m_bus;
    std::function<void(const std::string&)> m_note;
    LircdCommands m_commands;
    LircdConnection m_connection;
    std::shared_ptr<hosting::BusSubscription> m_subscription;

    hosting::WorkQueue<Call> m_calls;
    std::thread m_callThread;
};

}  // namespace zent::bridges::lircd
