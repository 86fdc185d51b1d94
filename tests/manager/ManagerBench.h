// The remote manager's window on a simulated interface (virtual clock, seeded jitter), with a
// configuration of NEC, SONY and RC5 commands in a folder of its own, and the signals a
// person's remote sends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../engine_decode/AirBench.h"
#include "ConfigFixture.h"
#include "zent/engine/ZentMod.h"
#include "zent/manager/Form1.h"
#include "zent/manager/RemoteManager.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/testing/ScriptedUi.h"

namespace zent::manager::testing {

// The [General] section given, then the NEC, SONY, RC5, QUICKREP and Template protocols.
inline std::string ConfigWith(const fixture::GeneralKeys& keys) {
    return fixture::GeneralSection(keys) + engine::testing::TestProtocolSections();
}

inline fixture::GeneralKeys QuietKeys() {
    fixture::GeneralKeys keys;
    keys.comPort = "1";
    keys.beepOn = "0";
    return keys;
}

using engine::testing::NecFrame;

// One SONY frame: leader, then a space and a mark of one (0) or two (1) units per bit.
inline std::vector<std::int32_t> SonyFrame(const std::string& bits) {
    std::vector<std::int32_t> durations = {2200};
    for (char bit : bits) {
        durations.push_back(550);
        durations.push_back(bit == '1' ? 1100 : 550);
    }
    return durations;
}

// The signal the transmitter sends for a stored protocol's code (frame and repetitions).
inline std::vector<std::int32_t> Encoded(const std::string& protocol, std::string bits) {
    engine::testing::AirBench encoder;
    return encoder.Encode(protocol, bits);
}

class ManagerBench {
public:
    explicit ManagerBench(const fixture::GeneralKeys& keys = QuietKeys())
        : ManagerBench(ConfigWith(keys)) {}
    explicit ManagerBench(const std::string& configText) {
        folder.WriteConfig(configText);
        engine.LoadConfig();
        engine.ReadGeneralSettings();
        engine.PluginMode = 1;
    }

    // Opens the window as a person sees it (modeless, so that the test acts on it).
    Form1& Open() {
        form = ui::Make<Form1>(ui, engine);
        form->Show();
        window = form.get();
        return *form;
    }

    // The remote's key is pressed shortly after the Record button.
    void PressSoon(const std::vector<std::int32_t>& signal) {
        sim.PutSignal(signal, sim.NowMicros() + 30000);
    }
    void Record(const std::vector<std::int32_t>& signal) {
        PressSoon(signal);
        window->RecButton.UserClick();
        sim.AdvanceMicros(500000);  // the key is released before the next press
    }

    fixture::TempFolder folder;
    sim::SimKavrin sim;
    ui::testing::ScriptedUi ui;
    engine::ZentMod engine{folder.Path(), sim};
    std::unique_ptr<Form1> form;
    // The window the presses go to: the one Open made, or one the test was shown.
    Form1* window = nullptr;
};

}  // namespace zent::manager::testing
