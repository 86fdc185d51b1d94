/*
 * Supplies starting values for a remote section by protocol family and judges proposed names. The
 * two name checks return the message for the first rule broken, or nothing when the name passes.
 * They work on their arguments alone, so the caller has to pass in the protocol names already
 * taken.
 */
#include "zent/formats/SectionPlan.h"

#include <algorithm>

#include "zent/engine/ConfigText.h"
#include "zent/engine/DecodeTypes.h"
#include "zent/engine/NameRules.h"

namespace zent::formats {
namespace {

constexpr std::size_t kShortestProtocolName = 3;
constexpr std::size_t kLongestProtocolName = 12;
// Names the remote manager's list holds besides the file's sections.
constexpr std::string_view kVirtualNames[] = {"Recorded", "General", "END", "Template"};

}  // namespace

engine::ProtocolDefinition FamilyDefaults(std::int16_t family) {
    engine::ProtocolDefinition def;
    def.Gproto = family;
    switch (family) {
        case engine::kFamilyPulseWidth:
            def = {"SONY", "Sony-like remote", 1, 550, 40, "1111", "01", "011", 40};
            break;
        case engine::kFamilyRc6:
            def = {"RC6", "RC6 remote", engine::kFamilyRc6, 444, 190, "11111100", "01", "10", 190};
            break;
        case engine::kFamilyBiphase:
            // The protocol editor asks for one carrier-off slot where no lead-in is wanted.
            def = {"RC5", "RC5-like remote", 2, 850, 150, "0", "10", "01", 0};
            break;
        // A family number with no case of its own ends up as an NEC definition rather than an
        // error.
        default:
            def = {"NEC", "NEC-like remote", 0, 550, 50, "111111111111111100000000", "10", "1000", 1};
            break;
    }
    return def;
}

std::optional<std::string> ProtocolNameProblem(const std::string& name, const std::vector<std::string>& taken) {
    std::string checked = name;
    // The check runs on a copy, and a copy that no longer equals the name counts as a refusal, so
    // a name passes exactly as typed or not at all.
    if (checked.empty() || !engine::IsValidName(checked) || checked != name) {
        return "Protocol name must contain only: a-z,A-Z,0-9,'-','_'";
    }
    const auto same = [&](std::string_view other) { return engine::SameText(other, name); };
    if (std::any_of(taken.begin(), taken.end(), same) ||
        std::any_of(std::begin(kVirtualNames), std::end(kVirtualNames), same)) {
        return "The new protocol name is in use";
    }
    // Both limits are themselves allowed. The message spells them out, so it must change with the
    // constants.
    if (name.size() < kShortestProtocolName || name.size() > kLongestProtocolName) {
        return "Protocol name must have 3-12 characters";
    }
    return std::nullopt;
}

std::optional<std::string> CommandNameProblem(const std::string& name) {
    std::string checked = name;
    if (checked.empty() || !engine::IsValidName(checked) || checked != name) {
        return "Use only a-z, A-Z,'-','_' characters";
    }
    return std::nullopt;
}

}  // namespace zent::formats
