// How a host creates a plug-in's control from a loaded library.
#pragma once

#include <filesystem>

namespace zent::driver { class Kavrin; }
namespace zent::ui { class UiHost; }

namespace zent::host {

class IInputEventSink;
class IOutputEventSink;

// What the host hands a plug-in library: the one shared driver, the way out to a person,
// and the folder that holds the library (where its tovrel.cfg, database and icon lie).
struct PluginPlatform {
    driver::Kavrin* Driver = nullptr;
    ui::UiHost* Ui = nullptr;
    std::filesystem::path LibraryFolder;
};

// Each plug-in library exports this C function under this name. It returns a new control
// for the ProgID ("InputZent.Zent", "OutputZent.Zent"), or nullptr for any other ProgID.
// The caller owns the result and deletes it through ZentDestroyControl.
inline constexpr const char* kCreateControlSymbol = "ZentCreateControl";
inline constexpr const char* kDestroyControlSymbol = "ZentDestroyControl";
using CreateControlFn = void* (*)(const char* progId, const PluginPlatform* platform);
using DestroyControlFn = void (*)(void* control);

}  // namespace zent::host
