// The remote manager's window on a driver of the test's choice (a simulated interface, or a
// test double built on one), with a configuration in a folder of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "zent/engine/ZentMod.h"
#include "zent/manager/Form1.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::manager::testing {

// The texts of the message boxes shown so far, in order.
inline std::vector<std::string> PromptsOf(const ui::testing::ScriptedUi& ui) {
    std::vector<std::string> texts;
    for (const auto& box : ui.MessageBoxes()) texts.push_back(box.prompt);
    return texts;
}

template <class Driver>
class WindowBench {
public:
    explicit WindowBench(const std::string& configText) {
        folder.WriteConfig(configText);
        engine.LoadConfig();
        engine.ReadGeneralSettings();
        engine.PluginMode = 1;
        form->Show();
        driver.ClearLineLog();
    }

    std::vector<std::string> Messages() const { return PromptsOf(ui); }

    fixture::TempFolder folder;
    Driver driver;
    ui::testing::ScriptedUi ui;
    engine::ZentMod engine{folder.Path(), driver};
    std::unique_ptr<Form1> form = ui::Make<Form1>(ui, engine);
};

}  // namespace zent::manager::testing
