/*
 * Tracks the one port in use, with 0 for none, beside a record per port of its presence and the
 * refusals still to come. Lookups go through Find, which gives null outside the COM range, so the
 * setters ignore such numbers and Open and Exists return 0.
 */
#include "PortBank.h"

#include <algorithm>
#include <utility>

namespace zent::sim {

PortBank::Port* PortBank::Find(std::int32_t port) {
    return const_cast<Port*>(std::as_const(*this).Find(port));
}

const PortBank::Port* PortBank::Find(std::int32_t port) const {
    if (port < driver::kFirstComPort || port > driver::kLastComPort) return nullptr;
    return &m_ports[static_cast<std::size_t>(port - driver::kFirstComPort)];
}

void PortBank::SetPresent(std::int32_t port, bool present) {
    if (Port* p = Find(port)) p->Present = present;
}

void PortBank::SetFailures(std::int32_t port, std::int32_t failingOpens) {
    if (Port* p = Find(port)) p->FailuresLeft = std::max(failingOpens, 0);
}

std::int32_t PortBank::Open(std::int32_t port) {
    Port* p = Find(port);
    if (p == nullptr || !p->Present) return 0;
    // Each refused open uses up one failure and leaves the port in use as it was: a count of 2
    // fails twice, then the third try succeeds.
    if (p->FailuresLeft > 0) {
        --p->FailuresLeft;
        return 0;
    }
    m_inUse = port;
    return 1;
}

std::int32_t PortBank::Exists(std::int32_t port) const {
    const Port* p = Find(port);
    return p != nullptr && p->Present ? 1 : 0;
}

std::int32_t PortBank::Close() {
    const bool wasOpen = m_inUse != 0;
    m_inUse = 0;
    return wasOpen ? 1 : 0;
}

}  // namespace zent::sim
