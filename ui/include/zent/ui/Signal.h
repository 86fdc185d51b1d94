// A change notice for front ends: a model object calls Emit after it changed, and whoever
// shows it (a Qt widget, a test) re-reads what it needs. A notice may carry what changed.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace zent::ui {

template <class... Args>
class BasicSignal {
public:
    using Slot = std::function<void(Args...)>;

    int Connect(Slot slot) {
        m_slots.emplace_back(++m_lastId, std::move(slot));
        return m_lastId;
    }

    void Disconnect(int id) {
        std::erase_if(m_slots, [id](const auto& entry) { return entry.first == id; });
    }

    // A slot may connect or disconnect others while it runs; it sees the list as it was.
    void Emit(Args... args) const {
        const auto current = m_slots;
        for (const auto& entry : current) entry.second(args...);
    }

private:
    std::vector<std::pair<int, Slot>> m_slots;
    int m_lastId = 0;
};

using Signal = BasicSignal<>;

}  // namespace zent::ui
