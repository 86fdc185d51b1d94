// One event mapping: a host event and the infrared command it stands for. A plain record;
// nothing is checked on the way in or out.
#pragma once

#include <cstdint>
#include <string>

namespace zent::events {

struct clsZentEvent {
    std::string EventID;           // the host's identifier; unique within a database
    std::string EventName;
    std::string EventDescription;
    std::string IRCommand;         // "<protocol>&<command>"
    bool Enabled = false;
    std::int16_t Zone = 0;         // 0 none, 1..8 a Zonbo zone

    bool operator==(const clsZentEvent&) const = default;
};

// The key of an event in the keyed list and in the list view: "EM-" + EventID.
std::string EventKey(const std::string& eventID);

}  // namespace zent::events
