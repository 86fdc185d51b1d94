// Value types shared by the engine's operations.
#pragma once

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
