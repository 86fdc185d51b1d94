// A count kept by a static library that the probe plug-in and the test program both link,
// as the two real plug-ins both link the engine. Each loaded copy of the plug-in must count
// on its own: if one bound to another's symbols, the counts would add up.
#pragma once

namespace zent::doorway_probe {

int NextProbeNumber();

}  // namespace zent::doorway_probe
