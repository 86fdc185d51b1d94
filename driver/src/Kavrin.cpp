// Anchors the interface's vtable and type information in the shared driver library.
#include "zent/driver/Kavrin.h"

#include <chrono>

namespace zent::driver {

Kavrin::~Kavrin() = default;

std::int64_t Kavrin::NowMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace zent::driver
