// A key of a remote as the virtual remote takes it, for the tests of the real plug-ins.
#pragma once

#include <filesystem>
#include <string>

namespace zent::hosting::testing {

// The stored command "PROTOCOL&COMMAND" of the tovrel.cfg in folder, sent by an engine of its
// own on a driver of its own, as pulse/space text. extraCode, when given, is first stored (in
// that engine only) as extraProtocol's command "Extra".
std::string KeyPress(const std::filesystem::path& folder, const std::string& reference,
                     const std::string& extraProtocol = {}, const std::string& extraCode = {});

}  // namespace zent::hosting::testing
