// The doorway between a host and a plug-in library: what the host hands a library when it
// creates a control, and the typed object it gets back.
#pragma once

#include <filesystem>
#include <string>

#include "zent/host/LearnCalls.h"
#include "zent/host/ReceiveCounters.h"

namespace zent::driver { class Kavrin; }
namespace zent::ui { class UiHost; class UserControl; }

namespace zent::host {

class IHalvaneInputPLugin;
class IHalvaneOutputPlugin;
class ICommandCalls;
class IInputEventSink;
class IReceivedCommandSink;
class IOutputEventSink;

// What the host hands a plug-in library: the one shared driver, the way out to a person,
// the folder that holds the library, the address the host serves its pages on (for the
// about boxes), e.g. "http://127.0.0.1:8080", and the folder of the control's files
// (tovrel.cfg, its database, its icon; left empty, they lie beside the library).
struct PluginPlatform {
    driver::Kavrin* Driver = nullptr;
    ui::UiHost* Ui = nullptr;
    std::filesystem::path LibraryFolder;
    std::string HostAddress;
    std::filesystem::path DataFolder{};
};

// Where a control raises its events. Given at creation, so that a control can raise from
// its first moment (the start-up runs in the constructor). An input control needs Input, an
// output control Output; the other may stay empty. Received is optional: an input control
// reports every command its monitor recognises there.
struct ControlEventSinks {
    IInputEventSink* Input = nullptr;
    IOutputEventSink* Output = nullptr;
    IReceivedCommandSink* Received = nullptr;
};

// A created control as the host sees it: its plug-in interface and its status panel. Exactly
// one of Input() and Output() is set.
class PluginControl {
public:
    virtual ~PluginControl();
    virtual IHalvaneInputPLugin* Input() { return nullptr; }
    virtual IHalvaneOutputPlugin* Output() { return nullptr; }
    virtual ui::UserControl& Panel() = 0;
    virtual const ReceiveCounters* Counters() const { return nullptr; }  // input: its monitor's
    // The output control's stored commands and send, for the host's own outlets.
    virtual ICommandCalls* Commands() { return nullptr; }
    virtual ILearnCalls* Learning() { return nullptr; }  // the input control's key learning
    // Reads tovrel.cfg again now, whatever its times say (the host was asked to reload);
    // unsaved changes are kept as a re-read keeps them. On the UI thread; nothing thrown.
    virtual void ReadConfigurationAgain() {}
};

// Each plug-in library exports these two C functions under these names. Create returns a
// new control for the ProgID ("InputZent.Zent", "OutputZent.Zent"), or nullptr for any other
// ProgID, a platform without driver or UiHost, a missing sink, or a failed start-up. The
// caller destroys the control through the same library's Destroy, never with delete.
inline constexpr const char* kCreateControlSymbol = "ZentCreateControl";
inline constexpr const char* kDestroyControlSymbol = "ZentDestroyControl";
using CreateControlFn = PluginControl* (*)(const char* progId, const PluginPlatform* platform,
                                           const ControlEventSinks* sinks);
using DestroyControlFn = void (*)(PluginControl* control);

// Marks the two entry points as the only symbols a plug-in library exports.
#define ZENT_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

}  // namespace zent::host
