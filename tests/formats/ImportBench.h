// A configuration in a folder of its own, imported into through the engine the way the tool
// does it: read the files' plans, apply them, save once.
#pragma once

#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "../engine_decode/AirBench.h"
#include "zent/engine/ZentMod.h"
#include "zent/formats/CodeImport.h"
#include "zent/formats/ImportSources.h"
#include "zent/sim/SimKavrin.h"

namespace zent::formats::testing {

inline std::string FixturePath(const std::string& name) { return std::string(ZENT_FORMATS_FIXTURES) + "/" + name; }

inline std::string Fixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ImportRun {
    std::vector<std::string> Refusals;  // the files' and the plans' reasons
    std::vector<PlanOutcome> Outcomes;
};

class ImportBench {
public:
    explicit ImportBench(const std::string& config = Fixture("library.cfg")) : Mod(Folder.Path(), Driver) {
        Folder.WriteConfig(config);
        Mod.LoadConfig();
        Mod.ReadGeneralSettings();
    }

    // Plans from the text, applied, and the file saved when any was written.
    ImportRun Import(const std::string& text, ImportFormat format, const SourceOptions& options = {},
                     ClashRule rule = ClashRule::Refuse) {
        ImportRun run;
        const SourcePlans read = PlansFromText(text, format, options, Mod.ConfigText);
        if (!read.Error.empty()) run.Refusals.push_back(read.Error);
        std::vector<SectionPlan> plans;
        for (const PlanResult& p : read.Plans) {
            if (p.Plan) {
                plans.push_back(*p.Plan);
            } else {
                run.Refusals.push_back(p.Refusal);
            }
        }
        run.Outcomes = ApplyPlans(Mod, plans, rule);
        bool written = false;
        for (const PlanOutcome& o : run.Outcomes) {
            if (!o.Written) run.Refusals.push_back(o.Refusal);
            written = written || o.Written;
        }
        if (written) Mod.SaveConfig();
        return run;
    }

    fixture::TempFolder Folder;
    sim::SimKavrin Driver;
    engine::ZentMod Mod;
};

}  // namespace zent::formats::testing
