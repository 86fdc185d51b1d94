// The serial ports COM1..COM30: which exist, how many opens each still refuses, which is in use.
#pragma once

#include <array>
#include <cstdint>

#include "zent/driver/Kavrin.h"

namespace zent::sim {

class PortBank {
public:
    void SetPresent(std::int32_t port, bool present);
    void SetFailures(std::int32_t port, std::int32_t failingOpens);

    std::int32_t Open(std::int32_t port);          // 1 = open and in use
    std::int32_t Exists(std::int32_t port) const;  // 1 = present (a failing port exists too)
    std::int32_t Close();                          // 1 = a port was released
    std::int32_t InUse() const { return m_inUse; }

private:
    struct Port {
        bool Present = true;
        std::int32_t FailuresLeft = 0;
    };
    static constexpr std::size_t kPortCount = driver::kLastComPort - driver::kFirstComPort + 1;

    Port* Find(std::int32_t port);
    const Port* Find(std::int32_t port) const;

    std::array<Port, kPortCount> m_ports{};
    std::int32_t m_inUse = 0;
};

}  // namespace zent::sim
