/*
 * Tells repeats from new messages by comparing packet ID, topic and payload with a bounded list of
 * recent deliveries, which NewSession empties.
 */
#include "zent/mqtt/RedeliveryFilter.h"

#include <algorithm>

namespace zent::mqtt {

bool RedeliveryFilter::FirstDelivery(int packetId, std::string_view topic,
                                     std::string_view payload) {
    // QoS 0 messages carry no packet ID and are never delivered again.
    if (packetId == 0) return true;
    std::string key;
    key.reserve(topic.size() + 1 + payload.size());
    // The NUL marks where the topic ends; without it "a" + "bc" and "ab" + "c" would share a key.
    key.append(topic).append(1, '\0').append(payload);
    const auto same = [&](const auto& seen) { return seen.first == packetId && seen.second == key; };
    if (std::any_of(m_seen.begin(), m_seen.end(), same)) return false;
    m_seen.emplace_back(packetId, std::move(key));
    if (m_seen.size() > kRedeliveryMemory) m_seen.pop_front();
    return true;
}

void RedeliveryFilter::NewSession() { m_seen.clear(); }

}  // namespace zent::mqtt
