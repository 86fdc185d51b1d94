// Expanding data bits into transmit slots with the current protocol values.
#include <algorithm>

#include "zent/engine/Rc6Layout.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

constexpr std::int16_t kNecKind = 0;
constexpr std::int16_t kRc5Kind = 2;
constexpr std::int16_t kRc6Kind = kFamilyRc6;
constexpr int kRepetitions = 4;
// The short repeat code sent after a frame when REPEAT is 0: sixteen on, four off, one on.
constexpr std::string_view kRepeatCode = "111111111111111100001";

std::string OffSlots(int count) { return std::string(count > 0 ? count : 0, '0'); }

std::size_t DataSlots(const std::string& bits, const ProtocolDefinition& p, std::int16_t kind) {
    const auto ones = static_cast<std::size_t>(std::count(bits.begin(), bits.end(), '1'));
    const auto zeros = static_cast<std::size_t>(std::count(bits.begin(), bits.end(), '0'));
    std::size_t slots = ones * p.Bit1.size() + zeros * p.Bit0.size();
    // An RC6 trailer takes its pattern twice.
    if (kind == kRc6Kind && bits.size() > kRc6TrailerIndex)
        slots += bits[kRc6TrailerIndex] == '1' ? p.Bit1.size() : bits[kRc6TrailerIndex] == '0' ? p.Bit0.size() : 0;
    return slots;
}

// Every slot of the pattern twice: the RC6 trailer's halves are two units long.
std::string Doubled(std::string_view pattern) {
    std::string slots;
    for (const char slot : pattern) slots.append(2, slot);
    return slots;
}


}  // namespace

std::string ZentMod::BuildPulseString(std::string& bits) {
    if (GenericKind == kRc5Kind) {
        Toggle = !Toggle;
        if (bits.size() >= 3) bits[2] = Toggle ? '1' : '0';
    }
    if (GenericKind == kRc6Kind) {
        Toggle = !Toggle;
        // Mode 6A toggles bit 15 of its data and sends its trailer as stored.
        if (bits.size() > Rc6ToggleIndex(bits.size())) bits[Rc6ToggleIndex(bits.size())] = Toggle ? '1' : '0';
    }
    Trailer.assign(GenericKind == kNecKind ? 1 : 0, '1');  // the NEC stop bit
    // Patterns and codes of a 32 767-character file could multiply into gigabytes.
    if (Protocol.BitG.size() + DataSlots(bits, Protocol, GenericKind) > kLongestFrameSlots) return {};
    std::string data;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const std::string* pattern = bits[i] == '0' ? &Protocol.Bit0 : bits[i] == '1' ? &Protocol.Bit1 : nullptr;
        if (pattern == nullptr) continue;
        data += GenericKind == kRc6Kind && i == kRc6TrailerIndex ? Doubled(*pattern) : *pattern;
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
