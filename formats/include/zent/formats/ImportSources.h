// Reading a file to import: which format it is, and the plans it gives, each checked against
// the decoder before anything is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zent/formats/PlanButtons.h"
#include "zent/formats/SectionPlan.h"

namespace zent::formats {

enum class ImportFormat { Lircd, Pronto, Pulse };

// "lircd", "pronto", "pulse".
std::optional<ImportFormat> FormatNamed(std::string_view name);
// Told by the content: a "begin remote" line anywhere, then pulse/space lines, then Pronto words.
std::optional<ImportFormat> DetectFormat(std::string_view text);

struct SourcePlans {
    std::string Error;               // the whole file refused, and why
    std::vector<PlanResult> Plans;   // one a remote (lircd.conf) or a code (Pronto, pulse)
};

struct SourceOptions {
    std::optional<std::string> Name;   // the section (one lircd.conf remote) or command name
    std::int16_t ProcDelay = 10;       // the receiver's sampling, as the configuration sets it
    FailedButtons OnFailedButton = FailedButtons::LeaveOut;
};

// configText: the configuration the codes are looked up in while decoding.
SourcePlans PlansFromText(std::string_view text, ImportFormat format, const SourceOptions& options,
                          const std::string& configText);

}  // namespace zent::formats
