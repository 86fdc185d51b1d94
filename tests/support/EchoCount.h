// How many of its own transmissions a running host has heard back so far (the receive
// monitor's echo count in /host/status), and a send repeated until one is heard: on a busy
// machine the simulated receiver may miss a capture. Users link cpp-httplib and nlohmann_json.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

namespace zent::fixture {

inline std::uint64_t EchoesHeard(httplib::Client& client) {
    const auto answer = client.Get("/host/status");
    if (!answer || answer->status != 200) return 0;
    const nlohmann::json receive = nlohmann::json::parse(answer->body)["receive"];
    return receive.is_object() ? receive.value("echoes", std::uint64_t{0}) : 0;
}

// Sends (up to three times) until the host hears an echo, then waits until the echoes stop
// coming (the rest of the transmission's frames); false when none was heard.
inline bool SendUntilEchoed(httplib::Client& client, const std::function<void()>& send) {
    using namespace std::chrono_literals;
    const std::uint64_t before = EchoesHeard(client);
    for (int attempt = 0; attempt < 3 && EchoesHeard(client) == before; ++attempt) {
        send();
        const auto end = std::chrono::steady_clock::now() + 3s;
        while (EchoesHeard(client) == before && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
    }
    if (EchoesHeard(client) == before) return false;
    for (std::uint64_t last = 0; last != EchoesHeard(client);) {
        last = EchoesHeard(client);
        std::this_thread::sleep_for(600ms);
    }
    return true;
}

}  // namespace zent::fixture
