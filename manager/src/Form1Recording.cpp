// The recording view: one key press captured through the receiver, drawn as a waveform,
// decoded by the engine's recording pipeline and shown field by field, with the validation
// that a new code needs before it may be stored or sent.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "Form1Editing.h"
#include "zent/driver/Kavrin.h"
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentMod.h"
#include "zent/manager/Form1.h"
#include "zent/manager/RecordingJudge.h"

namespace zent::manager {
namespace {

using driver::kOff;
using driver::kOn;

// The view controls act only on a recording of at least this many bytes.
constexpr std::size_t kShortestViewBytes = 60;
// The waveform: the low level this far above the client area's bottom, the high level this
// far above the low one, and nothing drawn within this margin of either side.
constexpr int kLowLevelAboveBottom = 44;
// In pixels, like the other two: in a client area 300 pixels high the low level lies at 256 and
// the high level at 216.
constexpr int kLevelDistance = 40;
constexpr int kSideMargin = 20;
// Three output lines, each on or off, give the patterns 0 to 7.
constexpr int kLinePatterns = 8;
// What the window says about a recording beside the beeps, which many machines cannot sound.
constexpr const char* kWaitingForKey = "Press a key on the remote...";
constexpr const char* kNothingReceived = "Nothing received";

// A missing value becomes an empty caption, so that it can be told from a decoded 0.
std::string Decimal(const std::optional<std::int16_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

}  // namespace

// --- RecordCommand ----------------------------------------------------------------------------

void Form1::ClearDecodedFields() {
    // Also used by ClearRecordingFields, which empties the pulse length, sync type and protocol in
    // addition.
    plen0.SetCaption("");
    plen1.SetCaption("");
    IRCommand.SetCaption("");
    BitNr.SetCaption("");
    ToggleVal.SetCaption("");
    CodeStr.SetText("");
    Rpt.SetCaption("");
    AddrVal.SetCaption("");
    CmdVal.SetCaption("");
}

// Returns true when it has refused and told the person why, so the caller just leaves.
bool Form1::RefuseRecording() {
    if (m_portOpen) return false;
    Host().MsgBox("Nothing can be recorded: COM " + std::to_string(m_engine.Settings.ComPort) +
                      " is not open. Choose an available port in the list, or connect the "
                      "receiver and open the window again.",
                  ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Exclamation, "Record");
    return true;
}

void Form1::RecordCommand() {
    if (RefuseRecording()) return;
    driver::Kavrin& driver = m_engine.Driver();
    engine::RecordingState& recording = m_engine.Recording;
    // GProt, GType, Frame1, SendPulse and ZoneNr keep what they showed until overwritten.
    ClearDecodedFields();
    driver.DTR(kOff);
    driver.RTS(kOn);
    RecButton.SetEnabled(false);
    // Enables the button again on each of the returns below, and also when the capture or the
    // decoding throws.
    struct EnableAtEnd {
        ui::CommandButton& button;
        ~EnableAtEnd() { button.SetEnabled(true); }
    } enableAtEnd{RecButton};

    if (m_engine.Settings.BeepOn) Beep(5000, 50);
    if (m_engine.ReceiverKind == engine::kIRMouseReceiver) {
        const int pattern = TestListBox.ListIndex();
        if (pattern >= 0 && pattern < kLinePatterns) {
            // The index is read bit by bit: entry 5 is binary 101 and sets TXD on, RTS off and DTR
            // on. With no entry selected the index is negative, and DTR and RTS stay as set above.
            driver.TXD((pattern & 4) != 0 ? kOn : kOff);
            driver.RTS((pattern & 2) != 0 ? kOn : kOff);
            driver.DTR((pattern & 1) != 0 ? kOn : kOff);
        }
    }
    IRCommand.SetCaption(kWaitingForKey);
    Host().BeginBlockingWait();
    // Ends the wait on leaving the function, so it also covers the zone query, the decoding and
    // the drawing. It is destroyed before enableAtEnd, so the wait is over when the button comes
    // back.
    struct EndWaitAtEnd {
        ui::UiHost& host;
        ~EndWaitAtEnd() { host.EndBlockingWait(); }
    } endWait{Host()};
    const engine::RecordingCapture capture = m_engine.CaptureRecording(m_engine.ReceiverKind);
    IRCommand.SetCaption("");
    if (ZonboCheckbox.Value() == ui::kChecked) {
        const std::int16_t zone = m_engine.QueryZone();
        // Zone 8 is shown as "8"; from 9 upwards the answer is shown as a question mark.
        ZoneNr.SetCaption(zone < 9 ? std::to_string(zone) : "?");
    }
    const JudgedCapture judged = JudgeCapture(m_engine, capture);
    // Stored before the outcome is looked at, so scrolling and zooming work on this capture and
    // not on the one before. An empty or short buffer is then turned away by WaveformShown.
    recording.Buffer = judged.Buffer;
    if (judged.Outcome == CaptureOutcome::Nothing) {
        if (m_engine.Settings.BeepOn) Beep(600, 1000);
        CodeStr.SetBackColor(ui::kButtonFace);
        IRCommand.SetCaption(kNothingReceived);
        return;
    }
    if (judged.Outcome == CaptureOutcome::Short) return;

    // Drawn before the decoding outcomes are tested, so that a signal without usable timing or of
    // an unknown family can still be looked at.
    ShowWaveformFromStart();

    const engine::DecodedCommand& d = judged.Decoded;
    if (d.Outcome == engine::RecordingOutcome::NoTiming) return;
    SendPulse.SetText(std::to_string(d.UnitLength * kMicrosPerSample));
    ShowFamily(d.CodingFamily);
    if (d.Outcome == engine::RecordingOutcome::UnknownFamily) {
        CodeStr.SetBackColor(ui::kButtonFace);
        return;
    }
    CodeStr.SetText("");
    ShowRuns(d.Runs.Marks, d.Runs.Spaces);
    // Pulse distance takes its sync type from the decoder; for the other two known families
    // ShowFields writes a fixed one.
    if (d.CodingFamily == engine::kFamilyPulseDistance) GType.SetCaption(d.SyncType);

    const std::string& code = d.FirstSequence;
    Rpt.SetCaption(d.Multisequence == "Y" ? "Y" : "N");
    // The bit count is still shown for a sequence that is too short, but the code field stays
    // empty, so there is nothing to store.
    if (d.Outcome == engine::RecordingOutcome::TooShort) {
        BitNr.SetCaption(std::to_string(code.size()));
        CodeStr.SetBackColor(ui::kButtonFace);
        GProt.SetCaption("");
        GProt.SetBackColor(ui::kRed);
        return;
    }
    ShowVerdict(judged);
    // The stored form starts with "G", which the bit count leaves out: "1011" becomes "G1011" with
    // 4 bits. ShowFields must come later, because for biphase codes it replaces this text with the
    // cleared code.
    CodeStr.SetText("G" + code);
    BitNr.SetCaption(std::to_string(code.size()));
    ShowFields(d.CodingFamily, d.Toggle, d.Code, Decimal(d.Address), Decimal(d.Command));
    // Last, because selecting the command can run SendCmd_Click, which puts the stored code into
    // CodeStr.
    if (d.Found) SelectRecognisedCommand();
}

void Form1::ShowVerdict(const JudgedCapture& judged) {
    const engine::DecodedCommand& d = judged.Decoded;
    const bool beep = m_engine.Settings.BeepOn;
    switch (judged.Verdict) {
    case CodeVerdict::Known:
        // The doubled '&' appears as a single one: "TV&Up" is passed on as "TV&&Up".
        IRCommand.SetCaption(LiteralCaption(d.ProtocolName + "&" + d.CommandName));
        CodeStr.SetBackColor(ui::kButtonFace);
        if (beep) {
            Beep(2000, 50);
            Beep(5000, 50);
        }
        return;
    case CodeVerdict::Validated:
        IRCommand.SetCaption("?");
        CodeStr.SetBackColor(ui::kGreen);
        if (beep) Beep(5000, 50);
        return;
    // A first press and a mismatch look and sound alike: red asks for another press, while green
    // means the code may be stored.
    case CodeVerdict::FirstPress:
    case CodeVerdict::Mismatch:
        IRCommand.SetCaption("?");
        CodeStr.SetBackColor(ui::kRed);
        if (beep) Beep(2000, 300);
        return;
    case CodeVerdict::None:
        return;
    }
}

void Form1::ShowFamily(std::int16_t family) {
    const bool known = family == engine::kFamilyPulseDistance || family == engine::kFamilyPulseWidth ||
                       family == engine::kFamilyBiphase || family == engine::kFamilyRc6;
    const std::string name = engine::FamilyName(family);
    GProt.SetCaption(name);
    GProt.SetBackColor(known ? ui::kGreen : ui::kRed);
    Frame1.SetCaption(known ? name + " params" : std::string());
    if (family == engine::kFamilyPulseDistance || family == engine::kFamilyPulseWidth)
        ToggleVal.SetCaption("N");
}

// Each run gets a leading hyphen, so 12 and 4 become "-12-4", and an empty list gives an empty
// caption.
void Form1::ShowRuns(const std::vector<std::int16_t>& marks, const std::vector<std::int16_t>& spaces) {
    std::string ones;
    for (std::int16_t run : marks) ones += "-" + std::to_string(run);
    std::string zeros;
    for (std::int16_t run : spaces) zeros += "-" + std::to_string(run);
    plen1.SetCaption(ones);
    plen0.SetCaption(zeros);
}

void Form1::ShowFields(std::int16_t family, const std::string& toggle, const std::string& clearedCode,
                       const std::string& address, const std::string& command) {
    if (family == engine::kFamilyBiphase || family == engine::kFamilyRc6) {
        ToggleVal.SetVisible(true);
        ToggleVal.SetCaption(toggle);
        CodeStr.SetText("G" + clearedCode);
        AddrVal.SetCaption(address);
        CmdVal.SetCaption(command);
        GType.SetCaption("0");
    } else if (family == engine::kFamilyPulseWidth) {
        ToggleVal.SetVisible(false);
        ToggleVal.SetCaption("N");
        GType.SetCaption("2");
        AddrVal.SetCaption(address);
        CmdVal.SetCaption(command);
    } else {
        ToggleVal.SetVisible(false);
    }
}

void Form1::SelectRecognisedCommand() {
    // The protocol's selection reloads its commands when it changes, so the command is looked
    // for in the list as it stands after that.
    SelectEntry(Protocol, m_engine.CurrentProtocol);
    SelectEntry(SendCmd, m_engine.CurrentCommand);
}

// --- the waveform -----------------------------------------------------------------------------

std::string Form1::DrawWaveform(const std::string& buffer, std::int16_t offset) {
    ui::DrawingSurface& surface = Surface();
    surface.Cls();
    surface.SetScaleMode(ui::ScaleMode::Pixels);
    const int height = surface.ScaleHeight();
    const int width = surface.ScaleWidth();
    const int yLow = height - kLowLevelAboveBottom;
    const int yHigh = yLow - kLevelDistance;
    const double zoom = m_engine.Recording.WaveZoom;

    std::string samples;
    samples.reserve(buffer.size() * 8);
    char level = '0';
    long long k = 0;
    for (const char byte : buffer) {
        // The highest bit comes first, and k counts on across bytes: the top bit of the second
        // byte has k = 8.
        for (int bit = 7; bit >= 0; --bit, ++k) {
            const bool set = ((static_cast<unsigned char>(byte) >> bit) & 1U) != 0;
            // With offset 16, k = 8 and zoom 2, x is 64. At zoom 0.5 it is 16, inside the side
            // margin, and the sample is not painted.
            const double x = (static_cast<double>(offset) + 8 + static_cast<double>(k)) * zoom;
            if (x > kSideMargin && x < width - kSideMargin) {
                const int px = static_cast<int>(std::lround(x));
                surface.PSet(px, set ? yHigh : yLow, ui::kGreen);
                if (level != (set ? '1' : '0')) surface.Line(px, yLow, px, yHigh, ui::kGreen);
            }
            // Updated after the comparison and for unpainted samples too, so that the first
            // visible sample gets a vertical edge only where the level really changes.
            level = set ? '1' : '0';
            samples += level;
        }
    }
    return samples;
}

void Form1::ShowWaveformFromStart() {
    engine::RecordingState& recording = m_engine.Recording;
    recording.WaveZoom = 1;
    recording.WaveOffset = kWaveStartOffset;
    HScroll1.SetMin(kWaveStartOffset);
    // Eight samples per byte, and the offset falls as the view moves on. For 100 bytes the end is
    // -784, which puts the last sample (k = 799) at -784 + 8 + 799 = 23 at zoom 1, just inside the
    // left margin of 20.
    HScroll1.SetMax(16 - 8 * static_cast<int>(recording.Buffer.size()));
    HScroll1.SetValue(kWaveStartOffset);
    RedrawWaveform();
}

void Form1::RedrawWaveform() {
    engine::RecordingState& recording = m_engine.Recording;
    recording.SampleText = DrawWaveform(recording.Buffer, recording.WaveOffset);
}

void Form1::HScroll1_Change() {
    // The narrowing holds for buffers of up to 4098 bytes, where the end of the range is -32768.
    m_engine.Recording.WaveOffset = static_cast<std::int16_t>(HScroll1.Value());
    RedrawWaveform();
}

// An emptied pulse field counts as no waveform even though the buffer may still hold the last
// recording, as after choosing "Recorded". The text is copied because TrimText changes its
// argument.
bool Form1::WaveformShown() {
    std::string pulse = SendPulse.Text();
    return !engine::TrimText(pulse).empty() && m_engine.Recording.Buffer.size() >= kShortestViewBytes;
}

void Form1::GExt_Click() {
    if (!WaveformShown()) return;
    // The offset stays, and as x is multiplied as a whole, the picture grows away from x = 0 and
    // not from the middle of the window.
    m_engine.Recording.WaveZoom *= 2;
    RedrawWaveform();
}

void Form1::Gshr_Click() {
    if (!WaveformShown()) return;
    m_engine.Recording.WaveZoom /= 2;
    RedrawWaveform();
}

void Form1::GReset_Click() {
    if (!WaveformShown()) return;
    m_engine.Recording.WaveZoom = 1;
    m_engine.Recording.WaveOffset = kWaveStartOffset;
    HScroll1.SetValue(kWaveStartOffset);
    // Needed even when the scroll bar already stands at the start, because the zoom alone may have
    // changed.
    RedrawWaveform();
}

}  // namespace zent::manager
