#include "StoredKeyPress.h"

#include "zent/engine/ZentMod.h"
#include "zent/sim/PulseSpace.h"
#include "zent/sim/SimKavrin.h"

namespace zent::hosting::testing {

std::vector<std::int32_t> StoredKeyPress(const std::filesystem::path& folder, const std::string& reference,
                                         const std::string& extraProtocol, const std::string& extraCode) {
    sim::SimKavrin driver;
    engine::ZentMod mod(folder, driver);
    mod.LoadConfig();
    mod.ReadGeneralSettings();
    if (!extraCode.empty()) mod.AddCommandLine(extraProtocol, extraCode, "Extra");
    mod.SplitCommandReference(reference);
    mod.SendCommand();
    return sim::MarkSpaceDurations(driver.Transmissions().at(0));
}

}  // namespace zent::hosting::testing
