// Work an outlet hands to its own worker thread, carried out one item at a time in the order
// it came. Bounded by the caller at each push, so a flood is refused instead of kept; closing
// drops what still waits and lets the worker end.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace zent::hosting {

template <class Item>
class WorkQueue {
public:
    // Queues item behind the others; false (nothing queued) once closed or when `most` items
    // already wait.
    bool Push(Item item, std::size_t most) {
        {
            std::lock_guard lock(m_mutex);
            if (m_closed || m_items.size() >= most) return false;
            m_items.push_back(std::move(item));
        }
        m_ready.notify_one();
        return true;
    }

    // The oldest item, waiting for one; nullopt once the queue is closed.
    std::optional<Item> Wait() {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [this] { return m_closed || !m_items.empty(); });
        if (m_closed) return std::nullopt;
        Item item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

    // Drops the waiting items for which drop(item) is true.
    template <class Predicate>
    void EraseIf(Predicate drop) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_items, drop);
    }

    // Drops what waits; Push refuses and Wait returns nullopt from now on. False when it was
    // closed already.
    bool Close() {
        {
            std::lock_guard lock(m_mutex);
            if (m_closed) return false;
            m_closed = true;
            m_items.clear();
        }
        m_ready.notify_all();
        return true;
    }

    // Open again after a Close, for a worker that is started anew.
    void Reopen() {
        std::lock_guard lock(m_mutex);
        m_closed = false;
    }

    bool Closed() const {
        std::lock_guard lock(m_mutex);
        return m_closed;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Item> m_items;
    bool m_closed = false;
};

}  // namespace zent::hosting
