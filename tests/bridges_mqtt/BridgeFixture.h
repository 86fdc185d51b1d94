// A bridge on a real broker with a real event bus and a fake command service, and the log
// lines it wrote.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "FakeCommands.h"
#include "MqttBroker.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/mqtt/MqttBridge.h"

namespace zent::mqtt::testing {

MqttSettings SettingsFor(int port, const std::string& node);

class LogLines {
public:
    LogSink Sink();
    std::vector<std::string> Lines() const;
    // Lines holding text.
    std::size_t Count(const std::string& text) const;
    bool WaitFor(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

struct BridgeRig {
    explicit BridgeRig(MqttSettings settings, std::vector<host::StoredProtocol> library = SmallLibrary());
    ~BridgeRig();

    hosting::EventBus Bus;
    FakeCommands Commands;
    LogLines Log;
    std::unique_ptr<MqttBridge> Bridge;
};

hosting::BusEntry ReceivedEntry(const std::string& protocol, const std::string& command,
                                std::uint32_t hold = 0, bool echo = false);

}  // namespace zent::mqtt::testing
