// Anchors the interface's vtable and type information in the shared driver library.
#include "zent/driver/Kavrin.h"

namespace zent::driver {

Kavrin::~Kavrin() = default;

}  // namespace zent::driver
