// A real mosquitto broker for a test: its own config file in a temporary folder, a listener on
// a free 127.0.0.1 port (never another address), optionally a password file made with
// mosquitto_passwd and persistence. It can be stopped and started again on the same port.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "ConfigFixture.h"

namespace zent::mqtt::testing {

struct BrokerOptions {
    bool Persistence = false;
    std::string User;      // with Password: a password file, anonymous clients refused
    std::string Password;
    bool Tls = false;  // a test authority and a certificate for 127.0.0.1, made with openssl
};

class MqttBroker {
public:
    explicit MqttBroker(BrokerOptions options = {});
    ~MqttBroker();
    MqttBroker(const MqttBroker&) = delete;
    MqttBroker& operator=(const MqttBroker&) = delete;

    // Starts the broker and waits until it takes connections; false when it did not.
    bool Start();
    // SIGTERM, and waits: a broker with persistence writes its store first.
    void Stop();
    int Port() const { return m_port; }
    std::string Url() const {
        return (m_options.Tls ? "mqtts://127.0.0.1:" : "mqtt://127.0.0.1:") + std::to_string(m_port);
    }
    // The test authority's certificate (Tls only).
    std::filesystem::path CaFile() const { return Folder() / "ca.crt"; }
    const std::filesystem::path& Folder() const { return m_folder.Path(); }
    std::string LogText() const;

private:
    void WriteConfig() const;
    void MakeCertificates() const;

    BrokerOptions m_options;
    ::zent::fixture::TempFolder m_folder;
    int m_port = 0;
    pid_t m_pid = -1;
};

// A port on 127.0.0.1 no one listens on just now.
int FreeLoopbackPort();
// Whether the test machine has the broker and its clients.
bool HaveMosquitto();

}  // namespace zent::mqtt::testing
