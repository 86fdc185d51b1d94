// The payloads: send and fire messages, well formed or not, and what is published.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "zent/mqtt/MqttMessages.h"

namespace zent::mqtt {
namespace {

using nlohmann::json;

// One accepted payload and the request it must become. Zone and Count hold the expected result
// even when the payload names neither, which is 0 and 1.
struct GoodSend {
    std::string Payload;
    std::string Protocol;
    std::string Command;
    int Zone;
    int Count;
};

// Both accepted forms are covered, plain text and a JSON object. Plain text loses its surrounding
// whitespace and splits at the first ampersand, so "NEC&Vol&Up" gives protocol NEC and command
// Vol&Up. Zone 8 and count 20 are the highest values taken; 9 and 21 are refused in the next test.
TEST(MqttMessages, SendMessagesThatAreWellFormed) {
    const std::vector<GoodSend> cases = {
        {"NEC&VolUp", "NEC", "VolUp", 0, 1},
        {"  NEC&VolUp\n", "NEC", "VolUp", 0, 1},
        {"NEC&Vol&Up", "NEC", "Vol&Up", 0, 1},
        {R"({"protocol":"NEC","command":"VolUp"})", "NEC", "VolUp", 0, 1},
        {R"({"protocol":"SONY","command":"Power","zone":8,"count":3})", "SONY", "Power", 8, 3},
        {R"({"command":"Power","protocol":"SONY","zone":0,"count":20})", "SONY", "Power", 0, 20},
    };
    for (const GoodSend& c : cases) {
        const auto parsed = ParseSendMessage(c.Payload);
        const auto* request = std::get_if<hosting::SendRequest>(&parsed);
        // A null pointer means the variant holds something other than a request, and ASSERT ends
        // the test before it is dereferenced. The streamed text is evaluated only on failure, so
        // std::get does not throw for a good payload.
        ASSERT_NE(request, nullptr) << c.Payload << ": " << std::get<CommandProblem>(parsed).Text;
        EXPECT_EQ(request->Protocol, c.Protocol) << c.Payload;
        EXPECT_EQ(request->Command, c.Command) << c.Payload;
        EXPECT_EQ(request->Zone, c.Zone) << c.Payload;
        EXPECT_EQ(request->Count, c.Count) << c.Payload;
        EXPECT_EQ(request->Origin, "mqtt");
    }
}

// Each row pairs a payload with a fragment of the reason it must produce. A quoted string is valid
// JSON but no object, so its ampersand does not rescue it. The count 99999999999 does not fit a
// 32-bit int and must still be refused as a count. The last row has no ampersand either, so
// expecting "too long" shows that the length is judged before the form.
TEST(MqttMessages, SendMessagesThatAreRefusedWithAReason) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "empty"},
        {"   ", "empty"},
        {"NEC", "PROTOCOL&COMMAND"},
        {"&VolUp", "PROTOCOL&COMMAND"},
        {"NEC&", "PROTOCOL&COMMAND"},
        {"NEC&Vol\x01Up", "control character"},
        {"{", "not valid JSON"},
        {"[1,2]", "JSON object"},
        {R"("NEC&VolUp")", "JSON object"},
        {R"({"protocol":"NEC"})", "needs"},
        {R"({"protocol":"","command":"VolUp"})", "non-empty"},
        {R"({"protocol":5,"command":"VolUp"})", "non-empty"},
        {R"({"protocol":"NEC","command":"VolUp","zone":9})", "zone"},
        {R"({"protocol":"NEC","command":"VolUp","zone":-1})", "zone"},
        {R"({"protocol":"NEC","command":"VolUp","zone":"2"})", "zone"},
        {R"({"protocol":"NEC","command":"VolUp","zone":1.5})", "zone"},
        {R"({"protocol":"NEC","command":"VolUp","count":0})", "count"},
        {R"({"protocol":"NEC","command":"VolUp","count":21})", "count"},
        {R"({"protocol":"NEC","command":"VolUp","count":99999999999})", "count"},
        {R"({"protocol":"NEC","command":"VolUp","repeat":2})", "unknown field"},
        {std::string(kMaxCommandBytes + 1, 'a'), "too long"},
    };
    for (const auto& [payload, reason] : cases) {
        const auto parsed = ParseSendMessage(payload);
        const auto* problem = std::get_if<CommandProblem>(&parsed);
        ASSERT_NE(problem, nullptr) << payload;
        // Searching for a fragment leaves the rest of the wording free to change, while still
        // proving that the payload failed for the intended reason.
        EXPECT_NE(problem->Text.find(reason), std::string::npos) << payload << ": " << problem->Text;
    }
}

