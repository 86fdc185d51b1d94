// Adding, changing and deleting event mappings: the event editor, the collection's save and
// the table row.
#include "zent/editor/frmEvent.h"
#include "zent/engine/ZentError.h"
#include "zent/input/Zent.h"
#include "zent/plugin/EventRows.h"

namespace zent::input {
namespace {

constexpr std::int32_t kSaved = 1;
constexpr std::int32_t kFailed = 0;
// Distinct from kFailed: the person closed the editor without accepting, and no error is reported.
constexpr std::int32_t kCancelled = 2;

// Copies the edited fields to the host's event, the infrared command going into EventValue.
// EventID is left out because the record took it from that same event.
void WriteBack(host::HalvaneEvent& objInputEvent, const events::clsZentEvent& record) {
    objInputEvent.EventName = record.EventName;
    objInputEvent.EventDescription = record.EventDescription;
    objInputEvent.EventValue = record.IRCommand;
}

std::unique_ptr<editor::frmEvent> NewEditor(ui::UiHost& ui, engine::ZentMod& engine) {
    // The editor lists the commands the file holds now.
    engine.RefreshConfig();
    return ui::Make<editor::frmEvent>(ui, engine, editor::EditorFlavour::Input);
}

// The member's result, or 0 after a failure that the host is told of.
template <class Action>
std::int32_t Reported(plugin::HostErrorPath& errors, const char* procedure, Action&& action) {
    // Only an exception reaches the error path here. A Save that returns false also ends as 0, but
    // without a report from this function.
    try {
        return action();
    } catch (const std::exception& failure) {
        errors.Report(failure, procedure);
        return kFailed;
    }
}

}  // namespace

std::int32_t Zent::InputAddEvent(host::HalvaneEvent& objInputEvent) {
    return Reported(m_errors, "InputAddEvent", [&] { return AddEvent(objInputEvent); });
}

std::int32_t Zent::AddEvent(host::HalvaneEvent& objInputEvent) {
    const auto editor = NewEditor(m_ui, m_engine);
    auto record = std::make_shared<events::clsZentEvent>();
    record->EventID = objInputEvent.EventID;
    // The editor fills the record. Leaving here stores nothing, adds no row and does not touch the
    // host's event.
    if (!editor->ShowMe(0, *record)) return kCancelled;
    if (!m_EventCollection.Save(0, record)) return kFailed;
    WriteBack(objInputEvent, *record);
    // Only a stored mapping gets a row: the monitor raises what the table holds.
    plugin::AppendEventRow(m_panel->ListView1, *record);
    return kSaved;
}

std::int32_t Zent::InputModifyEvent(host::HalvaneEvent& objInputEvent) {
    return Reported(m_errors, "InputModifyEvent", [&] { return ModifyEvent(objInputEvent); });
}

std::int32_t Zent::ModifyEvent(host::HalvaneEvent& objInputEvent) {
    const auto editor = NewEditor(m_ui, m_engine);
    const events::EventRecord record =
        m_EventCollection.Item(events::EventKey(objInputEvent.EventID));
    // The host may name an event that the collection does not hold. The throw is caught in
    // Reported, which tells the host and returns 0.
    if (!record)
        throw engine::ZentError(host::error_number::kInvalidArgument,
                                "Invalid procedure call or argument");
    record->EventID = objInputEvent.EventID;
    std::int32_t result = kCancelled;
    if (editor->ShowMe(1, *record)) {
        // kSaveModify marks a change to a stored event, where AddEvent passes 0. The host's event
        // is written only after the save succeeded.
        result = m_EventCollection.Save(events::kSaveModify, record) ? kSaved : kFailed;
        if (result == kSaved) WriteBack(objInputEvent, *record);
    }
    // Runs on each of the three results, cancelled and failed included, whereas AddEvent touches
    // the table only after a save.
    plugin::RefreshEventRow(m_panel->ListView1, *record);
    return result;
}

std::int32_t Zent::InputDeleteEvent(host::HalvaneEvent& objInputEvent) {
    // No editor is needed: the table, the collection and the database are handed over together
    // with the ID, and the result goes to the host unchanged.
    return Reported(m_errors, "InputDeleteEvent", [&] {
        return plugin::DeleteEvent(m_panel->ListView1, m_EventCollection, m_data,
                                   objInputEvent.EventID);
    });
}

}  // namespace zent::input
