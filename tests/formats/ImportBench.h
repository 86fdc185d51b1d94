// A configuration in a folder of its own, imported into through the engine the way the tool
// does it: read the files' plans, apply them, save once.
#pragma once

#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "../engine_decode/AirBench.h"
#include "zent/engine/ZentMod.h"
#include "zent/formats/CodeImport.h"
#include "zent/formats/ImportRun.h"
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
    std::vector<std::string> Refusals;  // the text's and its plans' reasons
    std::vector<PlanOutcome> Outcomes;  // what was written
};

class ImportBench {
public:
    explicit ImportBench(const std::string& config = Fixture("library.cfg")) : Mod(Folder.Path(), Driver) {
        Folder.WriteConfig(config);
        Mod.LoadConfig();
        Mod.ReadGeneralSettings();
    }

    // The text imported as the tool does it; the file saved when anything was written.
    ImportRun Import(const std::string& text, ImportFormat format, const SourceOptions& options = {},
                     ClashRule rule = ClashRule::Refuse) {
        ImportRequest request;
        request.Format = format;
        request.Name = options.Name;
        request.OnClash = rule;
        request.OnFailedButton = options.OnFailedButton;
        const ImportReport report = RunImport(Mod, {{"text", text}}, request);
        ImportRun run;
        for (const std::string& refusal : report.Refusals) run.Refusals.push_back(refusal.substr(6));  // "text: "
        run.Outcomes = report.Written;
        return run;
    }

    fixture::TempFolder Folder;
    sim::SimKavrin Driver;
    engine::ZentMod Mod;
};

}  // namespace zent::formats::testing
