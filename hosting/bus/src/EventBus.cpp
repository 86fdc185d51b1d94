/*
 * Numbers, stamps and stores each published entry in a bounded history and copies it into the
 * bounded queue of every live subscription. The bus holds subscriptions weakly, so one ends when
 * its last owner lets go. Where both locks are needed, the bus's is taken before the
 * subscription's, and wake callbacks run with neither held. Close ends the subscriptions, but
 * their readers can still take what is queued.
 */
#include "zent/hosting/bus/EventBus.h"

#include <algorithm>
#include <utility>

namespace zent::hosting {

// These names go out to stream clients as the event name and as "kind" in the JSON, so changing
// one changes what clients see.
const char* BusKindName(BusKind kind) {
    switch (kind) {
        case BusKind::InputEvent: return "input-event";
        case BusKind::InputError: return "input-error";
        case BusKind::OutputEvent: return "output-event";
        case BusKind::OutputError: return "output-error";
        case BusKind::OutputFired: return "output-fired";
        case BusKind::Received: return "received";
        case BusKind::Sent: return "sent";
        case BusKind::ConfigChanged: return "config-changed";
        case BusKind::PluginState: return "plugin-state";
        case BusKind::HostNote: return "host";
    }
    return "host";
}

// --- BusSubscription ---

BusSubscription::BusSubscription(EventBus& bus, std::size_t capacity, std::function<void()> wake)
    : m_bus(&bus), m_capacity(std::max<std::size_t>(capacity, 1)), m_wake(std::move(wake)) {}

// By now the weak pointers to this subscription have expired, so DetachExpired removes it from the
// bus. The own lock is released first: Publish holds the bus's lock while it takes this one, and
// the opposite order could deadlock.
BusSubscription::~BusSubscription() {
    EventBus* bus = nullptr;
    {
        std::lock_guard lock(m_mutex);
        bus = m_bus;
    }
    if (bus) bus->DetachExpired();
}

void BusSubscription::Push(const BusEntry& entry) {
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) return;
        wasEmpty = m_queue.empty();
        // The oldest entry gives way, so a slow reader never holds up the publisher. With room for
        // 3 and 4, 5, 6 queued, pushing 7 leaves 5, 6, 7 and adds one to the missed count.
        if (m_queue.size() >= m_capacity) {
            m_queue.pop_front();
            ++m_missed;
        }
        m_queue.push_back(entry);
    }
    // A reader waits only on an empty queue: waking it again for each entry would cost the
    // publisher a system call per entry while the reader catches up.
    if (wasEmpty) m_ready.notify_one();
}

void BusSubscription::Close() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        // The destructor must not call a bus that may be gone by then.
        m_bus = nullptr;
    }
    m_ready.notify_all();
}

// Entries queued before Close are still handed out. Nothing comes back on a timeout or once the
// subscription is closed and empty; Closed tells the two apart.
std::optional<BusEntry> BusSubscription::Next(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    m_ready.wait_for(lock, timeout, [this] { return !m_queue.empty() || m_closed; });
    if (m_queue.empty()) return std::nullopt;
    BusEntry entry = std::move(m_queue.front());
    m_queue.pop_front();
    return entry;
}

std::vector<BusEntry> BusSubscription::Take(std::size_t max) {
    std::lock_guard lock(m_mutex);
    std::vector<BusEntry> taken;
    while (!m_queue.empty() && taken.size() < max) {
        taken.push_back(std::move(m_queue.front()));
        m_queue.pop_front();
    }
    return taken;
}

std::uint64_t BusSubscription::TakeMissed() {
    std::lock_guard lock(m_mutex);
    // Reading resets the count, so each loss is reported once.
    return std::exchange(m_missed, 0);
}

bool BusSubscription::Closed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
}

// --- EventBus ---

EventBus::EventBus(std::size_t historyCapacity, host::Clock clock)
    : m_historyCapacity(std::max<std::size_t>(historyCapacity, 1)), m_clock(std::move(clock)) {}

EventBus::~EventBus() { Close(); }

