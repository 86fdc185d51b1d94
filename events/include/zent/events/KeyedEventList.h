// The keyed list of event records: insertion order, unique text keys (compared exactly),
// and 1-based positions. The list holds the records themselves, so a change to a record
// through another reference is a change to the listed one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "zent/events/clsZentEvent.h"

namespace zent::events {

using EventRecord = std::shared_ptr<clsZentEvent>;

class KeyedEventList {
public:
    struct Entry {
        std::string key;
        EventRecord record;
    };

    // Appends the record under the key; a key already present fails (457).
    void Add(const std::string& key, EventRecord record);
    // Removes the record under the key; a key not present fails (5).
    void Remove(const std::string& key);
    // nullptr when the key or the position (1-based) is not there.
    EventRecord Find(const std::string& key) const;
    EventRecord At(std::int64_t position) const;
    std::size_t Count() const { return m_entries.size(); }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_positions;  // key -> index in m_entries
};

}  // namespace zent::events
