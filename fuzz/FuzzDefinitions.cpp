// Remote definitions as their readers meet them: the same bytes as lircd.conf text and as
// Pronto hex. What reads is written back and must read the same; a remote becomes a section
// plan or a refusal with its reason, and a plan's patterns and codes are binary text.
#include <algorithm>
#include <string>

#include "FuzzCheck.h"
#include "zent/formats/LircdRemote.h"
#include "zent/formats/LircdToSection.h"
#include "zent/formats/ProntoCode.h"
#include "zent/formats/SlotFit.h"

namespace {

using zent::fuzz::Require;

// An empty text passes, so callers that need at least one digit check for that separately.
bool Binary(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
}

void CheckPlan(const zent::formats::PlanResult& result) {
    // Exactly one of the two must be present: a plan with a refusal text fails here just as a
    // result with neither does.
    Require(result.Plan.has_value() != !result.Refusal.empty(), "neither a plan nor a reason, or both");
    if (!result.Plan) return;
    const zent::engine::ProtocolDefinition& s = result.Plan->Section;
    Require(s.SendPls >= zent::formats::kShortestSlotMicros, "a slot shorter than a send takes");
    Require(!s.BitG.empty() && !s.Bit0.empty() && !s.Bit1.empty(), "an empty pattern");
    Require(Binary(s.BitG) && Binary(s.Bit0) && Binary(s.Bit1), "a pattern that is not binary");
    // So 1 to 16 fail here, while 0 and 17 pass.
    Require(s.Repeat == 0 || s.Repeat > 16, "REPEAT the protocol editor refuses");
    // Unlike REPEAT, a value of 1 passes as well; 2 to 16 fail.
    Require(s.GRepeat <= 1 || s.GRepeat > 16, "GREPEAT the protocol editor refuses");
    for (const zent::formats::ImportedCommand& c : result.Plan->Commands)
        Require(!c.Bits.empty() && Binary(c.Bits), "a code that is not binary");
}

void Lircd(const std::string& text) {
    const zent::formats::LircdParse parsed = zent::formats::ParseLircdConf(text);
    Require(parsed.Ok == parsed.Error.empty(), "a refusal without its reason, or a reason kept");
    if (!parsed.Ok) return;
    const zent::formats::LircdParse again = zent::formats::ParseLircdConf(zent::formats::FormatLircdConf(parsed.Remotes));
    Require(again.Ok && again.Remotes.size() == parsed.Remotes.size(), "written back, the remotes do not read");
    for (std::size_t i = 0; i < parsed.Remotes.size(); ++i) {
        zent::formats::LircdRemote expected = parsed.Remotes[i];
        expected.Line = again.Remotes[i].Line;
        // The reading's notes (a button defined again, set aside) are about the text read,
        // not the remote: what is written back holds only what was kept.
        expected.Notes = again.Remotes[i].Notes;
        Require(again.Remotes[i] == expected, "written back, a remote reads differently");
        CheckPlan(zent::formats::ConvertLircdRemote(parsed.Remotes[i]));
    }
}

// The same round trip for Pronto text, followed by the durations of the code that was read. A
// refusal at either stage ends the check, provided it carries its reason.
void Pronto(const std::string& text) {
    const zent::formats::ProntoParse parsed = zent::formats::ParseProntoCode(text);
    Require(parsed.Code.has_value() == parsed.Error.empty(), "a Pronto refusal without its reason");
    if (!parsed.Code) return;
    const zent::formats::ProntoParse again = zent::formats::ParseProntoCode(zent::formats::FormatProntoCode(*parsed.Code));
    Require(again.Code && *again.Code == *parsed.Code, "written back, the Pronto code reads differently");
    // It must start empty, since an empty text after the call is what stands for success in the
    // check below.
    std::string why;
    const auto signal = zent::formats::ProntoDurations(*parsed.Code, &why);
    Require(signal.has_value() == why.empty(), "Pronto durations without a reason");
    if (!signal) return;
    // Either part may be empty and passes; a duration that is present must be above 0.
    for (const auto* part : {&signal->Once, &signal->Repeat})
        Require(std::all_of(part->begin(), part->end(), [](std::int32_t d) { return d > 0; }), "a duration of 0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = zent::fuzz::AsText(data, size);
    // Lircd returns early when it refuses the text, but the Pronto reader still gets the same
    // bytes.
    Lircd(text);
    Pronto(text);
    return 0;
}
