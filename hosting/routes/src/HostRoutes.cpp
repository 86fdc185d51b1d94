// The host's own routes, for scripts and the tour: its state, its actions table, adding an
// event to a plug-in (through the plug-in's own editor, filled in by the host), deleting one,
// and firing an output event.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "PluginErrors.h"
#include "WebRouting.h"
#include "zent/events/EventListRow.h"
#include "zent/host/CommandStream.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/PluginEntry.h"
#include "zent/hosting/plugins/ConfigFileWatch.h"
#include "zent/hosting/plugins/EditorAnswers.h"
#include "zent/hosting/bus/EventLog.h"
#include "zent/hosting/plugins/HostActions.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/ui/ListView.h"
#include "zent/ui/UserControl.h"

namespace zent::hosting::web {
namespace {

using nlohmann::json;

// Refusals carry their text under "error", the key the failed answers below use too, so a script
// looks in one place whatever the status.
PageResult BadRequest(const std::string& text) { return JsonResult(400, {{"error", text}}); }

// A member's status number as an answer: 1 done (200), 2 cancelled in its dialog (409: not
// done, and no fault), anything else failed (500 with what the plug-in reported since before).
PageResult MemberAnswer(const EventLog& log, std::uint64_t before, std::int32_t result, json body) {
    // The body is this function's own copy and must be a JSON object, since a keyed write into an
    // array throws. The number is added in all three cases, so a client can read "result" beside
    // any status.
    body["result"] = result;
    if (result == 1) return JsonResult(200, body);
    if (result == 2) {
        body["error"] = "cancelled in the plug-in's dialog";
        return JsonResult(409, body);
    }
    // The caller must have taken "before" ahead of running the member, or errors of this run would
    // be missed. When the log holds none, the number itself is the message: a result of 0 reads
    // "the plug-in's member returned 0".
    const std::string errors = ErrorsSince(log, before);
    body["error"] = errors.empty() ? "the plug-in's member returned " + std::to_string(result) : errors;
    return JsonResult(500, body);
}

// Serves both the read route and the answer to a change, so a client that has just added or
// removed a pair gets the whole table back and needs no second request.
json ActionsJson(const HostActionTable& table) {
    json list = json::array();
    for (const HostAction& action : table.All())
        list.push_back({{"input", action.InputEventID}, {"output", action.OutputEventID}});
    return {{"file", table.File().string()}, {"actions", list}};
}

// A slot counts as running when it holds a control; the cast turns that pointer into a plain true
// or false for the JSON.
json SlotJson(const PluginSlot& slot) {
    return {{"progId", slot.ProgId}, {"running", static_cast<bool>(slot.Control)},
            {"problem", slot.Problem}, {"initialised", slot.Initialised}};
}

// The input monitor's counts of what it made of its captures; null without them.
json ReceiveJson(const PluginSlot& slot) {
    // Two cases end in null here: no control in the slot, and a control that has no counters. Null
    // lets a client tell "nothing counts" from counts that are all zero.
    const host::ReceiveCounters* c = slot.Control ? slot.Control->Counters() : nullptr;
    if (c == nullptr) return nullptr;
    return {{"captures", c->Captures}, {"recognised", c->Recognised}, {"repeats", c->Repeats},
            {"idle", c->Idle},         {"short", c->Short},           {"timing", c->Timing},
            {"family", c->Family},     {"frame", c->Frame},           {"bits", c->Bits},
            {"notStored", c->NotStored}, {"echoes", c->Echoes}, {"zone", c->Zone}};
}

// The output control sends through the Zonbo interface: a zone may be chosen.
bool OutputZonboEnabled(PluginHost& plugins) {
    // A stopped output plug-in, or one without command calls, answers false here instead of
    // failing the whole status request.
    const PluginSlot& slot = plugins.OutputSlot();
    host::ICommandCalls* commands = slot.Control ? slot.Control->Commands() : nullptr;
    return commands != nullptr && commands->ZonboEnabled();
}

// True stands for the input plug-in and false for the output one, the same meaning as the "input"
// flag passed around below. The match is exact: "Input" or an empty text gives nullopt, so callers
// must test the optional itself before its value.
std::optional<bool> WhichPlugin(const std::string& text) {
    if (text == "input") return true;
    if (text == "output") return false;
    return std::nullopt;
}

// One route both adds and removes: remove=1 takes the pair out, and any other value of "remove"
// adds it.
PageResult ChangeActions(HostActionTable& table, const Request& request) {
    const HostAction action{Param(request, "input"), Param(request, "output")};
    try {
        if (Param(request, "remove") == "1") {
            // A removal is not put through ActionProblem, so a pair that would no longer be
            // accepted can still be taken out. A pair the table does not hold is the client's
            // mistake, hence 400.
            if (!table.Remove(action)) return BadRequest("no such host action");
        } else {
            // Checked before Add, so a refused pair leaves the table as it was.
            if (auto problem = ActionProblem(action)) return BadRequest(*problem);
            table.Add(action);
        }
    } catch (const std::exception& e) {
        // An exception from the table becomes a 500 with its text here and does not leave the
        // route's handler.
        return JsonResult(500, {{"error", e.what()}});
    }
    return JsonResult(200, ActionsJson(table));
}

// Runs on the UI thread: the answer is queued just before the editor opens and never left
// behind for a later dialog.
PageResult EditEvent(HostServices services, bool input, EventMember member, std::string id,
                     EditorAnswer answer) {
    // Only the ID is known beforehand. The name and value in the answer are read from this same
    // event after the member has run.
    host::HalvaneEvent event;
    event.EventID = std::move(id);
    // Marks the place in the log before the member runs: with 41 as the last entry, only later
    // ones can explain a failure of this call.
    const std::uint64_t before = services.Log.LastSequence();
    services.Answers.Queue(std::move(answer));
    const auto result = services.Plugins.RunEventMember(input, member, event);
    // An answer still pending means that no editor took it, so the member ended without opening
    // one. This must be read before Clear, which empties the queue and would make it true every
    // time.
    const bool editorShown = services.Answers.Pending() == 0;
    // Comes before the test for a missing plug-in, so that the early return leaves no answer
    // queued either.
    services.Answers.Clear();
    if (!result) return JsonResult(503, {{"error", "that plug-in is not running"}});
    return MemberAnswer(services.Log, before, *result,
                        {{"editorShown", editorShown},
                         {"id", event.EventID},
                         {"name", event.EventName},
                         {"value", host::VariantText(event.EventValue)}});
}

// The panel's table of event mappings, by its control name.
constexpr const char* kEventTableName = "ListView1";

// The events as the plug-in's panel table shows them: name, description, command, enabled
// and zone beside each ID.
json EventRowsJson(ui::UserControl* panel) {
    json rows = json::array();
    // No panel, no control of that name or a control of another type all give an empty array; the
    // caller can still answer with the IDs alone.
    auto* table = panel != nullptr ? dynamic_cast<ui::ListView*>(panel->FindControl(kEventTableName)) : nullptr;
    if (table == nullptr) return rows;
    // The table counts its items from 1: with three rows this reads 1, 2 and 3.
    for (int i = 1; i <= table->ItemCount(); ++i) {
        const ui::ListItem& row = table->Item(i);
        // The row's own text is the event's name, while the ID sits in a sub-item. The sub-item
        // numbers must follow the panel's column order. "enabled" is true only for the exact word
        // BooleanWord gives for true, and the zone stays the text of its cell.
        rows.push_back({{"id", row.SubItem(events::kEventIDSubItem)},
                        {"name", row.Text()},
                        {"description", row.SubItem(1)},
                        {"command", row.SubItem(2)},
                        {"enabled", row.SubItem(3) == events::BooleanWord(true)},
                        {"zone", row.SubItem(4)}});
    }
    return rows;
}

// The IDs come from the plug-in and the rows from its panel, two separate sources, so "rows" can
// be empty while "ids" is not. It reads a panel's controls and therefore belongs on the UI thread.
PageResult EventIds(HostServices services, bool input) {
    const auto ids = services.Plugins.EventIds(input);
    if (!ids) return JsonResult(503, {{"error", "that plug-in is not running"}});
    ui::UserControl* panel = input ? services.Plugins.InputPanel() : services.Plugins.OutputPanel();
    return JsonResult(200, {{"ids", *ids}, {"rows", EventRowsJson(panel)}});
}

// A deleted event takes the host actions that name it along: they could fire nothing any more.
PageResult DeleteEvent(HostServices services, bool input, std::string id) {
    host::HalvaneEvent event;
    // Copied, not moved: RemoveNaming still needs the ID after the member has run.
    event.EventID = id;
    const std::uint64_t before = services.Log.LastSequence();
    const auto result = services.Plugins.RunEventMember(input, EventMember::Delete, event);
    if (!result) return JsonResult(503, {{"error", "that plug-in is not running"}});
    json removed = json::array();
    // The host actions go only once the plug-in reports the event deleted. After a cancelled or
    // failed delete they stay, and "removedActions" is an empty array.
    if (*result == 1) {
        try {
            for (const HostAction& action : services.Actions.RemoveNaming(input, id))
                removed.push_back({{"input", action.InputEventID}, {"output", action.OutputEventID}});
        } catch (const std::exception& e) {
            // By now the event is gone and is not brought back, so the error says which half was
            // done. "result" is 1 here although the status is 500.
            return JsonResult(500, {{"result", *result},
                                    {"error", std::string("the event was deleted, but the host actions "
                                                          "naming it were not removed: ") + e.what()}});
        }
    }
    return MemberAnswer(services.Log, before, *result, {{"removedActions", removed}});
}

}  // namespace

// The two /host/actions routes touch no plug-in and answer in the handler itself; the others go
// through OnUi. The handlers keep a reference to the table, which must outlive the server's
// routes. DeleteEvent changes that same table from the UI thread.
void AddHostRoutes(Router& server, const RouteContext& context) {
    HostActionTable& table = context.Services.Actions;
    server.Get("/host/actions", [&table](const Request&, Response& response) {
        Send(response, JsonResult(200, ActionsJson(table)));
    });
    server.Post("/host/actions", [&table](const Request& request, Response& response) {
        Send(response, ChangeActions(table, request));
    });

    // Each OnUi route has two steps: the outer function reads the request and may set a refusal,
    // and the call it returns does the work on the UI thread. The flag is false for routes that
    // only read and true for those that change or fire something.
    OnUi(server, "/host/status", false, context,
         [](HostServices services, const Request&, std::optional<PageResult>&) -> UiCall {
             return [services]() mutable {
                 auto* input = services.Plugins.Input();
                 json status{{"input", SlotJson(services.Plugins.InputSlot())},
                             {"output", SlotJson(services.Plugins.OutputSlot())},
                             {"monitoring", input != nullptr && input->InputMonitoring()},
                             {"receive", ReceiveJson(services.Plugins.InputSlot())},
                             {"zonbo", OutputZonboEnabled(services.Plugins)}};
                 // Without a configuration watch the key is left out altogether, so clients must
                 // test for its presence.
                 if (services.Config != nullptr)
                     status["configuration"] = {{"file", services.Config->File().string()},
                                                {"present", services.Config->Present()}};
                 return JsonResult(200, status);
             };
         });
    OnUi(server, "/host/events", false, context,
         [](HostServices services, const Request& request,
            std::optional<PageResult>& refused) -> UiCall {
             const auto input = WhichPlugin(Param(request, "plugin"));
             if (!input) refused = BadRequest("\"plugin\" must be input or output");
             // A call is returned even after a refusal, so value_or fills the gap without reading
             // an empty optional. It is no default plug-in: the client gets the 400 for leaving it
             // out.
             const bool isInput = input.value_or(true);
             return [services, isInput] { return EventIds(services, isInput); };
         });
    // Adding and changing: the plug-in's own editor, filled in by the host.
    for (const auto& route : {std::pair{"/host/events", EventMember::Add},
                              std::pair{"/host/events/change", EventMember::Modify}}) {
        // Named, not a structured binding: the lambdas capture it (clang 14 refuses those).
        const EventMember member = route.second;
        OnUi(server, route.first, true, context,
             [member](HostServices services, const Request& request,
                      std::optional<PageResult>& refused) -> UiCall {
                 const auto input = WhichPlugin(Param(request, "plugin"));
                 const std::string id = Param(request, "id");
                 // The zone starts at 0 and is set below. Only the exact text "0" disables the
                 // event; "false" or "no" leaves it enabled.
                 EditorAnswer answer{Param(request, "name"), Param(request, "description"),
                                     Param(request, "protocol"), Param(request, "command"), 0,
                                     Param(request, "enabled") != "0"};
                 const std::string zone = Param(request, "zone");
                 // The first problem found is the one reported: the plug-in, then the ID and name,
                 // then the zone, which must be a single digit, so "9" and "12" are both refused.
                 if (!input) refused = BadRequest("\"plugin\" must be input or output");
                 else if (id.empty() || answer.Name.empty()) refused = BadRequest("\"id\" and \"name\" are needed");
                 else if (!zone.empty() && (zone.size() != 1 || zone[0] < '0' || zone[0] > '8'))
                     refused = BadRequest("\"zone\" must be a number from 0 to 8");
                 // Turns the digit into its number: '5' - '0' is 5. An empty zone keeps the 0 from
                 // above. The line also runs for a zone just refused, where its value does not
                 // matter.
                 if (!zone.empty()) answer.Zone = zone[0] - '0';
                 const bool isInput = input.value_or(true);
                 // Captured by value, because the call gets no request to read from and must carry
                 // its own texts.
                 return [services, isInput, member, id, answer] {
                     return EditEvent(services, isInput, member, id, answer);
                 };
             });
    }
    OnUi(server, "/host/events/delete", true, context,
         [](HostServices services, const Request& request,
            std::optional<PageResult>& refused) -> UiCall {
             const auto input = WhichPlugin(Param(request, "plugin"));
             const std::string id = Param(request, "id");
             // Only the presence of an ID is checked here; whether such an event exists is for the
             // plug-in's delete member to say.
             if (!input || id.empty()) refused = BadRequest("\"plugin\" and \"id\" are needed");
             const bool isInput = input.value_or(true);
             return [services, isInput, id] { return DeleteEvent(services, isInput, id); };
         });
    OnUi(server, "/host/fire", true, context,
         [](HostServices services, const Request& request,
            std::optional<PageResult>& refused) -> UiCall {
             const std::string id = Param(request, "id");
             if (id.empty()) refused = BadRequest("\"id\" is needed");
             return [services, id]() mutable {
                 // The answer is 200 whatever number comes back, unlike MemberAnswer, so a client
                 // must look at "result" to learn how the firing went.
                 const std::int32_t result = services.Plugins.FireOutputEvent(id, "fired through the web");
                 return JsonResult(200, {{"result", result}});
             };
         });
}

}  // namespace zent::hosting::web
