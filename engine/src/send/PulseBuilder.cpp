// Expanding data bits into transmit slots with the current protocol values.
#include <algorithm>

#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

constexpr std::int16_t kNecKind = 0;
constexpr std::int16_t kRc5Kind = 2;
constexpr int kRepetitions = 4;
// The short repeat code sent after a frame when REPEAT is 0: sixteen on, four off, one on.
constexpr std::string_view kRepeatCode = "111111111111111100001";

std::string OffSlots(int count) { return std::string(count > 0 ? count : 0, '0'); }

std::size_t DataSlots(const std::string& bits, const ProtocolDefinition& p) {
    const auto ones = static_cast<std::size_t>(std::count(bits.begin(), bits.end(), '1'));
    const auto zeros = static_cast<std::size_t>(std::count(bits.begin(), bits.end(), '0'));
    return ones * p.Bit1.size() + zeros * p.Bit0.size();
}

}  // namespace

std::string ZentMod::BuildPulseString(std::string& bits) {
    if (GenericKind == kRc5Kind) {
        Toggle = !Toggle;
        if (bits.size() >= 3) bits[2] = Toggle ? '1' : '0';
    }
    Trailer.assign(GenericKind == kNecKind ? 1 : 0, '1');  // the NEC stop bit
    // Patterns and codes of a 32 767-character file could multiply into gigabytes.
    if (Protocol.BitG.size() + DataSlots(bits, Protocol) > kLongestFrameSlots) return {};
    std::string data;
    for (const char bit : bits) {
        if (bit == '0') data += Protocol.Bit0;
        if (bit == '1') data += Protocol.Bit1;
    }
    data += Trailer;
    std::string result = Protocol.BitG + data;
    if (Protocol.Repeat != 0) {
        const std::string repetition =
            OffSlots(Protocol.Repeat) + (Protocol.GRepeat > 1 ? Protocol.BitG : "") + data;
        for (int i = 0; i < kRepetitions; ++i) result += repetition;
    } else if (Protocol.GRepeat > 1) {
        const std::string repetition = OffSlots(Protocol.GRepeat) + std::string(kRepeatCode);
        for (int i = 0; i < kRepetitions; ++i) result += repetition;
    }
    return result;
}

}  // namespace zent::engine
