// What the protocol editor makes of its boxes: the defaults of each generic kind, the checks a
// Save runs in their fixed order, and the section text the person is asked to confirm.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zent/engine/EngineTypes.h"

namespace zent::manager {

// The six parameter boxes as a kind fills them.
struct KindDefaults {
    std::int32_t SendPls = 0;
    std::int16_t Repeat = 0;
    std::int16_t GRepeat = 0;
    std::string Bit0;
    std::string Bit1;
    std::string BitG;
};

// The GPROTO list's entries; the index is the GPROTO value.
inline constexpr const char* kKindNames[] = {"NEC", "SONY", "RC5", "Custom", "RC6"};
inline constexpr int kNecKind = 0;
inline constexpr int kSonyKind = 1;
inline constexpr int kRc5Kind = 2;
inline constexpr int kCustomKind = 3;
inline constexpr int kRc6Kind = 4;

// NEC, SONY, RC5 and RC6 have their own values; Custom and any other index take NEC's.
KindDefaults DefaultsOfKind(int kind);

// The boxes of the dialog, trimmed.
struct ProtocolBoxes {
    std::string Name;
    std::string Description;
    int Kind = -1;  // GProtoIn's index
    std::string SendPls;
    std::string Repeat;
    std::string BitG;
    std::string Bit0;
    std::string Bit1;
    std::string GRepeat;
};

// The outcome of the checks: the first refusal's message, or the definition to write.
struct CheckedProtocol {
    std::string Refusal;
    engine::ProtocolDefinition Definition;
};

// Runs the Save checks in their order. A new protocol's name is checked against the
// manager's protocol list (entries); an edited protocol keeps its name.
CheckedProtocol CheckProtocolBoxes(const ProtocolBoxes& boxes, bool isNew,
                                   const std::vector<std::string>& entries);

// The leading number of a box (an optional sign, digits, a fraction), rounded half to even;
// 0 when there is none, std::nullopt when it does not fit in 16 bits.
std::optional<std::int16_t> FieldNumber(std::string_view text);

}  // namespace zent::manager
