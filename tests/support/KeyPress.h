// A key of a remote as the virtual remote takes it: a stored command of the configuration in
// folder, sent by an engine of the test's own on a driver of its own. Users link zent_engine
// and zent_sim.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"

namespace zent::fixture {

// The transmission's mark and space durations in microseconds. extraCode, when given, is
// stored first (in this engine only) as Extra of the reference's protocol.
inline std::vector<std::int32_t> KeyFrame(const std::filesystem::path& folder,
                                          const std::string& reference,
                                          const std::string& extraCode = {}) {
    sim::SimKavrin driver;
    engine::ZentMod mod(folder, driver);
    mod.LoadConfig();
    mod.ReadGeneralSettings();
    if (!extraCode.empty()) mod.AddCommandLine(reference.substr(0, reference.find('&')), extraCode, "Extra");
    mod.SplitCommandReference(reference);
    mod.SendCommand();
    return sim::MarkSpaceDurations(driver.Transmissions().at(0));
}

// The same as pulse/space text.
inline std::string KeyPress(const std::filesystem::path& folder, const std::string& reference,
                            const std::string& extraCode = {}) {
    return sim::PulseSpaceText(KeyFrame(folder, reference, extraCode));
}

}  // namespace zent::fixture
