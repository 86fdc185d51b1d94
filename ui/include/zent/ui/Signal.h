// A change notice for front ends: a model object calls Emit after it changed, and whoever
// shows it (a Qt widget, a test) re-reads what it needs.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace zent::ui {

class Signal {
public:
    using Slot = std::function<void()>;

    int Connect(Slot slot) {
        m_slots.emplace_back(++m_lastId, std::move(slot));
        return m_lastId;
    }

    void Disconnect(int id) {
        std::erase_if(m_slots, [id](const auto& entry) { return entry.first == id; });
    }

    // A slot may connect or disconnect others while it runs; it sees the list as it was.
    void Emit() const {
        const auto current = m_slots;
        for (const auto& entry : current) entry.second();
    }

private:
    std::vector<std::pair<int, Slot>> m_slots;
    int m_lastId = 0;
};

}  // namespace zent::ui
