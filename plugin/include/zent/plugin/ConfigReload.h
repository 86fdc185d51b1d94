// The configuration read again at the host's asking, the same way for both controls.
#pragma once

namespace zent::engine { class ZentMod; }

namespace zent::plugin {

// The engine's tovrel.cfg read again now; whatever fails leaves the copy whole and goes no
// further (the host's call must not throw).
void ReadConfigurationAgain(engine::ZentMod& engine) noexcept;

}  // namespace zent::plugin
