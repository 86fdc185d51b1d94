// A message on the MQTT bridge's send or fire topic: any bytes are either a request within
// the documented bounds or a refusal with a reason, never a crash; the answer on `result` is
// always valid JSON.
#include <nlohmann/json.hpp>

#include <variant>

#include "FuzzCheck.h"
#include "zent/mqtt/MqttMessages.h"

using zent::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string payload = zent::fuzz::AsText(data, size);
    const auto send = zent::mqtt::ParseSendMessage(payload);
    std::string line;
    if (const auto* request = std::get_if<zent::hosting::SendRequest>(&send)) {
        Require(!request->Protocol.empty() && !request->Command.empty(), "a send without names");
        Require(request->Zone >= 0 && request->Zone <= zent::mqtt::kMaxZone, "a zone out of bounds");
        Require(request->Count >= 1 && request->Count <= zent::mqtt::kMaxSendCount,
                "a count out of bounds");
        line = request->Protocol + "&" + request->Command;
    } else {
        line = std::get<zent::mqtt::CommandProblem>(send).Text;
        Require(!line.empty(), "a refusal without a reason");
    }
    const auto fire = zent::mqtt::ParseFireMessage(payload);
    if (const auto* id = std::get_if<std::string>(&fire)) Require(!id->empty(), "an empty event ID");
    const std::string answer = zent::mqtt::ResultJson({"send", 0, line, payload});
    Require(nlohmann::json::accept(answer), "the answer is not valid JSON");
    return 0;
}
