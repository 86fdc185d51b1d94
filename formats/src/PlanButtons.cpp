/*
 * Thins a remote's buttons down to those that can be stored, then decides whether what is left may
 * be imported. LeaveOut moves each failing command to LeftOut with its reason, and Checked turns
 * the plan into a result or one refusal text. Steps that remove buttons belong before
 * NoteSharedCodes and Checked, which look at the list as it stands.
 */
#include "zent/formats/PlanButtons.h"

#include <algorithm>

#include "zent/engine/ConfigText.h"

namespace zent::formats {
namespace {

std::string Described(const LeftOutButton& button) { return "button \"" + button.Name + "\": " + button.Reason; }

}  // namespace

// The check runs once per command, in list order. LeftOut is appended to, so several passes add
// up.
void LeaveOut(SectionPlan& plan, const CommandCheck& check) {
    std::vector<ImportedCommand> kept;
    for (ImportedCommand& command : plan.Commands) {
        if (const std::optional<std::string> reason = check(command)) {
            plan.LeftOut.push_back({command.Name, *reason});
        } else {
            kept.push_back(std::move(command));
        }
    }
    plan.Commands = std::move(kept);
}

void LeaveOutRepeatedNames(SectionPlan& plan) {
    // Holds kept names only: of "Power", "POWER" and "power", both later ones are reported against
    // "Power".
    std::vector<std::string> seen;
    LeaveOut(plan, [&](const ImportedCommand& command) -> std::optional<std::string> {
        const auto same = [&](const std::string& name) { return engine::SameText(name, command.Name); };
        if (const auto earlier = std::find_if(seen.begin(), seen.end(), same); earlier != seen.end())
            return "named like \"" + *earlier + "\" before it, and the configuration does not tell letter case apart";
        seen.push_back(command.Name);
        return std::nullopt;
    });
}

void NoteSharedCodes(SectionPlan& plan) {
    for (auto later = plan.Commands.begin(); later != plan.Commands.end(); ++later) {
        const auto earlier = std::find_if(plan.Commands.begin(), later,
                                          [&](const ImportedCommand& c) { return c.Bits == later->Bits; });
        // The search found no earlier command with these bits. Of three alike, the second and the
        // third each name the first.
        if (earlier == later) continue;
        plan.Decisions.push_back("buttons \"" + earlier->Name + "\" and \"" + later->Name +
                                 "\" send one code: both are stored, and a received code finds \"" + earlier->Name +
                                 "\", the first");
    }
}

// An empty string means the plan is accepted.
std::string PlanRefusal(const SectionPlan& plan, FailedButtons rule) {
    if (plan.LeftOut.empty()) return plan.Commands.empty() ? "it has no buttons" : std::string{};
    if (rule == FailedButtons::RefuseRemote) return Described(plan.LeftOut.front());
    if (!plan.Commands.empty()) return {};
    // Cannot wrap, since LeftOut is not empty here.
    const std::size_t more = plan.LeftOut.size() - 1;
    return "none of its buttons can be stored: " + Described(plan.LeftOut.front()) +
           (more > 0 ? "; " + std::to_string(more) + " more left out" : "");
}

PlanResult Checked(SectionPlan plan, FailedButtons rule) {
    const std::string refusal = PlanRefusal(plan, rule);
    if (!refusal.empty()) return {std::nullopt, plan.Source + ": " + refusal};
    return {std::move(plan), {}};
}

}  // namespace zent::formats
