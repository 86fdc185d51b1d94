// The text of an errno value, as the system words it.
#pragma once

#include <string>

namespace zent::linux_driver {

std::string ErrnoText(int error);

}  // namespace zent::linux_driver
