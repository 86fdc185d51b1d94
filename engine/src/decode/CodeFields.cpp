// Toggle, address and command of a decoded code, and the binary numbers they are read as.
#include <algorithm>
#include <cstdint>

#include "SymbolText.h"
#include "zent/engine/DecodeSteps.h"

namespace zent::engine {

std::optional<std::int16_t> BinaryToInteger(std::string_view bits) {
    std::int32_t value = 0;
    for (char c : bits) {
        const std::int32_t digit = (c >= '0' && c <= '9') ? c - '0' : 0;
        value = value * 2 + digit;
        if (value > INT16_MAX) return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

namespace {

// RC5: start bit, second start bit, toggle, 5 address bits, 6 command bits; the first start
// bit is the command's seventh bit.
CodeFields BiphaseFields(std::string_view code) {
    CodeFields f;
    f.Code = std::string(code);
    f.SyncType = "0";
    f.Toggle = decode::MidText(code, decode::kToggleIndex + 1, 1);
    if (f.Code.size() > decode::kToggleIndex) f.Code[decode::kToggleIndex] = '0';
    f.Address = BinaryToInteger(decode::MidText(code, 4, 5));
    std::string commandBits = decode::MidText(code, 1, 1);
    commandBits += decode::MidText(code, 9, 6);
    f.Command = BinaryToInteger(commandBits);
    return f;
}

// SONY: command then address, each least significant bit first, so the fields are read on
// the reversed code; the code itself keeps its received order.
CodeFields PulseWidthFields(std::string_view code) {
    CodeFields f;
    f.Code = std::string(code);
    f.Toggle = "N";
    f.SyncType = "2";
    std::string reversed(code);
    std::reverse(reversed.begin(), reversed.end());
    std::size_t addressBits = 0;
    if (code.size() == 12) addressBits = 5;
    if (code.size() == 15) addressBits = 8;
    if (addressBits == 0) return f;
    f.Address = BinaryToInteger(decode::MidText(reversed, 1, addressBits));
    f.Command = BinaryToInteger(decode::MidText(reversed, addressBits + 1, 7));
    return f;
}

}  // namespace

CodeFields ExtractFields(std::string_view code, std::int16_t family) {
    if (family == kFamilyBiphase) return BiphaseFields(code);
    if (family == kFamilyPulseWidth) return PulseWidthFields(code);
    CodeFields f;
    f.Code = std::string(code);
    f.Toggle = "N";
    return f;
}

}  // namespace zent::engine
