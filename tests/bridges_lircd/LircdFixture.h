// What the lircd socket tests share: a raw socket client, and a bridge on a temporary socket
// with the real event bus and the recording command service.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ConfigFixture.h"
#include "FakeCommandService.h"
#include "zent/bridges/lircd/LircdBridge.h"
#include "zent/hosting/runtime/AtomicFile.h"
#include "zent/hosting/plugins/CommandService.h"
#include "zent/hosting/bus/EventBus.h"

namespace zent::bridges::lircd::testing {

using namespace std::chrono_literals;

// A client on the Unix socket that writes raw bytes and reads with a deadline.
class RawClient {
public:
    explicit RawClient(const std::filesystem::path& path) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawClient() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return m_fd >= 0; }
    bool Write(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::send(m_fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    // Reads until what arrived ends with `ending` (or the time runs out); returns all of it.
    std::string ReadUntil(const std::string& ending, std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!EndsWith(m_received, ending)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) break;
        }
        return std::exchange(m_received, {});
    }
    // True when the server closed the connection within the time.
    bool ClosedByServer(std::chrono::milliseconds timeout = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd watched{m_fd, POLLIN, 0};
            if (::poll(&watched, 1, 50) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
        }
        return false;
    }

private:
    static bool EndsWith(const std::string& text, const std::string& ending) {
        return text.size() >= ending.size() &&
               text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
    }
    bool ReadSome(int timeoutMs) {
        pollfd watched{m_fd, POLLIN, 0};
        if (::poll(&watched, 1, timeoutMs) <= 0) return false;
        char chunk[4096];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        m_received.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    int m_fd = -1;
    std::string m_received;
};

// A received key as the host publishes it.
inline hosting::BusEntry ReceivedEntry(const std::string& protocol, const std::string& command,
                                       const std::string& code, std::uint32_t repeat,
                                       bool echo = false) {
    hosting::BusEntry entry;
    entry.Kind = hosting::BusKind::Received;
    host::ReceivedCommand received;
    received.Known = true;
    received.Protocol = protocol;
    received.Command = command;
    received.Code = code;
    received.Repeat = repeat;
    entry.Received = received;
    entry.Echo = echo;
    return entry;
}

// What a file holds; empty while it is not there.
inline std::string TextOf(const std::filesystem::path& file) {
    return std::filesystem::exists(file) ? hosting::ReadWholeFile(file) : std::string();
}

// The host notes published so far.
inline std::vector<std::string> HostNotes(const hosting::EventBus& bus) {
    std::vector<std::string> notes;
    for (const hosting::BusEntry& entry : bus.After(0))
        if (entry.Kind == hosting::BusKind::HostNote) notes.push_back(entry.Value);
    return notes;
}

inline bool AnyNoteHolds(const hosting::EventBus& bus, const std::string& part) {
    for (const std::string& note : HostNotes(bus))
        if (note.find(part) != std::string::npos) return true;
    return false;
}

// Waits until the condition holds or the time runs out.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds timeout = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A bridge on a socket in a fresh folder, with the real bus and the fake service.
struct BridgeUnderTest {
    explicit BridgeUnderTest(bool allowSimulate = false, bool tcp = false) {
        LircdSettings settings;
        settings.Endpoints.SocketPath = SocketPath();
        settings.AllowSimulate = allowSimulate;
        if (tcp) settings.Endpoints.Listen = hosting::ListenAddress{"127.0.0.1", 0};
        bridge = std::make_unique<LircdBridge>(settings, bus, service);
    }
    std::filesystem::path SocketPath() const { return folder.Path() / "run" / "lircd"; }

    fixture::TempFolder folder;
    // History enough for the notes to outlive the floods of the limit tests.
    hosting::EventBus bus{100'000};
    FakeCommandService service;
    std::unique_ptr<LircdBridge> bridge;
};

}  // namespace zent::bridges::lircd::testing
