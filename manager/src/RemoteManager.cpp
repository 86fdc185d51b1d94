#include "zent/manager/RemoteManager.h"

namespace zent::manager {

RemoteManager::~RemoteManager() = default;

std::unique_ptr<RemoteManager> MakeRemoteManager(engine::ZentMod&, ui::UiHost&) {
    // The window itself is not built yet; the plug-in then opens nothing.
    return nullptr;
}

}  // namespace zent::manager
