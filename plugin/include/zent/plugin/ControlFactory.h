// The guard of a plug-in library's ZentCreateControl: a control only for its own ProgID and
// a platform with driver and UiHost and the sink it raises through; nothing thrown escapes.
#pragma once

#include <cstring>

#include "zent/host/PluginEntry.h"

namespace zent::plugin {

inline bool CanCreateControl(const char* progId, const char* ownProgId,
                             const host::PluginPlatform* platform, const void* sink) {
    return progId != nullptr && std::strcmp(progId, ownProgId) == 0 && platform != nullptr &&
           platform->Driver != nullptr && platform->Ui != nullptr && sink != nullptr;
}

// make() returns the new control; nullptr when it throws.
template <class Make>
host::PluginControl* CreateGuarded(Make&& make) noexcept {
    try {
        return make();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace zent::plugin
