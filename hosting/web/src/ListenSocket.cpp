#include "ListenSocket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace zent::hosting::web {
namespace {

// Connections the kernel keeps waiting while the server threads are busy.
constexpr int kListenBacklog = 1024;

int PortOf(int descriptor) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

int BoundTo(const addrinfo& candidate) {
    const int descriptor = socket(candidate.ai_family, candidate.ai_socktype | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return -1;
    const int yes = 1;
    setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(descriptor, candidate.ai_addr, candidate.ai_addrlen) == 0 &&
        listen(descriptor, kListenBacklog) == 0)
        return descriptor;
    close(descriptor);
    return -1;
}

}  // namespace

BoundSocket ListenOn(const ListenAddress& listen) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(listen.Port);
    const auto cannot = [&] {
        return std::runtime_error("cannot listen on " + listen.Host + ":" + port +
                                  " (in use, or not an address here)");
    };
    if (getaddrinfo(listen.Host.c_str(), port.c_str(), &hints, &found) != 0) throw cannot();
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owned(found, &freeaddrinfo);
    for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
        const int descriptor = BoundTo(*candidate);
        if (descriptor < 0) continue;
        return BoundSocket{descriptor, PortOf(descriptor), candidate->ai_family == AF_INET6};
    }
    throw cannot();
}

}  // namespace zent::hosting::web
