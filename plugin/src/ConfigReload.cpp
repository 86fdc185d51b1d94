#include "zent/plugin/ConfigReload.h"

#include "zent/engine/ZentMod.h"

namespace zent::plugin {

void ReadConfigurationAgain(engine::ZentMod& engine) noexcept {
    try {
        engine.ReloadConfig();
    } catch (...) {
        // An unsaved change that no longer applies is dropped by the re-read itself; the
        // copy stays as whole as any use's re-read leaves it.
    }
}

}  // namespace zent::plugin
