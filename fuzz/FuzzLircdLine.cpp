// Lines a LIRC client sends, each read and answered against a small set of stored commands:
// every line is echoed byte for byte inside a whole reply frame whose DATA count matches its
// lines, no word holds a blank, and nothing but SEND_ONCE or SEND_START reaches the transmitter.
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FakeCommandService.h"
#include "zent/bridges/lircd/LircdCommands.h"
#include "zent/bridges/lircd/LircdLine.h"

namespace {

using namespace zent::bridges::lircd;
using zent::fuzz::Require;

// The reply frame around the echo, read back line by line.
void CheckFrame(const std::string& reply, const std::string& echo) {
    const std::string head = "BEGIN\n" + echo + "\n";
    Require(reply.rfind(head, 0) == 0, "the reply does not begin with BEGIN and the echo");
    Require(reply.size() >= head.size() + 4 && reply.compare(reply.size() - 4, 4, "END\n") == 0,
            "the reply does not end with END");
    std::string_view rest(reply);
    rest.remove_prefix(head.size());
    auto nextLine = [&rest]() {
        const std::size_t end = rest.find('\n');
        Require(end != std::string_view::npos, "a reply line has no end");
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        return line;
    };
    const std::string_view status = nextLine();
    Require(status == "SUCCESS" || status == "ERROR", "no SUCCESS or ERROR after the echo");
    std::string_view after = nextLine();
    if (after == "DATA") {
        const std::string count(nextLine());
        Require(!count.empty() && count.find_first_not_of("0123456789") == std::string::npos,
                "the DATA count is no number");
        for (unsigned long i = std::stoul(count); i > 0; --i) nextLine();
        after = nextLine();
    }
    Require(after == "END" && rest.empty(), "the frame goes on after its lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = zent::fuzz::AsText(data, size);
    testing::FakeCommandService service;
    LircdCommands commands(service, true);
    std::size_t start = 0;
    std::size_t sendsAllowed = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string text = input.substr(start, end - start);
        start = end + 1;
        const LircdLine line = ParseLircdLine(text);
        Require(line.Echo == text, "the echo differs from the line");
        for (const std::string& word : line.Words) {
            Require(!word.empty(), "an empty word");
            for (char c : word) Require(!IsLircdBlank(c), "a word holds a blank");
        }
        const CommandAnswer answer = commands.Run(line);
        if (line.Verb == LircdVerb::Blank) {
            Require(answer.Reply.empty(), "a blank line was answered");
            continue;
        }
        CheckFrame(answer.Reply, text);
        if (line.Verb == LircdVerb::SendOnce) ++sendsAllowed;
        Require(service.Sends().size() <= sendsAllowed, "a command other than SEND_ONCE sent");
    }
    return 0;
}
