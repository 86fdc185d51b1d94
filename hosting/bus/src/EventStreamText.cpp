/*
 * Writes bus entries as Server-Sent Events text and reads back the point from which a reconnecting
 * client resumes. The sequence sent as the id is the number StreamResumePoint later parses, and is
 * of the same kind as the one SubscribeAfter takes.
 */
#include "zent/hosting/bus/EventStreamText.h"

#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>

namespace zent::hosting {
namespace {

using nlohmann::json;

// The keys match those LogJson uses for errors, so a client can read both alike.
json ErrorJson(const host::HalvaneError& e) {
    return {{"Detail", e.Detail},         {"ErrorTime", e.ErrorTime},     {"Procedure", e.Procedure},
            {"ModuleName", e.ModuleName}, {"Number", e.Number},           {"Description", e.Description}};
}

json ReceivedJson(const host::ReceivedCommand& r, bool echo) {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(r.Time.time_since_epoch()).count();
    return {{"known", r.Known},   {"protocol", r.Protocol}, {"command", r.Command},
            {"code", r.Code},     {"family", r.Family},     {"repeat", r.Repeat},
            {"monotonicMicros", micros}, {"echo", echo}};
}

json SendJson(const SendRecord& s) {
    return {{"protocol", s.Protocol}, {"command", s.Command}, {"zone", s.Zone},
            {"count", s.Count},       {"origin", s.Origin},   {"status", s.Outcome.Status},
            {"line", s.Outcome.Line}};
}

std::optional<std::uint64_t> WholeNumber(const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "12" gives 12, while "12x", " 12", "-1" and a number too
    // large for 64 bits give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string BusEntryJson(const BusEntry& entry) {
    json item{{"seq", entry.Sequence}, {"time", entry.Time}, {"kind", BusKindName(entry.Kind)},
              {"id", entry.EventID},   {"value", entry.Value}};
    // Every entry has an Error member, filled or not, so the kind decides whether it is written.
    // Received and Send are optional and speak for themselves.
    if (entry.Kind == BusKind::InputError || entry.Kind == BusKind::OutputError)
        item["error"] = ErrorJson(entry.Error);
    if (entry.Received) item["received"] = ReceivedJson(*entry.Received, entry.Echo);
    if (entry.Send) item["send"] = SendJson(*entry.Send);
    // dump() never breaks a line, so the object is always one data line.
    return item.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string StreamEventText(const BusEntry& entry) {
    // The empty line at the end is what makes the client deliver the event.
    return "id: " + std::to_string(entry.Sequence) + "\nevent: " + BusKindName(entry.Kind) +
           "\ndata: " + BusEntryJson(entry) + "\n\n";
}

std::string StreamMissedText(std::uint64_t missed) {
    // It has no id line, so the client's Last-Event-ID stays at the last real entry and a
    // reconnect resumes from there.
    return "event: missed\ndata: {\"missed\":" + std::to_string(missed) + "}\n\n";
}

std::string StreamHeartbeatText() { return ": keep-alive\n\n"; }

std::optional<std::uint64_t> StreamResumePoint(const std::string& lastEventId,
                                               const std::string& afterParam) {
    // A header that is present but malformed does not fall back to the parameter: "abc" with after
    // "5" gives nothing, not 5.
    if (!lastEventId.empty()) return WholeNumber(lastEventId);
    if (!afterParam.empty()) return WholeNumber(afterParam);
    return std::nullopt;
}

}  // namespace zent::hosting
