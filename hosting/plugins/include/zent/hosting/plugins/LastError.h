// What the window shows for a plug-in's last error: its six fields, or a sentence saying that
// there was none (a blank error with "Number: 0" read as if something had failed).
#pragma once

#include <string>

#include "zent/host/HalvaneTypes.h"

namespace zent::hosting {

// nullptr: the plug-in holds no error object (not initialised).
std::string DescribeLastError(const host::HalvaneError* error);

}  // namespace zent::hosting
