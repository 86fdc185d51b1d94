/*
 * Turns the given texts into section plans and applies them to the configuration together. Each
 * text is read in the requested or detected format against mod's settings and text, and its
 * refusals are reported without stopping the others. A dry run then applies the plans to mod in
 * memory, while a real run does it inside EditAndSave on the fresh copy.
 */
#include "zent/formats/ImportRun.h"

#include <algorithm>

namespace zent::formats {

ImportReport RunImport(engine::ZentMod& mod, const std::vector<ImportText>& texts, const ImportRequest& request) {
    ImportReport report;
    const SourceOptions source{request.Name, mod.Settings.ProcDelay, request.OnFailedButton};
    std::vector<SectionPlan> plans;
    for (const ImportText& text : texts) {
        const std::optional<ImportFormat> format = request.Format ? request.Format : DetectFormat(text.Text);
        if (!format) {
            report.Refusals.push_back(text.Label + ": its format cannot be told from its content");
            continue;
        }
        const SourcePlans read = PlansFromText(text.Text, *format, source, mod.ConfigText);
        if (!read.Error.empty()) report.Refusals.push_back(text.Label + ": " + read.Error);
        for (const PlanResult& plan : read.Plans) {
            if (!plan.Plan) {
                report.Refusals.push_back(text.Label + ": " + plan.Refusal);
                continue;
            }
            plans.push_back(*plan.Plan);
            // The label goes in front here so that refusals made while applying name the text too.
            plans.back().Source = text.Label + ": " + plans.back().Source;
        }
    }
    std::vector<PlanOutcome> outcomes;
    if (request.DryRun) {
        // No save follows, yet mod's own text holds the applied plans afterwards.
        outcomes = ApplyPlans(mod, plans, request.OnClash, request.OnFailedButton);
    } else {
        // Applied under the writers' lock to the freshest file, so that a change another
        // writer made since this copy was read is neither lost nor clashed with unseen.
        report.Saved = mod.EditAndSave(
            [&](engine::ZentMod& fresh) {
                outcomes = ApplyPlans(fresh, plans, request.OnClash, request.OnFailedButton);
                return std::any_of(outcomes.begin(), outcomes.end(),
                                   [](const PlanOutcome& outcome) { return outcome.Written; });
            },
            engine::ZentMod::OnSaveFailure::UndoEdit);
    }
    // Written is filled from the outcomes whatever Saved holds, so a caller has to look at both.
    for (PlanOutcome& outcome : outcomes) {
        if (outcome.Written) {
            report.Written.push_back(std::move(outcome));
        } else {
            report.Refusals.push_back(outcome.Refusal);
        }
    }
    return report;
}

}  // namespace zent::formats
