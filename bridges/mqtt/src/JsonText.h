// JSON as the bridge publishes it: compact, and a name that is not UTF-8 (tovrel.cfg need not
// be) has its bad bytes replaced rather than stopping the message.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace zent::mqtt {

inline std::string JsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zent::mqtt
