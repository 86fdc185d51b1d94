// Value types shared by the engine's operations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zent::engine {

// The [General] values of tovrel.cfg. Defaults are what a control starts with.
struct GeneralSettings {
    std::int32_t ComPort = 1;
    std::int16_t ProtocolIndex = 0;
    std::int16_t ProcDelay = 10;
    std::int32_t InterfaceType = 0;  // 1 = TxD transmitter, + 8 = IRMouse receiver
    bool BeepOn = true;
    std::int16_t ZonboEnabled = 0;
};

// InterfaceType is two settings in one number: the transmitter line (0 DTR, 1 TxD) and, 8
// added, the IRMouse receiver.
inline constexpr std::int32_t kIRMouseReceiverFlag = 8;

struct InterfaceParts {
    bool IRMouseReceiver = false;
    std::int32_t TransmitterLine = 0;
};

// 8 or more is the IRMouse receiver; what is left is the transmitter line.
InterfaceParts SplitInterfaceType(std::int32_t interfaceType);
std::int32_t JoinInterfaceType(const InterfaceParts& parts);

// The remote manager's ReceiverKind values.
inline constexpr std::int16_t kStandardReceiver = 0;
inline constexpr std::int16_t kIRMouseReceiver = 1;

// The sizes the captures ask the driver for.
inline constexpr std::size_t kMonitorCaptureBytes = 510;
inline constexpr std::size_t kRecordingBytes = 1000;

// A recording capture: the driver's 16-bit result (0 = nothing recorded) and the buffer.
struct RecordingCapture {
    std::int16_t Result = 0;
    std::string Buffer;
};

// Whether the code the remote manager shows may be stored or test-sent: a new code must be
// captured twice alike first.
struct CodeValidation {
    bool Validated = false;
    std::int16_t PendingCount = 0;  // 1 while a new code waits for its second capture
    std::string PendingCode;        // that code
};

// The remote manager's last recording and how its waveform is drawn.
struct RecordingState {
    std::string Buffer;          // the capture, one character per byte, trimmed
    std::string SampleText;      // its samples as drawn, one "0"/"1" per sample
    std::int16_t WaveOffset = 0; // horizontal scroll position, in samples
    double WaveZoom = 1;         // pixels per sample; halving gives 0.5, 0.25, ...
};

// One protocol section of tovrel.cfg.
struct ProtocolDefinition {
    std::string Name;
    std::string Description;
    std::int16_t Gproto = 0;   // 0 NEC, 1 SONY, 2 RC5, 3 Custom
    std::int32_t SendPls = 0;  // slot length in microseconds
    std::int16_t Repeat = 0;
    std::string BitG;
    std::string Bit0;
    std::string Bit1;
    std::int16_t GRepeat = 0;
};

}  // namespace zent::engine
