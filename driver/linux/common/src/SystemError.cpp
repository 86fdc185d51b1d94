#include "zent/linux/common/SystemError.h"

#include <cstring>

namespace zent::linux_driver {

std::string ErrnoText(int error) {
    char text[256] = {};
    // The GNU strerror_r returns the text, in its buffer or a static one; it is thread-safe.
    return strerror_r(error, text, sizeof text);
}

}  // namespace zent::linux_driver
