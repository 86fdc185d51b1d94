#include "zent/formats/ImportRun.h"

namespace zent::formats {

ImportReport RunImport(engine::ZentMod& mod, const std::vector<ImportText>& texts, const ImportRequest& request) {
    ImportReport report;
    const SourceOptions source{request.Name, mod.Settings.ProcDelay};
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
            plans.back().Source = text.Label + ": " + plans.back().Source;
        }
    }
    for (PlanOutcome& outcome : ApplyPlans(mod, plans, request.OnClash)) {
        if (outcome.Written) {
            report.Written.push_back(std::move(outcome));
        } else {
            report.Refusals.push_back(outcome.Refusal);
        }
    }
    if (!report.Written.empty() && !request.DryRun) {
        mod.SaveConfig();
        report.Saved = true;
    }
    return report;
}

}  // namespace zent::formats
