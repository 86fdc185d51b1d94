// The addresses the about boxes name, chosen in this one place. The host's own address is
// where the host program serves its pages (PluginPlatform::HostAddress); the pages about a
// plug-in and the plug-in's own page lie under it.
#pragma once

#include <string>
#include <string_view>

#include "zent/host/SupportAddress.h"

namespace zent::plugin {

inline constexpr std::string_view kSupportAddress = host::kSupportAddress;
// The host's page about a plug-in: host address + this + ProgID.
inline constexpr std::string_view kAboutPagePath = "/about/";
// The plug-in's own page (its web remote or event table): host address + this + ProgID.
inline constexpr std::string_view kPluginPagePath = "/plugin/";

std::string AboutPageAddress(const std::string& hostAddress, const std::string& progId);
std::string PluginPageAddress(const std::string& hostAddress, const std::string& progId);

}  // namespace zent::plugin
