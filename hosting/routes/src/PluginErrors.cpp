#include "PluginErrors.h"

#include "zent/hosting/bus/EventLog.h"

namespace zent::hosting {

std::string ErrorsSince(const EventLog& log, std::uint64_t before) {
    std::string text;
    for (const LogEntry& entry : log.After(before)) {
        if (entry.Kind != LogKind::InputError && entry.Kind != LogKind::OutputError) continue;
        if (!text.empty()) text += "; ";
        text += entry.Error.Procedure + ": " + entry.Error.Description + " (" +
                std::to_string(entry.Error.Number) + ")";
    }
    return text;
}

}  // namespace zent::hosting
