// What a plug-in reported while a route's call ran: the error events it raised into the log.
#pragma once

#include <cstdint>
#include <string>

namespace zent::hosting {

class EventLog;

// The error events logged after entry `before`, as "Procedure: Description (Number)" joined
// by "; "; empty when there were none.
std::string ErrorsSince(const EventLog& log, std::uint64_t before);

}  // namespace zent::hosting
