// Auto-calibration and the ProcDelay entry. The driver samples the receiver at a rate that
// depends on ProcDelay; the calibration records a SONY remote's held '1' key again and again
// while stepping ProcDelay up from 0, and takes the middle of the band of values at which
// the unit measured 10 samples (the band ends where it first measures 9).
#include <cctype>
#include <string>
#include <string_view>

#include "Form1Editing.h"
#include "NumberText.h"
#include "zent/driver/Kavrin.h"
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentMod.h"
#include "zent/manager/Form1.h"

namespace zent::manager {
namespace {

using driver::kOff;
using driver::kOn;

// The calibration's buffer is zeroed once per run; each capture fills its first part.
constexpr std::size_t kCalibrationBufferBytes = 150;
constexpr std::int32_t kCalibrationCaptureBytes = 100;
// SONY's unit is 550 us, 10 samples at the 55 us a sample the view assumes.
constexpr std::int16_t kBandUnit = 10;
constexpr std::int16_t kBandEndUnit = 9;
constexpr std::int16_t kLastProcDelayTried = 70;
constexpr int kMicrosPerSample = 55;
constexpr long double kLowestProcDelay = 0;
constexpr long double kHighestProcDelay = 100;

std::string_view WithoutLeadingBlanks(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0)
        text.remove_prefix(1);
    return text;
}

}  // namespace

void Form1::CalibrationMenu_Click() {
    const ui::MsgBoxResult answer = Host().MsgBox(
        "Keep the '1' button on the SONY remote pressed and click OK.\r\n"
        "Keep pressed till you will receive a message.",
        ui::MsgBoxButtons::OkCancel, ui::MsgBoxIcon::None, "Record a command");
    // A run without any signal ends at its message, with the receiver's line left on.
    if (answer == ui::MsgBoxResult::Ok && !RunCalibration()) return;
    IRCommand.SetCaption("");
    m_engine.Driver().RTS(kOff);
}

bool Form1::RunCalibration() {
    driver::Kavrin& driver = m_engine.Driver();
    engine::RecordingState& recording = m_engine.Recording;
    // The working value: recording and the receive monitor use it from now on, though only a
    // success writes it into the label and the file.
    std::int16_t& procDelay = m_engine.Settings.ProcDelay;
    driver.RTS(kOn);
    procDelay = 0;
    SendPulse.SetText("");
    recording.Buffer.assign(kCalibrationBufferBytes, '\0');
    std::int16_t bandStart = 0;  // 0: no value measured 10 yet
    for (;;) {
        driver.SpeakBeep(5000, 50);
        if (m_engine.RecordInto(recording.Buffer, kCalibrationCaptureBytes, engine::kStandardReceiver) == 0) {
            driver.SpeakBeep(600, 1000);
            Host().MsgBox("Autocalibration aborted!\r\nNo IR command received.");
            return false;
        }
        driver.SpeakBeep(2000, 50);
        recording.SampleText = engine::ExpandSamples(recording.Buffer);
        if (!m_engine.AnalyseTiming(recording.SampleText)) continue;
        const std::int16_t unit = m_engine.UnitLength;
        if (procDelay == 0 && unit < kBandUnit) {
            Host().MsgBox("Your computer is to slow for this application!");
            return true;
        }
        if (procDelay > kLastProcDelayTried) {
            Host().MsgBox("Calibration procedure failed!");
            return true;
        }
        if (unit == kBandUnit && bandStart == 0) bandStart = procDelay;
        if (unit == kBandEndUnit) {
            if (bandStart == 0) continue;  // 9 before any 10: the same value again
            CalibrationSucceeded(bandStart);
            return true;
        }
        ++procDelay;
    }
}

void Form1::CalibrationSucceeded(std::int16_t bandStart) {
    std::int16_t& procDelay = m_engine.Settings.ProcDelay;
    // The middle of the band, rounded towards its start.
    procDelay = static_cast<std::int16_t>(bandStart + (procDelay - bandStart) / 2);
    WriteProcDelay(procDelay);
    Host().MsgBox("Calibration succeeded.\r\nPROCDELAY=" + std::to_string(procDelay));
    SendPulse.SetText(std::to_string(m_engine.UnitLength * kMicrosPerSample));
}

void Form1::MenuProcDelay_Click() {
    for (;;) {
        const std::string answer = Host().InputBox("Enter the new ProcDelay value", "Procdelay value",
                                                   std::to_string(m_engine.Settings.ProcDelay));
        if (answer.empty()) return;
        const long double value = LeadingFraction(WithoutLeadingBlanks(answer));
        if (value < kLowestProcDelay || value > kHighestProcDelay) {
            Host().MsgBox("The value must be between 0 and 100");
            continue;
        }
        WriteProcDelay(static_cast<std::int16_t>(RoundHalfEven(value)));
        return;
    }
}

void Form1::WriteProcDelay(std::int16_t procDelay) {
    ProcDelayparameter.SetCaption(std::to_string(procDelay));
    try {
        m_engine.SetProcDelay(procDelay);
    } catch (const std::exception& e) {
        TellSaveFailure(Host(), m_engine.ConfigPath(), e);
    }
}

}  // namespace zent::manager
