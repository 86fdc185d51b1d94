// The writers' edits of the configuration text: protocol sections and command lines. Each
// edit is built whole and assigned at once, so an overflow leaves ConfigText untouched; an
// edit whose saved file would be too long to load again is refused the same way.
#include "SectionScan.h"
#include "zent/engine/ProtocolSectionText.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

constexpr std::string_view kTemplateName = "Template";

bool IsReservedSection(std::string_view name) {
    return SameText(name, kTemplateName) || SameText(name, "General") || SameText(name, "END");
}

Position ToPosition(std::size_t offset) { return CheckedPosition(static_cast<long long>(offset) + 1); }

// 0-based offset of the '[' that opens the section, or npos (searched after [General]).
std::size_t SectionOpening(std::string_view text, std::string_view name) {
    const Position g = FindAfter("[General]", text, 1);
    if (g == 0) return std::string_view::npos;
    const std::string header = SectionHeader(name);
    const Position past = FindAfter(header, text, g);
    if (past == 0) return std::string_view::npos;
    return static_cast<std::size_t>(past) - 1 - header.size();
}

}  // namespace

bool ZentMod::AddProtocolSection(const ProtocolDefinition& def) {
    const Position t = FindAfter("[Template]", ConfigText, 1);
    if (t <= 3) return false;
    // The CR that ends the line before [Template].
    const std::size_t cr = ConfigText.rfind('\r', static_cast<std::size_t>(t) - 4);
    if (cr == std::string::npos) return false;
    ConfigText = Savable(InsertText(ConfigText, NewProtocolSectionText(def), ToPosition(cr)));
    return true;
}

bool ZentMod::ChangeProtocolBlock(const std::string& name, const ProtocolDefinition& def) {
    if (SameText(name, kTemplateName)) return false;
    const std::size_t opening = SectionOpening(ConfigText, name);
    if (opening == std::string::npos) return false;
    const std::size_t first = ConfigText.find('\n', opening);
    if (first == std::string::npos) return false;
    const Position grepeat = FindAfter("GREPEAT=", ConfigText, ToPosition(first + 1));
    // A section without its own GREPEAT line would otherwise swallow the next section.
    if (grepeat == 0 ||
        static_cast<std::size_t>(grepeat) > NextSectionStart(ConfigText, opening + 1)) {
        return false;
    }
    const std::size_t cr = ConfigText.find('\r', static_cast<std::size_t>(grepeat) - 1);
    if (cr == std::string::npos) return false;
    const std::string cut = CutText(ConfigText, ToPosition(first + 1), ToPosition(cr - 1));
    ConfigText = Savable(InsertText(cut, ProtocolParameterLines(def), ToPosition(first + 1)));
    return true;
}

bool ZentMod::DeleteProtocolSection(const std::string& name) {
    if (IsReservedSection(name)) return false;
    const std::size_t opening = SectionOpening(ConfigText, name);
    if (opening == std::string::npos) return false;
    const std::size_t next = NextSectionStart(ConfigText, opening + 1);
    if (next == std::string::npos) return false;
    // Through the LF in front of the next header.
    ConfigText = CutText(ConfigText, ToPosition(opening), ToPosition(next - 1));
    return true;
}

bool ZentMod::AddCommandLine(const std::string& protocol, const std::string& code,
                             const std::string& command) {
    if (SameText(protocol, kTemplateName)) return false;
    const std::size_t opening = SectionOpening(ConfigText, protocol);
    if (opening == std::string::npos) return false;
    const std::size_t bound = NextSectionStart(ConfigText, opening + 1);
    if (bound == std::string::npos) return false;
    const std::size_t lastComma = ConfigText.rfind(',', bound);
    if (lastComma == std::string::npos || lastComma < opening) return false;
    const std::size_t lf = ConfigText.find('\n', lastComma);
    if (lf == std::string::npos || lf > bound) return false;
    ConfigText = Savable(
        InsertText(ConfigText, code + "," + command + std::string(kCrLf), ToPosition(lf + 1)));
    return true;
}

}  // namespace zent::engine
