#include "zent/hosting/plugins/PluginHost.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/host/PluginEntry.h"
#include "zent/hosting/bus/BusEntries.h"
#include "zent/hosting/bus/EventBus.h"
#include "zent/hosting/plugins/HostActions.h"
#include "zent/hosting/runtime/UiThread.h"

namespace zent::hosting {

namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The stored command a request names, letter case ignored; nullptr when there is none.
const host::StoredCommand* FindStored(const std::vector<host::StoredProtocol>& protocols,
                                      const std::string& protocol, const std::string& command,
                                      std::string& protocolName) {
    for (const host::StoredProtocol& stored : protocols) {
        if (!SameName(stored.Name, protocol)) continue;
        for (const host::StoredCommand& candidate : stored.Commands) {
            if (!SameName(candidate.Name, command)) continue;
            protocolName = stored.Name;
            return &candidate;
        }
    }
    return nullptr;
}

}  // namespace

PluginHost::PluginHost(UiThread& ui, EventBus& bus, HostActionTable& actions)
    : m_ui(ui), m_bus(bus), m_actions(actions) {
    m_input.ProgId = kInputProgId;
    m_input.LibraryName = kInputLibraryName;
    m_output.ProgId = kOutputProgId;
    m_output.LibraryName = kOutputLibraryName;
}

PluginHost::~PluginHost() {
    // A stopped host need not have its UI thread any more.
    if (m_input.Control || m_output.Control) Stop();
}

void PluginHost::Load(PluginSlot& slot, const host::PluginPlatform& platform) {
    const std::filesystem::path file = platform.LibraryFolder / slot.LibraryName;
    try {
        if (!std::filesystem::exists(file)) {
            slot.Problem = "no plug-in library " + file.string();
        } else {
            slot.Library.emplace(file);
            slot.Control = slot.Library->CreateControl(slot.ProgId, platform,
                                                       host::ControlEventSinks{this, this, this});
            if (!slot.Control) slot.Problem = file.string() + " made no control " + slot.ProgId;
        }
    } catch (const std::exception& e) {
        slot.Problem = e.what();
    }
    if (!slot.Problem.empty()) {
        Note(BusKind::PluginState, slot.ProgId + " is not running: " + slot.Problem, LogPriority::Warning);
        return;
    }
    auto hostObject = std::make_shared<host::HalvaneHost>();
    if (auto* input = slot.Control->Input()) slot.Initialised = input->InputInitialise(hostObject);
    if (auto* output = slot.Control->Output())
        slot.Initialised = output->OutputInitialise(hostObject);
    Note(BusKind::PluginState,
         slot.ProgId + " loaded from " + file.string() +
             (slot.Initialised == 1 ? ", events loaded" : ", its events did not load"),
         slot.Initialised == 1 ? LogPriority::Info : LogPriority::Warning);
}

void PluginHost::Start(const host::PluginPlatform& platform, bool startMonitoring) {
    CheckThread();
    host::PluginPlatform watched = platform;
    if (platform.Driver != nullptr) {
        m_transmitter = std::make_unique<driver::TransmitterWatch>(*platform.Driver);
        watched.Driver = m_transmitter.get();
    }
    Load(m_input, watched);
    Load(m_output, watched);
    if (startMonitoring) SetMonitoring(true);
}

void PluginHost::Note(BusKind kind, std::string text, LogPriority priority) {
    m_bus.Publish(NoteEntry(kind, std::move(text), priority));
}

std::optional<std::int32_t> PluginHost::SetMonitoring(bool on) {
    auto* input = Input();
    if (input == nullptr) return std::nullopt;
    const std::int32_t result = on ? input->InputStartMonitoring() : input->InputStopMonitoring();
    Note(BusKind::PluginState, on ? "monitoring started" : "monitoring stopped");
    return result;
}

std::optional<std::int32_t> PluginHost::Configure(bool input) {
    std::optional<std::int32_t> result;
    if (input && Input() != nullptr) result = Input()->InputConfigurePlugin();
    else if (!input && Output() != nullptr) result = Output()->OutputConfigure();
    // Only a configuration that was saved changed (2 is the dialog left with Cancel).
    if (result == 1) Note(BusKind::ConfigChanged, input ? "input configuration" : "output configuration");
    return result;
}

void PluginHost::Stop() {
    CheckThread();
    if (auto* input = Input()) {
        if (input->InputMonitoring()) input->InputStopMonitoring();
        input->InputTerminate();
    }
    if (auto* output = Output()) output->OutputTerminate();
    // Destroyed in reverse order of creation, each through its own library.
    m_output.Control.reset();
    m_input.Control.reset();
}

void PluginHost::CheckThread() {
    if (!m_ui.IsCurrent()) ++m_offThreadCalls;
}

host::IHalvaneInputPLugin* PluginHost::Input() {
    CheckThread();
    return m_input.Control ? m_input.Control->Input() : nullptr;
}

host::IHalvaneOutputPlugin* PluginHost::Output() {
    CheckThread();
    return m_output.Control ? m_output.Control->Output() : nullptr;
}

ui::UserControl* PluginHost::InputPanel() {
    CheckThread();
    return m_input.Control ? &m_input.Control->Panel() : nullptr;
}

