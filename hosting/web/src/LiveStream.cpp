#include "LiveStream.h"

#include <microhttpd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/bus/EventStreamText.h"

namespace zent::hosting::web {
namespace {

// Entries formatted per turn: a burst goes out in pieces, other connections served between.
constexpr std::size_t kEntriesPerTurn = 64;

}  // namespace

struct Listener {
    LiveStream* owner = nullptr;
    MHD_Connection* connection = nullptr;
    std::shared_ptr<BusSubscription> subscription;
    std::mutex mutex;
    bool suspended = false;
    bool heartbeatDue = false;
    bool ending = false;
    bool woken = false;  // woken since the last refill began: something may have come
    bool gone = false;   // the server has let go of the response: the connection is no more
    // Touched by the server's thread only, outside the lock.
    std::string out;
    std::size_t sent = 0;

    // From any thread: the connection gets another turn if it is waiting.
    void Wake(bool heartbeat, bool end) {
        std::lock_guard lock(mutex);
        if (gone) return;
        heartbeatDue |= heartbeat;
        ending |= end;
        woken = true;
        if (!suspended) return;
        suspended = false;
        MHD_resume_connection(connection);
    }

    // The next text to send, formatted into `out` without the lock: a publisher (the UI
    // thread) that wakes this listener never waits for the formatting.
    void Refill() {
        bool heartbeat = false;
        {
            std::lock_guard lock(mutex);
            heartbeat = heartbeatDue;
            heartbeatDue = false;
            woken = false;
        }
        out.clear();
        sent = 0;
        if (const std::uint64_t missed = subscription->TakeMissed()) out += StreamMissedText(missed);
        for (const BusEntry& entry : subscription->Take(kEntriesPerTurn)) out += StreamEventText(entry);
        if (out.empty() && heartbeat) out = StreamHeartbeatText();
    }

    ssize_t Read(char* buffer, std::size_t max) {
        if (sent == out.size()) Refill();
        if (sent == out.size()) {
            std::lock_guard lock(mutex);
            if (ending || subscription->Closed()) return MHD_CONTENT_READER_END_OF_STREAM;
            if (woken) return 0;  // came while formatting: asked again at once, not suspended
            suspended = true;
            MHD_suspend_connection(connection);
            return 0;
        }
        const std::size_t length = std::min(max, out.size() - sent);
        std::memcpy(buffer, out.data() + sent, length);
        sent += length;
        return static_cast<ssize_t>(length);
    }
};

namespace {

struct Holder {
    std::shared_ptr<Listener> listener;
};

ssize_t ReadListener(void* cls, std::uint64_t, char* buffer, std::size_t max) {
    // Called by the server library: nothing may be thrown back into it.
    try {
        return static_cast<Holder*>(cls)->listener->Read(buffer, max);
    } catch (...) {
        return MHD_CONTENT_READER_END_WITH_ERROR;
    }
}

void FreeListener(void* cls) {
    auto* holder = static_cast<Holder*>(cls);
    Listener& listener = *holder->listener;
    {
        std::lock_guard lock(listener.mutex);
        listener.gone = true;
    }
    listener.owner->Forget(&listener);
    delete holder;
}

}  // namespace

LiveStream::LiveStream(EventBus& bus, std::size_t mostListeners, std::size_t queueCapacity)
    : m_bus(bus), m_most(mostListeners), m_queueCapacity(queueCapacity) {}

LiveStream::~LiveStream() = default;

MHD_Response* LiveStream::Open(MHD_Connection* connection, std::optional<std::uint64_t> after) {
    auto listener = std::make_shared<Listener>();
    listener->owner = this;
    listener->connection = connection;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_listeners.size() >= m_most) return nullptr;
        m_listeners.insert(listener);
    }
    auto wake = [weak = std::weak_ptr<Listener>(listener)] {
        if (auto l = weak.lock()) l->Wake(false, false);
    };
    // Subscribed before the response exists: nothing published from now on is missed.
    listener->subscription = after ? m_bus.SubscribeAfter(*after, m_queueCapacity, wake)
                                   : m_bus.Subscribe(m_queueCapacity, wake);
    auto* holder = new Holder{listener};
    MHD_Response* response = MHD_create_response_from_callback(
        MHD_SIZE_UNKNOWN, 16 * 1024, &ReadListener, holder, &FreeListener);
    if (response == nullptr) {
        FreeListener(holder);
        return nullptr;
    }
    return response;
}

void LiveStream::Heartbeat() {
    std::vector<std::shared_ptr<Listener>> listeners;
    {
        std::lock_guard lock(m_mutex);
        listeners.assign(m_listeners.begin(), m_listeners.end());
    }
    for (auto& listener : listeners) listener->Wake(true, false);
}

void LiveStream::CloseAll() {
    std::vector<std::shared_ptr<Listener>> listeners;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        listeners.assign(m_listeners.begin(), m_listeners.end());
    }
    for (auto& listener : listeners) listener->Wake(false, true);
}

std::size_t LiveStream::ListenerCount() const {
    std::lock_guard lock(m_mutex);
    return m_listeners.size();
}

void LiveStream::Forget(Listener* listener) {
    std::shared_ptr<Listener> last;  // released outside the lock
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(),
                                    [&](const auto& l) { return l.get() == listener; });
    if (found == m_listeners.end()) return;
    last = *found;
    m_listeners.erase(found);
}

}  // namespace zent::hosting::web
