// The entry points of libOutputZent.so. The control's files lie in the data folder the host
// names, else beside this library file.
#include "zent/host/LibraryFolder.h"
#include "zent/output/Zent.h"
#include "zent/plugin/ControlFactory.h"

ZENT_PLUGIN_EXPORT zent::host::PluginControl* ZentCreateControl(
    const char* progId, const zent::host::PluginPlatform* platform,
    const zent::host::ControlEventSinks* sinks) {
    if (!zent::plugin::CanCreateControl(progId, zent::output::kProgId, platform,
                                        sinks == nullptr ? nullptr : sinks->Output)) {
        return nullptr;
    }
    return zent::plugin::CreateGuarded([&]() -> zent::host::PluginControl* {
        const std::filesystem::path folder = zent::host::ControlFilesFolder(
            *platform, reinterpret_cast<const void*>(&ZentCreateControl));
        return new zent::output::Zent(*platform, folder, *sinks->Output);
    });
}

ZENT_PLUGIN_EXPORT void ZentDestroyControl(zent::host::PluginControl* control) {
    try {
        delete control;
    } catch (...) {
        // A control going away must not take the host with it.
    }
}
