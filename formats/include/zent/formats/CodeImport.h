// Writing import plans into the configuration text through the engine's own edits, each plan
// whole or not at all. Saving is the caller's (once, after every plan was tried).
#pragma once

#include <string>
#include <vector>

#include "zent/engine/ZentMod.h"
#include "zent/formats/PlanButtons.h"
#include "zent/formats/SectionPlan.h"

namespace zent::formats {

// What to do when a section or command of that name exists already.
enum class ClashRule { Refuse, Rename, Replace };

struct PlanOutcome {
    std::string Source;
    bool Written = false;
    std::string Refusal;
    std::string SectionName;               // where it went (or would have)
    std::vector<std::string> Decisions;
    std::string SectionText;               // the section as it stands after the plan
    std::vector<LeftOutButton> LeftOut;    // the source's buttons that were not written
};

// Tries each plan in turn on mod.ConfigText; a refused plan leaves the text as it was before
// it. Refusals: a name the remote manager would refuse, a clash under ClashRule::Refuse, the
// 32 767-character limit (saying how many of the remote's buttons would fit). A button whose
// code is stored already is left out (the whole remote refused under RefuseRemote); a code
// of the family kind's one command that is stored already refuses it.
std::vector<PlanOutcome> ApplyPlans(engine::ZentMod& mod, const std::vector<SectionPlan>& plans, ClashRule rule,
                                    FailedButtons buttons = FailedButtons::LeaveOut);

}  // namespace zent::formats
