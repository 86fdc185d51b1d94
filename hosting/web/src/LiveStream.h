// GET /events: the event bus as Server-Sent Events. A listener holds no server thread: its
// connection is suspended while it has nothing to send, and resumed by the bus when an entry
// comes, by the heartbeat, or when the server stops. The number of listeners is bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

struct MHD_Connection;
struct MHD_Response;

namespace zent::hosting {

class EventBus;

namespace web {

struct Listener;

class LiveStream {
public:
    LiveStream(EventBus& bus, std::size_t mostListeners, std::size_t queueCapacity);
    ~LiveStream();
    LiveStream(const LiveStream&) = delete;
    LiveStream& operator=(const LiveStream&) = delete;

    // A streaming response for this connection, resuming after `after` when given; nullptr
    // when the listeners are at their limit or the stream has closed.
    MHD_Response* Open(MHD_Connection* connection, std::optional<std::uint64_t> after);
    // Every listener sends a comment line (and so learns whether its client is still there).
    void Heartbeat();
    // Every listener sends what it has, then ends; no new ones are taken.
    void CloseAll();
    std::size_t ListenerCount() const;
    // The server has let go of this listener's response.
    void Forget(Listener* listener);

private:

    EventBus& m_bus;
    const std::size_t m_most;
    const std::size_t m_queueCapacity;
    mutable std::mutex m_mutex;
    std::set<std::shared_ptr<Listener>> m_listeners;
    bool m_closed = false;
};

}  // namespace web
}  // namespace zent::hosting
