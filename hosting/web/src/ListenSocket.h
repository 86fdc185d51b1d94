// The server's listening socket, bound here so the host can say at once why it cannot listen.
#pragma once

#include "zent/hosting/web/WebSecurity.h"

namespace zent::hosting::web {

struct BoundSocket {
    int Descriptor = -1;
    int Port = 0;
    bool IPv6 = false;
};

// Binds and listens on the address (a name is resolved; port 0 lets the system choose).
// Throws std::runtime_error saying why it cannot.
BoundSocket ListenOn(const ListenAddress& listen);

}  // namespace zent::hosting::web
