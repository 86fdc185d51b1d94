// The virtual remote of the simulated interface: keys pressed into the infrared air, the
// transmitter's log, the zone the Zonbo interface reports. The simulator is thread-safe and
// these touch nothing else, so they are served on the server thread: the remote works while
// the UI thread is inside a capture.
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "WebRouting.h"
#include "zent/sim/PulseSpace.h"
#include "zent/sim/SimKavrin.h"

namespace zent::hosting::web {
namespace {

std::optional<std::int64_t> WholeNumber(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// A parameter as a whole number, `fallback` when absent; nullopt when not a number.
std::optional<std::int64_t> NumberParam(const Request& request, const char* name,
                                        std::int64_t fallback) {
    if (!request.has_param(name)) return fallback;
    return WholeNumber(request.get_param_value(name));
}

// The signal text: the "signal" field of a form, or the whole body of any other post.
std::string SignalText(const Request& request) {
    if (request.has_param("signal")) return request.get_param_value("signal");
    return request.body;
}

void Refuse(Response& response, const std::string& text) {
    Send(response, ErrorPage(400, "Not a key press", text));
}

void PressKey(sim::SimKavrin& sim, const Request& request, Response& response) {
    const sim::ParsedSignal signal = sim::ParsePulseSpaceText(SignalText(request));
    if (!signal.Ok) return Refuse(response, "The signal is not pulse/space text: " + signal.Error);
    const auto repeat = NumberParam(request, "repeat", 1);
    const auto interval = NumberParam(request, "interval", 0);
    if (!repeat || *repeat < 1 || *repeat > sim::kMostHeldFrames)
        return Refuse(response, "\"repeat\" must be a whole number from 1 to " +
                                    std::to_string(sim::kMostHeldFrames) + ".");
    if (!interval) return Refuse(response, "\"interval\" must be a whole number of microseconds.");
    std::int64_t frameMicros = 0;
    for (const std::int32_t d : signal.Durations) frameMicros += d;
    // A held key: frames start an interval apart, never overlapping.
    const std::int64_t every = std::max<std::int64_t>(*interval, frameMicros + 1);
    const sim::SimStatus status = *repeat == 1 ? sim.PutSignal(signal.Durations)
                                               : sim.PutHeldKey(signal.Durations, every, *repeat);
    if (!status.Ok) return Refuse(response, status.Error);
    SendJson(response, 200,
             nlohmann::json{{"durations", signal.Durations.size()}, {"frames", *repeat},
                            {"atMicros", sim.NowMicros()}}.dump());
}

// The kept transmissions after the cursor; "count" is the number of the latest, the cursor a
// client polls with next.
std::string SentJson(const sim::SimKavrin& sim, std::uint64_t after) {
    nlohmann::json list = nlohmann::json::array();
    const sim::SimKavrin::NumberedTransmissions sent = sim.TransmissionsAfter(after);
    std::uint64_t number = sent.FirstNumber;
    for (const sim::Transmission& t : sent.Entries) {
        list.push_back({{"index", number++},
                        {"slotMicros", t.SlotMicros},
                        {"line", t.Line},
                        {"byteCount", t.ByteCount},
                        {"startMicros", t.StartMicros},
                        {"durations", sim::MarkSpaceDurations(t)}});
    }
    return nlohmann::json{{"count", sent.Total}, {"transmissions", list}}.dump();
}

}  // namespace

void AddSimRoutes(Router& server, const RouteContext& context) {
    sim::SimKavrin* sim = context.Services.Sim;
    if (sim == nullptr) return;
    server.Post("/sim/remote", [sim](const Request& request, Response& response) {
        PressKey(*sim, request, response);
    });
    server.Get("/sim/sent", [sim](const Request& request, Response& response) {
        const auto after = NumberParam(request, "after", 0);
        if (!after) return Refuse(response, "\"after\" must be a whole number, such as 0.");
        SendJson(response, 200, SentJson(*sim, static_cast<std::uint64_t>(*after)));
    });
    server.Post("/sim/zone", [sim](const Request& request, Response& response) {
        const auto zone = WholeNumber(request.has_param("zone") ? request.get_param_value("zone")
                                                                : request.body);
        if (!zone || *zone > 8)
            return Send(response, ErrorPage(400, "Not a zone", "The zone is a number from 0 to 8."));
        sim->SetZonboReceivedZone(static_cast<std::int32_t>(*zone));
        SendJson(response, 200, nlohmann::json{{"zone", *zone}}.dump());
    });
}

}  // namespace zent::hosting::web
