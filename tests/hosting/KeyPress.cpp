/*
 * Gives a stored key press as text: StoredKeyPress makes the press from the arguments, and
 * sim::PulseSpaceText writes its result as pulses and spaces.
 */
#include "KeyPress.h"

#include "StoredKeyPress.h"
#include "zent/sim/PulseSpace.h"
#include "zent/sim/SimKavrin.h"

namespace zent::hosting::testing {

std::string KeyPress(const std::filesystem::path& folder, const std::string& reference,
                     const std::string& extraProtocol, const std::string& extraCode) {
    return sim::PulseSpaceText(StoredKeyPress(folder, reference, extraProtocol, extraCode));
}

}  // namespace zent::hosting::testing