TEST(MqttMessages, FireMessages) {
    // std::get throws if the parser returned a problem, which fails the test. The name comes back
    // without its leading space and newline.
    EXPECT_EQ(std::get<std::string>(ParseFireMessage(" tour-amp-up\n")), "tour-amp-up");
    EXPECT_TRUE(std::holds_alternative<CommandProblem>(ParseFireMessage("")));
    EXPECT_TRUE(std::holds_alternative<CommandProblem>(ParseFireMessage("a\x02")));
    // One byte over the limit that send messages have as well.
    EXPECT_TRUE(std::holds_alternative<CommandProblem>(
        ParseFireMessage(std::string(kMaxCommandBytes + 1, 'x'))));
}

TEST(MqttMessages, ReceivedCommandAsJson) {
    host::ReceivedCommand known;
    known.Known = true;
    known.Protocol = "NEC";
    known.Command = "VolUp";
    known.Code = "G0101";
    known.Family = 0;
    known.Repeat = 2;
    // Comparing parsed values makes key order and spacing irrelevant, while a surplus or missing
    // field still fails. Repeat is published under the key "hold".
    const json message = json::parse(ReceivedJson(known, "25-Dec-2026 09:05:07"));
    EXPECT_EQ(message, json::parse(R"({"protocol":"NEC","command":"VolUp","code":"G0101",
                                      "family":0,"hold":2,"time":"25-Dec-2026 09:05:07"})"));

    // Known is left at its default here. The names must then be absent rather than empty, while
    // the code is still published and the untouched Repeat appears as hold 0.
    host::ReceivedCommand unknown;
    unknown.Code = "G1";
    unknown.Family = 2;
    const json other = json::parse(ReceivedJson(unknown, "t"));
    EXPECT_FALSE(other.contains("protocol"));
    EXPECT_FALSE(other.contains("command"));
    EXPECT_EQ(other["code"], "G1");
    EXPECT_EQ(other["hold"], 0);

    // The event form carries the command name as event_type, with the same hold count.
    const json event = json::parse(EventJson(known, "t"));
    EXPECT_EQ(event["event_type"], "VolUp");
    EXPECT_EQ(event["hold"], 2);
}

TEST(MqttMessages, NamesThatAreNotUtf8StillMakeValidJson) {
    host::ReceivedCommand command;
    command.Known = true;
    command.Protocol = "NEC";
    // The byte 0xFF never occurs in UTF-8, and nlohmann's dump throws on such text by default, so
    // the function has to handle it itself.
    command.Command = std::string("Vol\xFF", 4);
    EXPECT_TRUE(json::accept(ReceivedJson(command, "t")));
}

TEST(MqttMessages, ResultCarriesTheCorrelation) {
    // The last field is the correlation. When it is empty the key is left out altogether, since
    // the comparison below covers the whole object.
    const json plain = json::parse(ResultJson({"send", 1, "Command sent successfully!", ""}));
    EXPECT_EQ(plain, json::parse(R"({"request":"send","status":1,"line":"Command sent successfully!"})"));
    const json answered = json::parse(ResultJson({"fire", 0, "no", "req-7"}));
    EXPECT_EQ(answered["correlation"], "req-7");
}

}  // namespace
}  // namespace zent::mqtt
