// The Send button: the code in the code box goes out through the transmitter with the slot
// length in the pulse-length box, encoded with the selected protocol's values, or for the
// virtual protocol Recorded with the built-in values of the kind the recording found. What
// was sent is then drawn in the waveform view.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "Form1Editing.h"
#include "NewProtocolEntry.h"
#include "NumberText.h"
#include "zent/driver/Kavrin.h"
#include "zent/engine/DecodeTypes.h"
#include "zent/engine/PulseText.h"
#include "zent/engine/ZentMod.h"
#include "zent/manager/Form1.h"

namespace zent::manager {
namespace {

using driver::kOff;
using driver::kOn;

constexpr std::size_t kShortestCodeText = 6;
// A recorded frame that repeats is sent with this gap before each repetition; the sync type
// picks the lead-in of the repetitions.
constexpr std::int16_t kRecordedRepeat = 50;
constexpr std::int16_t kRecordedGap = 50;
// The view assumes this many microseconds a sample.
constexpr long double kMicrosPerSample = 55;
// The view keeps at most this many sample bytes: a huge slot length must not fill memory.
constexpr std::size_t kLongestShownBytes = 32767;

std::string Trimmed(std::string text) { return engine::TrimText(text); }

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool OnlyBits(const std::string& bits) {
    return std::all_of(bits.begin(), bits.end(), [](char c) { return c == '0' || c == '1'; });
}

std::int32_t SlotMicrosOf(const std::string& pulseText) {
    const long double rounded = RoundHalfEven(LeadingFraction(engine::TrimmedView(pulseText)));
    return static_cast<std::int32_t>(std::clamp<long double>(
        rounded, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void Form1::SendButton_Click() {
    SendButton.SetEnabled(false);
    struct EnableAtEnd {
        ui::CommandButton& button;
        ~EnableAtEnd() { button.SetEnabled(true); }
    } enableAtEnd{SendButton};

    if (CodeStr.BackColor() == ui::kRed) {
        Host().MsgBox(" The received command is not yet validated!");
        return;
    }
    if (!TakeProtocolValues()) return;
    driver::Kavrin& driver = m_engine.Driver();
    HScroll1.SetEnabled(true);
    driver.DTR(kOff);
    driver.RTS(kOn);

    const std::string code = CodeStr.Text();
    if (Trimmed(code).empty() || code.size() < kShortestCodeText) return;
    if (ZonboCheckbox.Value() == ui::kChecked) {
        const auto zone = static_cast<std::int16_t>(LeadingFraction(Zone.Text()));
        if (!m_engine.SelectZone(zone)) {
            ZoneNr.SetCaption("?");
            return;
        }
        ZoneNr.SetCaption(std::to_string(zone));
    }
    const std::int32_t slotMicros = SlotMicrosOf(SendPulse.Text());
    m_engine.Protocol.SendPls = slotMicros;
    std::string bits = code.substr(1);
    if (!OnlyBits(bits)) {
        Host().MsgBox("Please use only 1's and 0's for the code", ui::MsgBoxButtons::OkOnly,
                      ui::MsgBoxIcon::None, "Error entering code");
        return;
    }
    std::string pulses = m_engine.BuildPulseString(bits);
    if (pulses.empty()) return;  // a frame too long to build
    pulses.append((8 - pulses.size() % 8) % 8, '0');
    const std::string bytes = engine::PackPulses(pulses);

    if (m_engine.Settings.BeepOn) Beep(5000, 50);
    // The whole interface type: the driver ignores the IRMouse receiver's 8.
    driver.IRSend(bytes, static_cast<std::int32_t>(bytes.size()), slotMicros, m_engine.Settings.InterfaceType);
    if (m_engine.Settings.BeepOn) Beep(2000, 50);

    if (WindowFullSize()) ShowSentWaveform(pulses, slotMicros);
    IRCommand.SetCaption(LiteralCaption(Protocol.Text() + " / " + SendCmd.Text()));
    BitNr.SetCaption(std::to_string(code.size() - 1));
}

bool Form1::TakeProtocolValues() {
    engine::ProtocolDefinition& values = m_engine.Protocol;
    if (!IsRecordedProtocol(Protocol.Text())) {
        // A stored protocol's values were read when it was selected; the labels show them.
        Rpt.SetCaption(values.Repeat > 0 ? "Y" : "N");
        if (values.GRepeat == 0) GType.SetCaption("0");
        else if (values.GRepeat == 1) GType.SetCaption("1");
        else if (values.GRepeat > 10) GType.SetCaption("2");
        const std::int16_t kind = m_engine.GenericKind;
        if (kind == kNecKind || kind == kSonyKind || kind == kRc5Kind) GProt.SetCaption(kKindNames[kind]);
        else if (kind == engine::kFamilyUnknown) GProt.SetCaption("UNK");
        return true;
    }
    if (Trimmed(BitNr.Caption()).empty() || Trimmed(CodeStr.Text()).empty()) {
        Host().MsgBox("Information about received command is not complete!");
        return false;
    }
    values.Repeat = Lower(Trimmed(Rpt.Caption())) == "y" ? kRecordedRepeat : 0;
    const std::string sync = Lower(Trimmed(GType.Caption()));
    values.GRepeat = sync == "0" ? 0 : sync == "1" ? 1 : kRecordedGap;
    const std::int16_t kind = m_engine.GenericKind;
    if (kind == engine::kFamilyUnknown) {
        Host().MsgBox("You must first manually define a new protocol if UNKNOWN.");
        return false;
    }
    if (kind == kNecKind || kind == kSonyKind || kind == kRc5Kind) {
        const KindDefaults patterns = DefaultsOfKind(kind);
        values.BitG = patterns.BitG;
        values.Bit0 = patterns.Bit0;
        values.Bit1 = patterns.Bit1;
    }
    return true;
}

void Form1::ShowSentWaveform(const std::string& pulses, std::int32_t slotMicros) {
    // Each slot as the receiver would sample it, and one slot of silence after the last.
    const long double perSlot = std::floor(static_cast<long double>(slotMicros) / kMicrosPerSample + 0.5L);
    const std::size_t longest = kLongestShownBytes * 8;
    const std::size_t samplesPerSlot =
        perSlot <= 0 ? 0 : static_cast<std::size_t>(std::min<long double>(perSlot, longest));
    std::string samples;
    for (const char slot : pulses + '0') {
        if (samples.size() + samplesPerSlot > longest) break;
        samples.append(samplesPerSlot, slot);
    }
    m_engine.Recording.Buffer = engine::PackPulses(samples);
    ShowWaveformFromStart();
}

}  // namespace zent::manager
