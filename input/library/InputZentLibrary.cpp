// libInputZent.so: the doorway's two entry points for the ProgID "InputZent.Zent". The
// control finds its files beside this library.
#include "zent/host/LibraryFolder.h"
#include "zent/input/Zent.h"
#include "zent/manager/RemoteManager.h"
#include "zent/plugin/ControlFactory.h"

namespace {

// The folder of this library file, or the one the host names when the loader knows none.
std::filesystem::path LibraryFolder(const zent::host::PluginPlatform& platform) {
    std::filesystem::path folder =
        zent::host::FolderOfCodeAt(reinterpret_cast<const void*>(&LibraryFolder));
    return folder.empty() ? platform.LibraryFolder : folder;
}

}  // namespace

ZENT_PLUGIN_EXPORT zent::host::PluginControl* ZentCreateControl(
    const char* progId, const zent::host::PluginPlatform* platform,
    const zent::host::ControlEventSinks* sinks) {
    return zent::plugin::CreateGuarded([&]() -> zent::host::PluginControl* {
        zent::host::IInputEventSink* events = sinks != nullptr ? sinks->Input : nullptr;
        if (!zent::plugin::CanCreateControl(progId, zent::input::kProgId, platform, events))
            return nullptr;
        zent::input::ZentSetup setup{*platform->Driver, *platform->Ui, LibraryFolder(*platform),
                                     platform->HostAddress, *events,
                                     zent::manager::MakeRemoteManager};
        setup.Received = sinks->Received;
        return new zent::input::Zent(std::move(setup));
    });
}

ZENT_PLUGIN_EXPORT void ZentDestroyControl(zent::host::PluginControl* control) {
    delete control;
}