std::uint64_t EventBus::Publish(BusEntry entry) {
    entry.Monotonic = std::chrono::steady_clock::now();
    entry.Time = host::FormatErrorTime(m_clock());
    // Every subscription is held until the lock is released: an outlet may drop its own on
    // another thread meanwhile, and the last owner's destructor detaches it from the bus,
    // which takes the lock.
    std::vector<std::shared_ptr<BusSubscription>> held;
    std::uint64_t sequence = 0;
    {
        std::lock_guard lock(m_mutex);
        // Numbering, queueing and storing share one lock, so every queue and the history receive
        // entries in sequence order, whichever threads publish.
        sequence = entry.Sequence = ++m_last;
        held.reserve(m_subscribers.size());
        for (const auto& weak : m_subscribers) {
            auto subscription = weak.lock();
            if (!subscription) continue;
            subscription->Push(entry);
            held.push_back(std::move(subscription));
        }
        // Moved only now, since the pushes above copy from it.
        m_history.push_back(std::move(entry));
        DropOldestHistory();
    }
    // Outside the lock: a wake may post to a loop that publishes in turn.
    for (const auto& subscription : held)
        if (subscription->m_wake) subscription->m_wake();
    return sequence;
}

void EventBus::SetHistoryCapacity(std::size_t historyCapacity) {
    std::lock_guard lock(m_mutex);
    m_historyCapacity = std::max<std::size_t>(historyCapacity, 1);
    DropOldestHistory();
}

void EventBus::DropOldestHistory() {
    while (m_history.size() > m_historyCapacity) m_history.pop_front();
}

std::shared_ptr<BusSubscription> EventBus::Subscribe(std::size_t capacity,
                                                     std::function<void()> wake) {
    // An entry published between these two calls is not lost: its sequence is above the one read
    // here, so SubscribeAfter finds it in the history or counts it as missed.
    return SubscribeAfter(LastSequence(), capacity, std::move(wake));
}

std::shared_ptr<BusSubscription> EventBus::SubscribeAfter(std::uint64_t after,
                                                          std::size_t capacity,
                                                          std::function<void()> wake) {
    std::shared_ptr<BusSubscription> subscription(
        new BusSubscription(*this, capacity, std::move(wake)));
    bool queued = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) {
            // A closed bus hands out a closed subscription without any history, so its reader
            // returns at once instead of waiting.
            subscription->Close();
            return subscription;
        }
        const std::uint64_t oldest = m_history.empty() ? m_last + 1 : m_history.front().Sequence;
        // If the history holds 6 to 10 and the caller has seen up to 3, then 6 - 3 - 1 = 2 entries
        // (4 and 5) are gone. The second test covers a caller ahead of the bus, and the largest
        // value, for which after + 1 wraps to 0.
        if (after + 1 < oldest && after < m_last) {
            std::lock_guard subscriptionLock(subscription->m_mutex);
            subscription->m_missed += oldest - after - 1;
        }
        // The replay and the registration below happen under one lock, so no entry falls between
        // them or arrives twice. A history longer than the queue leaves only its newest entries,
        // the rest counted as missed.
        for (const BusEntry& entry : m_history) {
            if (entry.Sequence <= after) continue;
            subscription->Push(entry);
            queued = true;
        }
        m_subscribers.push_back(subscription);
    }
    // This wake runs before the caller has the returned pointer, so a callback that reads the
    // subscription must cope with not having it yet.
    if (queued && subscription->m_wake) subscription->m_wake();
    return subscription;
}

std::vector<BusEntry> EventBus::After(std::uint64_t after) const {
    std::lock_guard lock(m_mutex);
    std::vector<BusEntry> entries;
    for (const BusEntry& entry : m_history)
        if (entry.Sequence > after) entries.push_back(entry);
    return entries;
}

std::uint64_t EventBus::LastSequence() const {
    std::lock_guard lock(m_mutex);
    return m_last;
}

std::size_t EventBus::SubscriberCount() const {
    std::lock_guard lock(m_mutex);
    // A subscription may have expired without having been detached yet, so the size of the list
    // could be too high.
    return static_cast<std::size_t>(std::count_if(
        m_subscribers.begin(), m_subscribers.end(), [](const auto& weak) { return !weak.expired(); }));
}

void EventBus::Close() {
    // Declared outside the lock: if one of these turns out to be the last owner, its destructor
    // must be free to take the bus's lock.
    std::vector<std::shared_ptr<BusSubscription>> closing;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        for (const auto& weak : m_subscribers)
            if (auto subscription = weak.lock()) closing.push_back(std::move(subscription));
        m_subscribers.clear();
    }
    for (const auto& subscription : closing) {
        subscription->Close();
        // An outlet that relies on its wake instead of blocking in Next learns of the closing this
        // way.
        if (subscription->m_wake) subscription->m_wake();
    }
}

void EventBus::DetachExpired() {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_subscribers, [](const auto& weak) { return weak.expired(); });
}

}  // namespace zent::hosting
