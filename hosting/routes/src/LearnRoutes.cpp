// Learning a key through the input plug-in: start a learn, ask how it stands, cancel it, and
// store the learnt code under a name. Every call runs on the UI thread; a learn that listens
// leaves that thread free between its looks at the receiver, so these answer at once.
#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "WebRouting.h"
#include "zent/host/CommandStream.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/LearnCalls.h"
#include "zent/host/PluginEntry.h"
#include "zent/hosting/plugins/PluginHost.h"

namespace zent::hosting::web {
namespace {

using nlohmann::json;

// How long a learn listens when the request does not say, and the longest it may ask for.
constexpr int kDefaultLearnSeconds = 10;
// Used both for the check in LearnSeconds and in the text of the refusal, so a change here keeps
// the two in step.
constexpr int kLongestLearnSeconds = 60;

// These words are what clients compare "phase" with, so changing one breaks them. A phase without
// a case of its own falls through to "idle", which would look like no learn at all; a new phase
// needs its line here.
const char* PhaseName(host::LearnPhase phase) {
    switch (phase) {
    case host::LearnPhase::Idle: return "idle";
    case host::LearnPhase::Listening: return "listening";
    case host::LearnPhase::Captured: return "captured";
    case host::LearnPhase::TimedOut: return "timedOut";
    case host::LearnPhase::Cancelled: return "cancelled";
    case host::LearnPhase::Refused: return "refused";
    }
    return "idle";
}

// Status, start and cancel all answer in this one shape. The "key" object is there in every phase,
// so a client goes by "phase" and not by the presence of a key.
json StateJson(const host::LearnState& state, bool monitoring) {
    const host::LearnedKey& key = state.Key;
    return {{"phase", PhaseName(state.Phase)},
            {"attempt", state.Attempt},
            {"message", state.Message},
            {"monitoring", monitoring},
            {"protocols", state.Protocols},
            {"key",
             {{"samples", key.Samples},
              {"microsPerSample", key.MicrosPerSample},
              {"family", key.Family},
              {"familyName", key.FamilyName},
              {"code", key.Code},
              {"bitCount", key.BitCount},
              {"repeated", key.Repeated},
              {"validated", key.Validated},
              {"known", key.Known},
              {"protocol", key.Protocol},
              {"command", key.Command},
              {"verdict", key.Verdict}}}};
}

// The learn timeout in seconds: absent means the default; anything else must be a whole
// number from 1 to the longest.
std::optional<int> LearnSeconds(const std::string& text) {
    if (text.empty()) return kDefaultLearnSeconds;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "10s" stops at the s and is refused. So are " 10" and
    // "+10", as from_chars skips neither blanks nor a plus sign, and a number too large for an int
    // comes back as an error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Both ends are allowed: 1 and 60 pass, 0 and 61 do not. A text such as "-5" parses well and
    // is turned away here.
    if (value < 1 || value > kLongestLearnSeconds) return std::nullopt;
    return value;
}

// The shared way into the plug-in for all learn routes: it finds the learn calls, answers 503 when
// there are none, and otherwise runs the work before returning.
template <class Work>
PageResult WithLearning(HostServices services, Work work) {
    const PluginSlot& slot = services.Plugins.InputSlot();
    host::ILearnCalls* learn = slot.Control ? slot.Control->Learning() : nullptr;
    if (learn == nullptr) return JsonResult(503, {{"error", "the input plug-in is not running"}});
    auto* input = services.Plugins.Input();
    // Monitoring is handed over as a function, not a value, so the work reads it when it wants it,
    // such as after a learn has started. Without an input plug-in it gives false.
    return work(*learn, [input] { return input != nullptr && input->InputMonitoring(); });
}

}  // namespace

void AddLearnRoutes(Router& server, const RouteContext& context) {
    // The same path is registered twice: this one only reports the state, the next one starts a
    // learn.
    OnUi(server, "/host/learn", false, context,
         [](HostServices services, const Request&, std::optional<PageResult>&) -> UiCall {
             return [services] {
                 return WithLearning(services, [](host::ILearnCalls& learn, auto monitoring) {
                     return JsonResult(200, StateJson(learn.LearnStatus(), monitoring()));
                 });
             };
         });
    OnUi(server, "/host/learn", true, context,
         [](HostServices services, const Request& request, std::optional<PageResult>& refused) -> UiCall {
             const std::optional<int> seconds = LearnSeconds(Param(request, "timeout"));
             if (!seconds)
                 refused = JsonResult(400, {{"error", "\"timeout\" must be a whole number of seconds from 1 to " +
                                                          std::to_string(kLongestLearnSeconds)}});
             // After a refusal there are no seconds, so the default stands in to let the call be
             // built; the client still gets the 400.
             const std::chrono::seconds timeout{seconds.value_or(kDefaultLearnSeconds)};
             return [services, timeout] {
                 return WithLearning(services, [timeout](host::ILearnCalls& learn, auto monitoring) {
                     // Kept in a variable so that the learn starts before monitoring is read. As
                     // two arguments of one call their order would be open in C++, and the answer
                     // could show monitoring as it was before the start.
                     const host::LearnState state = learn.StartLearn(timeout);
                     return JsonResult(200, StateJson(state, monitoring()));
                 });
             };
         });
    OnUi(server, "/host/learn/cancel", true, context,
         [](HostServices services, const Request&, std::optional<PageResult>&) -> UiCall {
             return [services] {
                 return WithLearning(services, [](host::ILearnCalls& learn, auto monitoring) {
                     // Cancelled first and monitoring read afterwards, for the same reason as in
                     // the start route.
                     const host::LearnState state = learn.CancelLearn();
                     return JsonResult(200, StateJson(state, monitoring()));
                 });
             };
         });
    OnUi(server, "/host/learn/store", true, context,
         [](HostServices services, const Request& request, std::optional<PageResult>& refused) -> UiCall {
             const std::string protocol = Param(request, "protocol");
             const std::string name = Param(request, "name");
             // Only the protocol is required here; an empty name goes on to StoreLearned as it is.
             if (protocol.empty()) refused = JsonResult(400, {{"error", "\"protocol\" is needed"}});
             return [services, protocol, name] {
                 // Capturing by reference is enough, as WithLearning runs this work before it
                 // returns, while the outer call still holds both texts.
                 return WithLearning(services, [&](host::ILearnCalls& learn, auto) {
                     const host::LearnStoreResult result = learn.StoreLearned(protocol, name);
                     // A code that was not stored gives 409 with the plug-in's message, which
                     // keeps it apart from the 503 of a plug-in that is not running.
                     return JsonResult(result.Stored ? 200 : 409,
                                       {{"stored", result.Stored}, {"message", result.Message},
                                        {"protocol", protocol}, {"name", name}});
                 });
             };
         });
}

}  // namespace zent::hosting::web
