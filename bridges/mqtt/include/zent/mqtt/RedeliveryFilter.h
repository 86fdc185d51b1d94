// QoS 1 delivers at least once: a broker that did not see our acknowledgement (the
// connection broke, the broker restarted) delivers the message again, with the same packet
// ID. A send must not go out twice for it, so the newest messages are remembered by packet ID
// and payload. Packet IDs start again with a new session, so the memory goes with it.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

namespace zent::mqtt {

// How many delivered messages are remembered; the broker counts its packet IDs up to 65535,
// so an ID comes back for a different message only far beyond this.
constexpr std::size_t kRedeliveryMemory = 512;

class RedeliveryFilter {
public:
    // true the first time a message is seen, false for its redelivery.
    bool FirstDelivery(int packetId, std::string_view topic, std::string_view payload);
    // The broker began a new session: nothing of the old one can come again.
    void NewSession();

private:
    std::deque<std::pair<int, std::string>> m_seen;  // packet ID, topic and payload
};

}  // namespace zent::mqtt
