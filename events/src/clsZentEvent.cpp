/*
 * Builds an event's list key from its ID: "17" gives "EM-17".
 */
#include "zent/events/clsZentEvent.h"

namespace zent::events {

std::string EventKey(const std::string& eventID) { return "EM-" + eventID; }

}  // namespace zent::events
