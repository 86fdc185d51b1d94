// libInputZent.so: the doorway's two entry points for the ProgID "InputZent.Zent". The
// control finds its files in the data folder the host names, else beside this library.
#include "zent/host/LibraryFolder.h"
#include "zent/input/Zent.h"
#include "zent/manager/RemoteManager.h"
#include "zent/plugin/ControlFactory.h"

ZENT_PLUGIN_EXPORT zent::host::PluginControl* ZentCreateControl(
    const char* progId, const zent::host::PluginPlatform* platform,
    const zent::host::ControlEventSinks* sinks) {
    return zent::plugin::CreateGuarded([&]() -> zent::host::PluginControl* {
        zent::host::IInputEventSink* events = sinks != nullptr ? sinks->Input : nullptr;
        if (!zent::plugin::CanCreateControl(progId, zent::input::kProgId, platform, events))
            return nullptr;
        const std::filesystem::path folder = zent::host::ControlFilesFolder(
            *platform, reinterpret_cast<const void*>(&ZentCreateControl));
        zent::input::ZentSetup setup{*platform->Driver, *platform->Ui, folder,
                                     platform->HostAddress, *events,
                                     zent::manager::MakeRemoteManager};
        setup.Received = sinks->Received;
        return new zent::input::Zent(std::move(setup));
    });
}

ZENT_PLUGIN_EXPORT void ZentDestroyControl(zent::host::PluginControl* control) {
    delete control;
}
