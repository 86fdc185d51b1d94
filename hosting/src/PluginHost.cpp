/*
 * Keeps an input and an output plug-in running and carries calls between them and the host. Start
 * loads each library into its slot, has it create a control with this object as event sink and
 * initialises it; Stop ends both. Calls to the plug-ins go through Input() and Output(), which
 * give null while a slot has no control, so callers test for that first. Events come back through
 * the Trigger methods, which log them, and an input event may fire output events through the
 * action table. Calls belong on the UI thread: one from another thread is counted, not blocked.
 */
#include "zent/hosting/PluginHost.h"

#include <exception>

#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/hosting/EventLog.h"
#include "zent/hosting/HostActions.h"
#include "zent/hosting/UiThread.h"

namespace zent::hosting {

PluginHost::PluginHost(UiThread& ui, EventLog& log, HostActionTable& actions)
    : m_ui(ui), m_log(log), m_actions(actions) {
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
            // The library goes into the slot before it makes the control, because the control's
            // code lives in it and must stay loaded as long as the control exists.
            slot.Library.emplace(file);
            slot.Control = slot.Library->CreateControl(slot.ProgId, platform,
                                                       host::ControlEventSinks{this, this});
            if (!slot.Control) slot.Problem = file.string() + " made no control " + slot.ProgId;
        }
    } catch (const std::exception& e) {
        // An exception from loading or from CreateControl ends here as text, so a failing input
        // plug-in does not keep Start from loading the output one.
        slot.Problem = e.what();
    }
    if (!slot.Problem.empty()) {
        m_log.AddNote(slot.ProgId + " is not running: " + slot.Problem, LogPriority::Warning);
        return;
    }
    auto hostObject = std::make_shared<host::HalvaneHost>();
    if (auto* input = slot.Control->Input()) slot.Initialised = input->InputInitialise(hostObject);
    if (auto* output = slot.Control->Output())
        slot.Initialised = output->OutputInitialise(hostObject);
    // Only 1 counts as success. With any other result the control still stays in its slot, so
    // Input() or Output() goes on returning its plug-in.
    const bool loaded = slot.Initialised == 1;
    m_log.AddNote(slot.ProgId + " loaded from " + file.string() +
                      (loaded ? ", events loaded" : ", its events did not load"),
                  loaded ? LogPriority::Info : LogPriority::Warning);
}

void PluginHost::Start(const host::PluginPlatform& platform, bool startMonitoring) {
    CheckThread();
    Load(m_input, platform);
    Load(m_output, platform);
    // Input() is null when the input plug-in did not load; the host then runs on without
    // monitoring.
    if (startMonitoring && Input() != nullptr) {
        Input()->InputStartMonitoring();
        m_log.AddNote("monitoring started");
    }
}

// Monitoring ends before the input plug-in is terminated, and both plug-ins are terminated before
// either control is destroyed. A second call finds no controls and changes nothing in the slots.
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

// Returns the plug-in's own result, or 0 with a warning in the log when no output plug-in is
// running. The firing is logged after the call, since the entry carries the result.
std::int32_t PluginHost::FireOutputEvent(const std::string& eventId, const std::string& cause) {
    auto* output = Output();
    if (output == nullptr) {
        m_log.AddNote("output event " + eventId + " not fired: the output plug-in is not running",
                      LogPriority::Warning);
        return 0;
    }
    host::HalvaneEvent event;
    event.EventID = eventId;
    const std::int32_t result = output->OutputFireOutputActions(event);
    m_log.AddFired(eventId, cause, result);
    return result;
}

// An empty optional means the plug-in is not running, which keeps that apart from a number the
// plug-in itself returned. For example, input false with Delete ends in OutputDeleteEvent.
std::optional<std::int32_t> PluginHost::RunEventMember(bool input, EventMember member,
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
    // Empty entries are dropped, so a running plug-in without events gives an empty list, while
    // one that is not running gives nullopt.
    std::erase(ids, std::string());
    return ids;
}

// The input event is logged first, so it stands before the output events it causes. If the table
// gives X and Y for event A, X is fired, then Y, both with the cause "host action for input event
// A".
void PluginHost::TriggerInputEvent(host::HalvaneEvent& objInputEvent) {
    CheckThread();
    m_log.AddEvent(LogKind::InputEvent, objInputEvent);
    for (const std::string& outputId : m_actions.OutputsFor(objInputEvent.EventID))
        FireOutputEvent(outputId, "host action for input event " + objInputEvent.EventID);
}

// The flag is not touched, so the plug-in finds it as it set it.
void PluginHost::TriggerInputErrorCondition(host::HalvaneError& objErr, bool&) {
    CheckThread();
    m_log.AddError(LogKind::InputError, objErr);
}

void PluginHost::TriggerOutputEvent(host::HalvaneEvent& objInputEvent) {
    CheckThread();
    m_log.AddEvent(LogKind::OutputEvent, objInputEvent);
}

void PluginHost::TriggerOutputErrorCondition(host::HalvaneError& objErr, bool&) {
    CheckThread();
    m_log.AddError(LogKind::OutputError, objErr);
}

}  // namespace zent::hosting
