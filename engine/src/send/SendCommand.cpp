// Sending a stored command: protocol values and code from ConfigText, the Zonbo zone, the
// pulse train, the driver and the status line.
#include "../config/SectionScan.h"
#include "zent/driver/Kavrin.h"
#include "zent/engine/PulseText.h"
#include "zent/engine/SendStatus.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

constexpr std::size_t kFewestBytes = 5;
constexpr std::int32_t kShortestSlotMicros = 100;
constexpr std::int32_t kIrMouseFlag = 8;

struct Beeps {
    static constexpr std::int32_t kStartHz = 5000, kStartMs = 50;
    static constexpr std::int32_t kDoneHz = 2000, kDoneMs = 50;
    static constexpr std::int32_t kErrorHz = 1000, kErrorMs = 500;
};

}  // namespace

// Turns a ZentError into a status line; other exceptions pass on to the caller.
std::string ZentMod::SendCommand() {
    try {
        return SendStoredCommand();
    } catch (const ZentError&) {
        // A position past the 16-bit limit: the send is abandoned as a parameter error.
        return FailSend(kParameterError);
    }
}

// StatusLine also sets LastStatusColour, so text and colour both describe the failure.
std::string ZentMod::FailSend(std::int16_t code) {
    LastStatus = StatusLine(code);
    if (Settings.BeepOn) m_driver.SpeakBeep(Beeps::kErrorHz, Beeps::kErrorMs);
    return LastStatus;
}

std::string ZentMod::SendStoredCommand() {
    const auto fail = [this](std::int16_t code) { return FailSend(code); };
    if (CurrentProtocol.empty() || CurrentCommand.empty()) return fail(kSelectFirst);
    const Position g = FindAfter("[General]", ConfigText, 1);
    if (g == 0) return fail(kParameterError);
    ProtocolDefinition def;
    const Position p = ReadProtocolDefinition(CurrentProtocol, def, g);
    if (p == 0) return fail(kParameterError);
    // Copied only after a successful read, so a failed lookup leaves the previous protocol values
    // in place.
    Protocol = def;

    // Positions here are 1-based with 0 for not found; the searches below take a 0-based index.
    const std::size_t from = static_cast<std::size_t>(p) - 1;
    const std::optional<CommandLine> line = FindCommandNamed(ConfigText, CurrentCommand, from);
    if (!line) return fail(kParameterError);
    const std::size_t next = NextSectionStart(ConfigText, from);
    // A file without a next section header cannot say the command is this protocol's.
    if (next == std::string::npos || line->Start > next) return fail(kLoadFirst);

    if (Settings.ZonboEnabled > 0 && CurrentZone != 0) {
        // Tested before SelectZone so that an unusable zone reports a parameter error, not a
        // failed interface.
        if (ZoneByte(CurrentZone) == 0) return fail(kParameterError);
        if (!SelectZone(CurrentZone)) return fail(kZonboFailed);
        LastStatus = StatusLine(kZoneSent);
    }

    // A copy without the code's first character, because BuildPulseString may write the toggle
    // into it.
    std::string bits(line->Code.substr(1));
    std::string pulses = BuildPulseString(bits);
    // Fills the last byte with off slots: 50 slots get 6 more, while 48 get none thanks to the
    // outer remainder.
    pulses.append((8 - pulses.size() % 8) % 8, '0');
    const std::string bytes = PackPulses(pulses);
    // Five bytes means at least 33 slots before padding. This also stops the empty string that
    // BuildPulseString returns for a frame over its slot limit.
    if (bytes.size() < kFewestBytes || Protocol.SendPls < kShortestSlotMicros) {
        return fail(kParameterError);
    }
    if (Settings.BeepOn) m_driver.SpeakBeep(Beeps::kStartHz, Beeps::kStartMs);
    const std::int32_t type = Settings.InterfaceType;
    // Types from 8 up carry the mouse flag, which is taken off to leave the line: 10 becomes 2,
    // and 2 stays 2.
    const std::int32_t transmitterLine = type >= kIrMouseFlag ? type - kIrMouseFlag : type;
    m_driver.IRSend(bytes, static_cast<std::int32_t>(bytes.size()), Protocol.SendPls,
                    transmitterLine);
    if (Settings.BeepOn) m_driver.SpeakBeep(Beeps::kDoneHz, Beeps::kDoneMs);
    // Replaces the zone message set above, so a caller sees the zone status only if it reads
    // LastStatus during the send.
    LastStatus = StatusLine(kSentOk);
    return LastStatus;
}

}  // namespace zent::engine
