#include "NewProtocolEntry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "NumberText.h"
#include "zent/engine/ConfigText.h"
#include "zent/engine/NameRules.h"

namespace zent::manager {
namespace {

constexpr std::size_t kShortestName = 3;
constexpr std::size_t kLongestName = 12;
// REPEAT and GREPEAT above this are gaps in slots; GREPEAT 0 or 1 is a mode of its own.
constexpr std::int16_t kShortestGap = 16;

// True for an empty pattern as well, so CheckPatterns tests for empty boxes first.
bool IsBinary(std::string_view pattern) {
    return std::all_of(pattern.begin(), pattern.end(), [](char c) { return c == '0' || c == '1'; });
}

bool InList(const std::vector<std::string>& entries, std::string_view name) {
    return std::any_of(entries.begin(), entries.end(),
                       [name](const std::string& entry) { return engine::SameText(entry, name); });
}

// Only the character test uses the lower-case copy; the list and length tests take the name as
// typed, and that spelling is stored.
std::string CheckNewName(const std::string& name, const std::vector<std::string>& entries) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!engine::IsValidName(lower)) return "Protocol name must contain only: a-z,A-Z,0-9,'-','_'";
    if (InList(entries, name)) return "The new protocol name is in use";
    if (name.size() < kShortestName || name.size() > kLongestName)
        return "Protocol name must have 3-12 characters";
    return {};
}

// The numbers in their order; a value beyond 16 bits fails its own field's check.
std::string CheckNumbers(const ProtocolBoxes& boxes, engine::ProtocolDefinition& def) {
    const std::optional<std::int16_t> sendPls = FieldNumber(boxes.SendPls);
    const std::optional<std::int16_t> repeat = FieldNumber(boxes.Repeat);
    const std::optional<std::int16_t> grepeat = FieldNumber(boxes.GRepeat);
    if (!sendPls || *sendPls < 1) return "SENDPLS must have an integer value greater than 0";
    // REPEAT 0 and 17 pass; 16 and negative values are refused. An empty box reads as 0 and passes
    // here, while an empty SENDPLS fails the test above.
    if (!repeat || (*repeat != 0 && *repeat <= kShortestGap))
        return "REPEAT must have an integer value greater than 16 (or 0)";
    if (!grepeat || (*grepeat >= 2 && *grepeat <= kShortestGap))
        return "GREPEAT must have an integer value greater than 16 (or 0 or 1)";
    def.SendPls = *sendPls;
    def.Repeat = *repeat;
    // Both gaps: repetitions start with the lead-in after the REPEAT gap.
    def.GRepeat = (*repeat > kShortestGap && *grepeat > kShortestGap) ? *repeat : *grepeat;
    return {};
}

std::string CheckPatterns(const ProtocolBoxes& boxes) {
    if (boxes.BitG.empty() || boxes.Bit0.empty() || boxes.Bit1.empty())
        return "BITx must not be empty, if no BITG, then BITG=0";
    if (boxes.Description.find(',') != std::string::npos)
        return "Description cannot contain \",\" character!";
    if (!IsBinary(boxes.BitG)) return "BITG must have a binary value";
    if (!IsBinary(boxes.Bit0)) return "BIT0 must have a binary value";
    if (!IsBinary(boxes.Bit1)) return "BIT1 must have a binary value";
    return {};
}

}  // namespace

KindDefaults DefaultsOfKind(int kind) {
    switch (kind) {
        case kSonyKind: return {550, 40, 40, "01", "011", "1111"};
        case kRc5Kind: return {850, 150, 0, "10", "01", ""};
        // A 6 + 2 unit leader of 444 us, "1" mark then space; each repetition a whole frame,
        // about 107 ms from the start of the one before (mode 0).
        case kRc6Kind: return {444, 190, 190, "01", "10", "11111100"};
        default: return {550, 50, 1, "10", "1000", "111111111111111100000000"};
    }
}

std::optional<std::int16_t> FieldNumber(std::string_view text) {
    const long double rounded = RoundHalfEven(LeadingFraction(text));
    // The range is tested after rounding and before the cast, which would be undefined for a value
    // that does not fit. 32767.4 becomes 32767 and passes; 32767.5 rounds to 32768 and gives
    // nullopt.
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

CheckedProtocol CheckProtocolBoxes(const ProtocolBoxes& boxes, bool isNew,
                                   const std::vector<std::string>& entries) {
    CheckedProtocol checked;
    if (isNew) checked.Refusal = CheckNewName(boxes.Name, entries);
    if (!checked.Refusal.empty()) return checked;
    engine::ProtocolDefinition& def = checked.Definition;
    // No kind chosen (a recording of a family the list does not name) is written as Custom.
    def.Gproto = static_cast<std::int16_t>(boxes.Kind >= 0 ? boxes.Kind : kCustomKind);
    // Later fields are copied even after a refusal, so the definition may be used only when
    // Refusal is empty.
    checked.Refusal = CheckNumbers(boxes, def);
    if (checked.Refusal.empty()) checked.Refusal = CheckPatterns(boxes);
    def.Name = boxes.Name;
    def.Description = boxes.Description;
    def.BitG = boxes.BitG;
    def.Bit0 = boxes.Bit0;
    def.Bit1 = boxes.Bit1;
    return checked;
}

}  // namespace zent::manager
