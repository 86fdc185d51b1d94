// Anchors the interface's vtable and type information in the shared driver library.
#include "zent/driver/Kavrin.h"

#include <chrono>

namespace zent::driver {

Kavrin::~Kavrin() = default;

std::int64_t Kavrin::NowMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t Kavrin::EchoDelayMicros(std::int64_t) const { return 0; }

}  // namespace zent::driver
