// Stored commands: finding one by its code and deleting one by its name. Both match whole
// codes and whole names, so "Power" never picks "PowerOn" and a short code never picks a
// longer one that starts with it.
#include "SectionScan.h"
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

constexpr std::int16_t kRc5Kind = 2;
// A code ending this early would lie inside the [General] header.
constexpr long long kEarliestCodeEnd = 10;

Position ToPosition(std::size_t offset) { return CheckedPosition(static_cast<long long>(offset) + 1); }

}  // namespace

bool ZentMod::DeleteCommand() {
    if (CurrentCommand.empty()) return false;
    const Position g = FindAfter("[General]", ConfigText, 1);
    if (g == 0) return false;
    const Position h = FindAfter(SectionHeader(CurrentProtocol), ConfigText, g);
    if (h == 0) return false;
    const std::size_t from = static_cast<std::size_t>(h) - 1;
    const std::optional<CommandLine> line = FindCommandNamed(ConfigText, CurrentCommand, from);
    // Only this protocol's own lines: a name of a later section is not this command.
    if (!line || line->Start >= NextSectionStart(ConfigText, from)) return false;
    ConfigText = CutText(ConfigText, ToPosition(line->Start), ToPosition(line->End - 1));
    return true;
}

bool ZentMod::LookupCode(const std::string& bits) {
    if (bits.empty()) return false;
    std::string code = "G" + bits;
    if (GenericKind == kRc5Kind && code.size() > 3) code[3] = '0';  // toggle stored as 0
    if (GenericKind == kFamilyRc6) code = "G" + Rc6StoredCode(bits);
    const std::optional<CommandLine> line = FindCommandCoded(ConfigText, code, 0);
    if (!line || ToPosition(line->Comma) <= kEarliestCodeEnd) return false;
    const std::size_t bracket = SectionStartBefore(ConfigText, line->Comma);
    if (bracket == std::string::npos) return false;
    CurrentCommand = std::string(line->Name);
    std::string protocol = LineValueAt(ConfigText, ToPosition(bracket + 1));
    if (!protocol.empty()) protocol.pop_back();
    CurrentProtocol = TrimText(protocol);
    return !SameText(CurrentProtocol, "general");
}

}  // namespace zent::engine
