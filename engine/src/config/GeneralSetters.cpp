// One setter a [General] setting: the working value and its key change together.
#include <string>

#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

// The result is that of SetGeneralKey alone: field already holds the new value when the write
// returns false. T is deduced from both field and value, so the two must have exactly the same
// type or the call does not compile.
template <typename T>
bool SetAndWrite(ZentMod& engine, T& field, T value, const char* key, const std::string& text) {
    field = value;
    return engine.SetGeneralKey(key, text);
}

}  // namespace

InterfaceParts SplitInterfaceType(std::int32_t interfaceType) {
    InterfaceParts parts;
    parts.IRMouseReceiver = interfaceType >= kIRMouseReceiverFlag;
    parts.TransmitterLine = parts.IRMouseReceiver ? interfaceType - kIRMouseReceiverFlag
                                                  : interfaceType;
    return parts;
}

// Undoes SplitInterfaceType as long as TransmitterLine is below kIRMouseReceiverFlag; a larger
// line without a receiver would be split as one with a receiver.
std::int32_t JoinInterfaceType(const InterfaceParts& parts) {
    return (parts.IRMouseReceiver ? kIRMouseReceiverFlag : 0) + parts.TransmitterLine;
}

bool ZentMod::SetComPort(std::int32_t port) {
    return SetAndWrite(*this, Settings.ComPort, port, "COMPORT", std::to_string(port));
}

bool ZentMod::SetProtocolIndex(std::int16_t index) {
    return SetAndWrite(*this, Settings.ProtocolIndex, index, "PROTOCOL", std::to_string(index));
}

bool ZentMod::SetProcDelay(std::int16_t procDelay) {
    return SetAndWrite(*this, Settings.ProcDelay, procDelay, "PROCDELAY",
                       std::to_string(procDelay));
}

bool ZentMod::SetInterfaceType(std::int32_t interfaceType) {
    return SetAndWrite(*this, Settings.InterfaceType, interfaceType, "ITYPE",
                       std::to_string(interfaceType));
}

bool ZentMod::SetBeepOn(bool on) {
    return SetAndWrite(*this, Settings.BeepOn, on, "BEEPON", on ? "1" : "0");
}

bool ZentMod::SetZonboEnabled(std::int16_t zonbo) {
    return SetAndWrite(*this, Settings.ZonboEnabled, zonbo, "ZONBO", std::to_string(zonbo));
}

}  // namespace zent::engine
