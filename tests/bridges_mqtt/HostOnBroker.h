// zent-host itself on the simulated interface, headless, on a loopback port of its own and
// on the test's broker: its folder made by the install step, its output kept in a file.
#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace zent::mqtt::testing {

class HostOnBroker {
public:
    // Installs into root/node and starts the host there with --mqtt brokerUrl --mqtt-node node
    // and extra options.
    HostOnBroker(const std::filesystem::path& root, const std::string& node,
                 const std::string& brokerUrl, const std::vector<std::string>& extra = {});

    // The web port once the host serves; 0 when it did not within a few seconds.
    int Port() const { return m_port; }
    std::string Output() const;
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    httplib::Client Client() const;
    ChildProcess& Process() { return *m_process; }
    const std::filesystem::path& Folder() const { return m_folder; }

    // The pulse/space text of a stored command, as zent-send makes it from this host's file.
    std::string SignalOf(const std::string& reference) const;
    // Presses the virtual remote; true when the host took the press.
    bool Press(const std::string& signal);
    // How many transmissions the simulated transmitter made so far; -1 when not answered.
    int SentCount();

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_output;
    std::unique_ptr<ChildProcess> m_process;
    int m_port = 0;
};

}  // namespace zent::mqtt::testing
