// A key of a remote as the virtual remote takes it: a stored command of the plug-in folder's
// configuration, sent by an engine of our own on a driver of our own, as mark/space durations.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zent::hosting::testing {

// reference: "PROTOCOL&COMMAND", as an event's value names it. extraCode, when given, is first
// stored (in that engine only) as extraProtocol's command "Extra".
std::vector<std::int32_t> StoredKeyPress(const std::filesystem::path& folder, const std::string& reference,
                                         const std::string& extraProtocol = {},
                                         const std::string& extraCode = {});

}  // namespace zent::hosting::testing
