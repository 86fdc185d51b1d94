// Where a person writes for help: one address, named by every about box and message of both
// plug-ins and the remote manager.
#pragma once

#include <string_view>

namespace zent::host {

inline constexpr std::string_view kSupportAddress = "zent-support@zent.invalid";

}  // namespace zent::host
