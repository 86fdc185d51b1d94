// How the host's listening socket is set up, apart from whatever serves on it.
#pragma once

namespace zent::hosting {

// Address reuse, so that a host restarted right after a kill binds at once (connections of
// the old one in TIME_WAIT), but never port sharing (SO_REUSEPORT): a second host on a port
// that one holds must fail to bind instead of taking every other request.
void SetExclusiveListening(int socket);

}  // namespace zent::hosting
