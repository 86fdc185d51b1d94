// One import as the tool and the host run it: the texts read into plans, the plans written
// through the engine's edits, and the configuration saved once (not on a dry run).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zent/engine/ZentMod.h"
#include "zent/formats/CodeImport.h"
#include "zent/formats/ImportSources.h"

namespace zent::formats {

struct ImportText {
    std::string Label;  // the file's name, for messages
    std::string Text;
};

struct ImportRequest {
    std::optional<ImportFormat> Format;  // told by each text's content when not given
    std::optional<std::string> Name;
    ClashRule OnClash = ClashRule::Refuse;
    FailedButtons OnFailedButton = FailedButtons::LeaveOut;
    bool DryRun = false;
};

struct ImportReport {
    std::vector<std::string> Refusals;   // "LABEL: reason"
    std::vector<PlanOutcome> Written;    // with Source "LABEL: ...", and the buttons left out
    bool Saved = false;
};

// mod holds the loaded configuration and its [General] settings (PROCDELAY is the receiver's
// sampling for the decoding). A save failure is thrown as the engine's ZentError; the file is
// then as it was.
ImportReport RunImport(engine::ZentMod& mod, const std::vector<ImportText>& texts, const ImportRequest& request);

}  // namespace zent::formats
