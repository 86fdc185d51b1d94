/*
 * Puts a bridge together with a bus, fake commands and a log the test can search. Lines the bridge
 * logs pass through the sink into one mutex-guarded list, and the searches work on copies of it.
 * Tests describe incoming commands with ready-made bus entries.
 */
#include "BridgeFixture.h"

#include <thread>

namespace zent::mqtt::testing {

MqttSettings SettingsFor(int port, const std::string& node) {
    MqttSettings settings;
    settings.Broker = {"127.0.0.1", port, false};
    settings.Node = node;
    settings.Version = "0.1-test";
    return settings;
}

// The returned function holds a pointer to this object, so the object must outlive every copy of
// it.
LogSink LogLines::Sink() {
    return [this](const std::string& line) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(line);
    };
}

std::vector<std::string> LogLines::Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

std::size_t LogLines::Count(const std::string& text) const {
    std::size_t count = 0;
    for (const std::string& line : Lines())
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

// Polls every 10 ms. It searches before looking at the clock, so a line logged before the call
// counts and a zero timeout still gets one look.
bool LogLines::WaitFor(const std::string& text, std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (Count(text) == 0) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

BridgeRig::BridgeRig(MqttSettings settings, std::vector<host::StoredProtocol> library)
    : Commands(std::move(library)),
      Bridge(std::make_unique<MqttBridge>(std::move(settings), Bus, Commands, Log.Sink())) {}

// The bridge goes first, while the bus, commands and log it was given still exist.
BridgeRig::~BridgeRig() { Bridge.reset(); }

hosting::BusEntry ReceivedEntry(const std::string& protocol, const std::string& command,
                                std::uint32_t hold, bool echo) {
    hosting::BusEntry entry;
    entry.Kind = hosting::BusKind::Received;
    host::ReceivedCommand received;
    received.Known = !protocol.empty();
    received.Protocol = protocol;
    received.Command = command;
    received.Code = "G0101";
    received.Family = 0;
    received.Repeat = hold;
    entry.Received = received;
    entry.Echo = echo;
    return entry;
}

}  // namespace zent::mqtt::testing
