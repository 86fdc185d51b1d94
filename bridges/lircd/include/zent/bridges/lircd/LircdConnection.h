// The socket side: a Unix stream socket and, when asked, a loopback TCP port, served by one
// thread of its own with poll() over non-blocking sockets. Each client's input is cut into
// lines and handed on one at a time (the next only once the last is answered), and each
// client's waiting output is bounded: a client that stops reading is dropped, never waited
// for. Every failure is a note for the host's log, never an exception.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "zent/hosting/options/LircdOptions.h"
#include "zent/hosting/web/WebSecurity.h"

namespace zent::bridges::lircd {

// A line longer than this ends the client's connection (lircd's own packets are far shorter).
inline constexpr std::size_t kMaxLineBytes = 4096;
// Clients served at once; one more is accepted and closed at once.
inline constexpr std::size_t kMaxClients = 64;
// Output waiting for one client; a client that lets more pile up is dropped.
inline constexpr std::size_t kMaxClientOutputBytes = 256 * 1024;
// After the process runs out of descriptors, accepting pauses this long.
inline constexpr std::chrono::milliseconds kAcceptPauseMillis{200};
// Refused clients are noted at most once in this time, with their count.
inline constexpr std::chrono::milliseconds kRefusalNoteMillis{1000};

using LircdClientId = std::uint64_t;

struct LircdEndpoints {
    std::optional<std::filesystem::path> SocketPath;
    unsigned SocketMode = hosting::kDefaultLircdSocketMode;
    std::optional<hosting::ListenAddress> Listen;  // loopback only
};

// Called on the connection's thread; none may block.
class ILircdClients {
public:
    virtual ~ILircdClients() = default;
    // One line without its '\n'. The client gets no further line until Answer.
    virtual void LineReceived(LircdClientId client, std::string line) = 0;
    virtual void ClientClosed(LircdClientId client) = 0;
    // Wake() was called.
    virtual void Woken() = 0;
};

class LircdConnection {
public:
    using Note = std::function<void(const std::string&)>;

    LircdConnection(LircdEndpoints endpoints, ILircdClients& clients, Note note);
    ~LircdConnection();
    LircdConnection(const LircdConnection&) = delete;
    LircdConnection& operator=(const LircdConnection&) = delete;

    // Opens the listeners and starts the thread; false (and noted) when nothing is served.
    bool Start();
    // Ends the thread, closes every client and removes the socket file this connection made.
    void Stop();

    // From any thread. The reply to the client's last line; its next line may follow.
    void Answer(LircdClientId client, std::string text);
    // From any thread: text for every client connected now.
    void SendToAll(std::string text);
    // From any thread, never blocking: Woken() is called on the connection's thread soon.
    void Wake();
    // A wake that stays valid after the connection is gone (it does nothing then).
    std::function<void()> WakeFunction() const;

    std::size_t ClientCount() const { return m_clientCount.load(); }
    // The TCP port bound (useful with port 0); 0 when there is none.
    int TcpPort() const { return m_tcpPort; }

private:
    struct Client;
    struct Outgoing {
        std::optional<LircdClientId> Client;  // nullopt: every client
        std::string Text;
        bool Answers = false;
    };
    class WakeSignal;

    bool OpenUnixSocket(const std::filesystem::path& path);
    bool OpenTcpListener(const hosting::ListenAddress& address);
    void Run();
    void Accept(int listener);
    void NoteRefusal();
    void DeliverOutgoing();
    void Queue(Client& client, const std::string& text);
    void ReadFrom(Client& client);
    void HandOnLine(Client& client);
    void WriteTo(Client& client);
    void Drop(Client& client, const std::string& why);
    void RemoveSocketFile();

    LircdEndpoints m_endpoints;
    ILircdClients& m_clients;
    Note m_note;
    std::shared_ptr<WakeSignal> m_wake;
    int m_unixListener = -1;
    int m_tcpListener = -1;
    int m_tcpPort = 0;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> m_socketFileId;  // device, inode
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<std::size_t> m_clientCount{0};

    std::mutex m_outgoingMutex;
    std::deque<Outgoing> m_outgoing;

    // Owned by the connection's thread.
    std::map<LircdClientId, std::unique_ptr<Client>> m_clientTable;
    LircdClientId m_nextClient = 1;
    std::chrono::steady_clock::time_point m_acceptPausedUntil{};
    std::chrono::steady_clock::time_point m_lastRefusalNote{};
    std::uint64_t m_refusedSinceNote = 0;
};

}  // namespace zent::bridges::lircd
