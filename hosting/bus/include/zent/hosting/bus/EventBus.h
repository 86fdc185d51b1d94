// The host's one event bus: everything the host sees or does is published here once, and every
// outlet (the event log, the live stream, the bridges) is a subscriber. Publishing never waits
// for a subscriber: each has a bounded queue, drops its oldest entries when it falls behind and
// is told how many it missed. The bus keeps the newest entries as a history, so that a client
// that reconnects can resume after the last entry it saw.
//
// Publish from any thread (the host publishes on its UI thread); a subscription is read by the
// outlet's own thread or loop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zent/host/CommandStream.h"
#include "zent/host/ErrorTime.h"
#include "zent/host/HalvaneTypes.h"
#include "zent/hosting/bus/JournalLines.h"

namespace zent::hosting {

enum class BusKind {
    InputEvent,     // an input event raised (EventID, Value)
    InputError,     // an input plug-in error event (Error)
    OutputEvent,    // an output event raised by the output plug-in (EventID, Value)
    OutputError,    // an output plug-in error event (Error)
    OutputFired,    // the host fired an output event (EventID, Value: result and cause)
    Received,       // a command the receive monitor decoded (Received, Echo)
    Sent,           // a send the host asked for (Send)
    ConfigChanged,  // tovrel.cfg or an event table changed (Value says what)
    PluginState,    // a plug-in started, stopped, monitoring on or off (Value)
    HostNote,       // the host's own remark (Value)
};

const char* BusKindName(BusKind kind);

// A send the host asked the output plug-in for, and how it went.
struct SendRecord {
    std::string Protocol;
    std::string Command;
    int Zone = 0;
    int Count = 1;
    std::string Origin;  // who asked: "web", "lircd", "mqtt", "hold", ...
    host::SendOutcome Outcome;
};

struct BusEntry {
    std::uint64_t Sequence = 0;  // given by Publish: 1, 2, 3, ... in publishing order
    std::chrono::steady_clock::time_point Monotonic{};  // given by Publish
    std::string Time;            // "dd-mmm-yyyy hh:mm:ss", given by Publish
    BusKind Kind = BusKind::HostNote;
    std::string EventID;
    std::string Value;
    host::HalvaneError Error;                    // the error kinds
    std::optional<host::ReceivedCommand> Received;
    bool Echo = false;                           // Received: this host's own send heard back
    std::optional<SendRecord> Send;
    LogPriority Priority = LogPriority::Info;    // errors, failed fires and troubles stand out
};

class EventBus;

// One subscriber's queue. Made by EventBus::Subscribe; unsubscribes when destroyed.
class BusSubscription {
public:
    ~BusSubscription();
    BusSubscription(const BusSubscription&) = delete;
    BusSubscription& operator=(const BusSubscription&) = delete;

    // The oldest waiting entry, waiting up to timeout for one; nullopt when none came or the
    // bus closed.
    std::optional<BusEntry> Next(std::chrono::milliseconds timeout);
    // Every waiting entry (at most max), oldest first, without waiting.
    std::vector<BusEntry> Take(std::size_t max = static_cast<std::size_t>(-1));
    // Entries dropped for this subscriber since the last call (its queue was full).
    std::uint64_t TakeMissed();
    // The bus has closed: nothing more will come.
    bool Closed() const;

private:
    friend class EventBus;
    BusSubscription(EventBus& bus, std::size_t capacity, std::function<void()> wake);
    void Push(const BusEntry& entry);
    void Close();

    EventBus* m_bus;  // nullptr once the bus is gone
    std::size_t m_capacity;
    std::function<void()> m_wake;
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<BusEntry> m_queue;
    std::uint64_t m_missed = 0;
    bool m_closed = false;
};

class EventBus {
public:
    // Keeps the newest historyCapacity entries for After() and resuming subscribers.
    explicit EventBus(std::size_t historyCapacity = 10'000,
                      host::Clock clock = host::LocalNow);
    ~EventBus();
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    // Stamps the entry (sequence, times), keeps it in the history and hands a copy to every
    // subscriber; never waits for one. Returns the entry's sequence.
    std::uint64_t Publish(BusEntry entry);

    // Keeps the newest historyCapacity entries from now on (at least 1); a smaller one lets
    // the oldest go at once. The subscribers' queues keep their sizes.
    void SetHistoryCapacity(std::size_t historyCapacity);

    // A new subscriber with a queue of at most capacity entries. wake, when given, is called
    // (on the publishing thread, outside every lock of the bus) after each entry is queued,
    // for outlets driven by an event loop; it must not block.
    std::shared_ptr<BusSubscription> Subscribe(std::size_t capacity,
                                               std::function<void()> wake = {});
    // The same, and the history entries after `after` queued first, atomically: nothing is
    // lost or doubled between the history and what is published next. Entries older than the
    // history holds count as missed.
    std::shared_ptr<BusSubscription> SubscribeAfter(std::uint64_t after, std::size_t capacity,
                                                    std::function<void()> wake = {});

    // History entries whose sequence is above after, oldest first.
    std::vector<BusEntry> After(std::uint64_t after) const;
    std::uint64_t LastSequence() const;
    std::size_t SubscriberCount() const;

    // Every subscription learns that nothing more comes; Publish keeps only the history.
    void Close();

private:
    friend class BusSubscription;
    void DetachExpired();
    void DropOldestHistory();  // under the lock

    std::size_t m_historyCapacity;
    host::Clock m_clock;
    mutable std::mutex m_mutex;
    std::deque<BusEntry> m_history;
    std::uint64_t m_last = 0;
    std::vector<std::weak_ptr<BusSubscription>> m_subscribers;
    bool m_closed = false;
};

}  // namespace zent::hosting
