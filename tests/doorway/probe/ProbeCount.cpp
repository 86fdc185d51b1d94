#include "ProbeCount.h"

namespace zent::doorway_probe {

int NextProbeNumber() {
    // Deliberately library-wide: this is what the test watches for sharing.
    static int count = 0;
    return ++count;
}

}  // namespace zent::doorway_probe
