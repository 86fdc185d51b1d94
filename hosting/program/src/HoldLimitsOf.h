// The held-key limits the options set, at start and at a reload.
#pragma once

#include <chrono>
#include <cstddef>

#include "zent/hosting/options/HostOptions.h"
#include "zent/hosting/plugins/HostCommandService.h"

namespace zent::hosting {

inline HoldLimits HoldLimitsOf(const HostOptions& options) {
    HoldLimits hold;
    hold.MostSends = options.HoldMostSends;
    hold.MostTime = std::chrono::milliseconds(options.HoldMostMs);
    hold.MostKeys = static_cast<std::size_t>(options.HoldMostKeys);
    return hold;
}

}  // namespace zent::hosting
