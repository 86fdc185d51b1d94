/*
 * Keeps records in insertion order in a vector, with a map from each key to its index there. Add
 * and Remove change both together, so the map always gives the entry's present index.
 */
#include "zent/events/KeyedEventList.h"

#include "zent/events/DataError.h"

namespace zent::events {

void KeyedEventList::Add(const std::string& key, EventRecord record) {
    if (m_positions.contains(key))
        throw DataError(error_number::kDuplicateKey,
                        "The key \"" + key + "\" is already in the list of events");
    m_entries.push_back({key, std::move(record)});
    m_positions.emplace(key, m_entries.size() - 1);
}

void KeyedEventList::Remove(const std::string& key) {
    const auto found = m_positions.find(key);
    if (found == m_positions.end())
        throw DataError(error_number::kInvalidArgument,
                        "The key \"" + key + "\" is not in the list of events");
    const std::size_t index = found->second;
    m_positions.erase(found);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Entries behind the removed one have moved down by one. Removing index 1 of 4 turns the old
    // indices 2 and 3 into 1 and 2.
    for (std::size_t i = index; i < m_entries.size(); ++i) m_positions[m_entries[i].key] = i;
}

EventRecord KeyedEventList::Find(const std::string& key) const {
    const auto found = m_positions.find(key);
    return found == m_positions.end() ? nullptr : m_entries[found->second].record;
}

// Position 1 is entry 0; 0, negatives and positions past the count give nullptr.
EventRecord KeyedEventList::At(std::int64_t position) const {
    if (position < 1 || position > static_cast<std::int64_t>(m_entries.size())) return nullptr;
    return m_entries[static_cast<std::size_t>(position - 1)].record;
}

}  // namespace zent::events