ui::UserControl* PluginHost::OutputPanel() {
    CheckThread();
    return m_output.Control ? &m_output.Control->Panel() : nullptr;
}

std::int32_t PluginHost::FireOutputEvent(const std::string& eventId, const std::string& cause) {
    auto* output = Output();
    if (output == nullptr) {
        Note(BusKind::HostNote,
             "output event " + eventId + " not fired: the output plug-in is not running",
             LogPriority::Warning);
        return 0;
    }
    host::HalvaneEvent event;
    event.EventID = eventId;
    const std::int32_t result = output->OutputFireOutputActions(event);
    m_bus.Publish(FiredEntry(eventId, cause, result));
    return result;
}

std::optional<std::int32_t> PluginHost::RunEventMember(bool input, EventMember member,
                                                       host::HalvaneEvent& event) {
    const std::optional<std::int32_t> result = RunMember(input, member, event);
    if (result == 1)
        Note(BusKind::ConfigChanged, std::string(input ? "input" : "output") + " event " +
                                         event.EventID +
                                         (member == EventMember::Add      ? " added"
                                          : member == EventMember::Modify ? " changed"
                                                                          : " deleted"));
    return result;
}

std::optional<std::int32_t> PluginHost::RunMember(bool input, EventMember member,
                                                  host::HalvaneEvent& event) {
    if (input) {
        auto* plugin = Input();
        if (plugin == nullptr) return std::nullopt;
        switch (member) {
            case EventMember::Add: return plugin->InputAddEvent(event);
            case EventMember::Modify: return plugin->InputModifyEvent(event);
            case EventMember::Delete: return plugin->InputDeleteEvent(event);
        }
        return std::nullopt;
    }
    auto* plugin = Output();
    if (plugin == nullptr) return std::nullopt;
    switch (member) {
        case EventMember::Add: return plugin->OutputAddEvent(event);
        case EventMember::Modify: return plugin->OutputModifyEvent(event);
        case EventMember::Delete: return plugin->OutputDeleteEvent(event);
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> PluginHost::EventIds(bool input) {
    host::TextArray ids;
    if (input && Input() != nullptr) Input()->InputHouseKeepingGetEventIDs(ids);
    else if (!input && Output() != nullptr) Output()->OutputHouseKeepingGetEventIDs(ids);
    else return std::nullopt;
    std::erase(ids, std::string());
    return ids;
}

void PluginHost::TriggerInputEvent(host::HalvaneEvent& objInputEvent) {
    CheckThread();
    m_bus.Publish(EventEntry(BusKind::InputEvent, objInputEvent));
    for (const std::string& outputId : m_actions.OutputsFor(objInputEvent.EventID))
        FireOutputEvent(outputId, "host action for input event " + objInputEvent.EventID);
}

void PluginHost::TriggerInputErrorCondition(host::HalvaneError& objErr, bool&) {
    CheckThread();
    m_bus.Publish(ErrorEntry(BusKind::InputError, objErr));
}

void PluginHost::TriggerOutputEvent(host::HalvaneEvent& objInputEvent) {
    CheckThread();
    m_bus.Publish(EventEntry(BusKind::OutputEvent, objInputEvent));
}

void PluginHost::TriggerOutputErrorCondition(host::HalvaneError& objErr, bool&) {
    CheckThread();
    m_bus.Publish(ErrorEntry(BusKind::OutputError, objErr));
}

bool PluginHost::IsEcho(const host::CaptureSpan& heard) {
    CheckThread();
    return m_transmitter && m_transmitter->HeardOwnTransmission(heard.CalledMicros, heard.EndMicros);
}

void PluginHost::CommandReceived(const host::ReceivedCommand& command) {
    CheckThread();
    m_bus.Publish(ReceivedEntry(command, command.Echo));
}

void PluginHost::ReadConfigurationAgain() {
    CheckThread();
    for (PluginSlot* slot : {&m_input, &m_output})
        if (slot->Control) slot->Control->ReadConfigurationAgain();
}

host::ICommandCalls* PluginHost::CommandCalls() {
    CheckThread();
    return m_output.Control ? m_output.Control->Commands() : nullptr;
}

std::optional<std::vector<host::StoredProtocol>> PluginHost::StoredCommands() {
    auto* calls = CommandCalls();
    if (calls == nullptr) return std::nullopt;
    return calls->StoredCommands();
}

CallResult PluginHost::SendStored(const SendRequest& request) {
    CallResult result;
    auto* calls = CommandCalls();
    if (calls == nullptr) {
        result.Problem = "the output plug-in is not running, or offers no stored commands";
        result.Refusal = CallRefusal::NotRunning;
        return result;
    }
    std::string protocol;
    const std::vector<host::StoredProtocol> protocols = calls->StoredCommands();
    const host::StoredCommand* stored =
        FindStored(protocols, request.Protocol, request.Command, protocol);
    if (stored == nullptr) {
        result.Problem = "no stored command " + request.Command + " of protocol " + request.Protocol;
        result.Refusal = CallRefusal::NoSuchCommand;
        return result;
    }
    result.Outcome = calls->SendStored(protocol, stored->Name, request.Zone, request.Count);
    result.Made = true;
    m_bus.Publish(SentEntry(
        {protocol, stored->Name, request.Zone, request.Count, request.Origin, result.Outcome}));
    return result;
}

}  // namespace zent::hosting
