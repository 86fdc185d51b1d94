// The two plug-ins as the host holds them: loaded from their libraries in one folder, created
// by ProgID through the doorway, initialised, and ended in order. The host is the controls'
// event sink: it publishes on the event bus everything they raise, every command the input
// plug-in decodes, every send and state change, and runs its actions on each input event.
// Both plug-ins get the platform's driver behind a watch on its transmitter: whatever makes
// the host transmit, a command decoded while that transmission is on the air is its echo.
//
// Every member runs on the UI thread; the plug-in accessors count any call from another
// thread (there must be none).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zent/driver/TransmitterWatch.h"
#include "zent/host/CommandStream.h"
#include "zent/host/EventSinks.h"
#include "zent/host/PluginLibrary.h"
#include "zent/hosting/plugins/CommandService.h"
#include "zent/hosting/bus/JournalLines.h"

namespace zent::host {
class IHalvaneInputPLugin;
class IHalvaneOutputPlugin;
}  // namespace zent::host
namespace zent::ui { class UserControl; }

namespace zent::hosting {

class EventBus;
class HostActionTable;
class UiThread;

inline constexpr const char* kInputProgId = "InputZent.Zent";
inline constexpr const char* kOutputProgId = "OutputZent.Zent";
inline constexpr const char* kInputLibraryName = "libInputZent.so";
inline constexpr const char* kOutputLibraryName = "libOutputZent.so";

// One plug-in's place in the host: loaded or not, and why not.
struct PluginSlot {
    std::string ProgId;
    std::string LibraryName;
    std::optional<host::PluginLibrary> Library;
    host::ControlPtr Control;
    std::string Problem;  // why there is no control; empty when there is one
    std::int32_t Initialised = 0;
};

enum class EventMember { Add, Modify, Delete };
enum class BusKind;

class PluginHost : public host::IInputEventSink,
                   public host::IOutputEventSink,
                   public host::IReceivedCommandSink {
public:
    PluginHost(UiThread& ui, EventBus& bus, HostActionTable& actions);
    ~PluginHost() override;
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Loads both libraries from platform.LibraryFolder, creates the controls and calls the
    // initialise members; then starts the input plug-in's monitoring when asked. A library
    // that is missing or fails is noted in the log and in its slot; the other still runs.
    void Start(const host::PluginPlatform& platform, bool startMonitoring);
    // Monitoring stopped, the terminate members called, the controls destroyed. Idempotent.
    void Stop();

    // Monitoring of the input plug-in on or off, published as its state; nullopt when it is
    // not running, else the member's result.
    std::optional<std::int32_t> SetMonitoring(bool on);
    // The configuration member of the input (or output) plug-in, published as a change;
    // nullopt when that plug-in is not running.
    std::optional<std::int32_t> Configure(bool input);

    // Each running plug-in reads tovrel.cfg again now (a reload the host was asked for).
    void ReadConfigurationAgain();

    // The output plug-in's stored protocols and commands; nullopt when it is not running.
    std::optional<std::vector<host::StoredProtocol>> StoredCommands();
    // One call of the output plug-in's send for a stored protocol and command (letter case
    // ignored), published as BusKind::Sent. Not made when the output plug-in is not running
    // or has no such command.
    CallResult SendStored(const SendRequest& request);

    // nullptr when that plug-in is not running.
    host::IHalvaneInputPLugin* Input();
    host::IHalvaneOutputPlugin* Output();
    ui::UserControl* InputPanel();
    ui::UserControl* OutputPanel();
    const PluginSlot& InputSlot() const { return m_input; }
    const PluginSlot& OutputSlot() const { return m_output; }

    // The host fires an output event (logged with its result and cause); 0 when the output
    // plug-in is not running.
    std::int32_t FireOutputEvent(const std::string& eventId, const std::string& cause);

    // The add, modify or delete member of the input (or output) plug-in on event; nullopt
    // when that plug-in is not running.
    std::optional<std::int32_t> RunEventMember(bool input, EventMember member,
                                               host::HalvaneEvent& event);
    // The plug-in's event IDs in table order (without the empty one an empty table gives);
    // nullopt when it is not running.
    std::optional<std::vector<std::string>> EventIds(bool input);

    // Plug-in accessors used off the UI thread so far (must stay 0).
    std::uint64_t OffThreadCalls() const { return m_offThreadCalls.load(); }
    // The watch on the driver the plug-ins were given; nullptr before Start. Thread-safe.
    const driver::TransmitterWatch* Transmitter() const { return m_transmitter.get(); }

    // --- the controls' events ---
    void TriggerInputEvent(host::HalvaneEvent& objInputEvent) override;
    void TriggerInputErrorCondition(host::HalvaneError& objErr, bool& blnStopping) override;
    void TriggerOutputEvent(host::HalvaneEvent& objInputEvent) override;
    void TriggerOutputErrorCondition(host::HalvaneError& objErr, bool& blnStopping) override;
    bool IsEcho(const host::CaptureSpan& heard) override;
    void CommandReceived(const host::ReceivedCommand& command) override;

private:
    void Load(PluginSlot& slot, const host::PluginPlatform& platform);
    void CheckThread();
    void Note(BusKind kind, std::string text, LogPriority priority = LogPriority::Info);
    std::optional<std::int32_t> RunMember(bool input, EventMember member, host::HalvaneEvent& event);
    host::ICommandCalls* CommandCalls();

    UiThread& m_ui;
    EventBus& m_bus;
    HostActionTable& m_actions;
    std::unique_ptr<driver::TransmitterWatch> m_transmitter;  // outlives the controls using it
    PluginSlot m_input;
    PluginSlot m_output;
    std::atomic<std::uint64_t> m_offThreadCalls{0};
};

}  // namespace zent::hosting
