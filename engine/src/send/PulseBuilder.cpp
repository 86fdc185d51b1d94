// Expanding data bits into transmit slots with the current protocol values.
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

constexpr std::int16_t kNecKind = 0;
constexpr std::int16_t kRc5Kind = 2;
constexpr int kRepetitions = 4;
// The short repeat code sent after a frame when REPEAT is 0: sixteen on, four off, one on.
constexpr std::string_view kRepeatCode = "111111111111111100001";

std::string OffSlots(int count) { return std::string(count > 0 ? count : 0, '0'); }

}  // namespace

std::string ZentMod::BuildPulseString(std::string& bits) {
    if (GenericKind == kRc5Kind) {
        Toggle = !Toggle;
        if (bits.size() >= 3) bits[2] = Toggle ? '1' : '0';
    }
    Trailer.assign(GenericKind == kNecKind ? 1 : 0, '1');  // the NEC stop bit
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
