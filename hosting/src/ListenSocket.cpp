/*
 * Sets SO_REUSEADDR on a socket, which counts only before bind.
 */
#include "ListenSocket.h"

#include <sys/socket.h>

namespace zent::hosting {

void SetExclusiveListening(int socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

}  // namespace zent::hosting
