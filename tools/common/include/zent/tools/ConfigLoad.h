// Loading a tool's configuration file and naming what is wrong with it: missing, unreadable,
// too long, empty or not a configuration at all.
#pragma once

#include <optional>
#include <string>

#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"

namespace zent::tools {

// Loads mod's configuration file; the reason it cannot be used, or nothing when it can.
inline std::optional<std::string> LoadConfiguration(engine::ZentMod& mod) {
    try {
        mod.LoadConfig();
        if (mod.ConfigText.empty()) return "the file is empty";
        if (engine::FindAfter("[General]", mod.ConfigText, 1) == 0) {
            return "not a configuration: it has no [General] section";
        }
    } catch (const engine::ZentError& failure) {
        return failure.Description;
    }
    return std::nullopt;
}

}  // namespace zent::tools
