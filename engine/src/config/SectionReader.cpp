#include "zent/engine/SectionReader.h"

#include "SectionScan.h"

namespace zent::engine {

Position SectionEnd(std::string_view configText, Position from) {
    if (from < 1) from = 1;
    const std::size_t at = NextSectionStart(configText, static_cast<std::size_t>(from) - 1);
    return at == std::string_view::npos ? Position{0} : CheckedPosition(static_cast<long long>(at) + 1);
}

std::vector<std::string> ListCommands(std::string_view configText, const std::string& protocol) {
    std::vector<std::string> names;
    Position p = FindAfter(SectionHeader(protocol), configText, 1);
    if (p == 0) return names;
    const Position sectionEnd = SectionEnd(configText, p);
    if (sectionEnd == 0) return names;
    // p is just past each ',' found, so the comma itself lies before the next section's '['.
    for (p = FindAfter(",", configText, p); p != 0 && p <= sectionEnd;
         p = FindAfter(",", configText, p)) {
        const std::size_t from = static_cast<std::size_t>(p) - 1;
        const std::size_t lineEnd = configText.find('\r', from);
        names.emplace_back(TrimmedView(configText.substr(
            from, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - from)));
    }
    return names;
}

std::string StoredCodeOf(std::string_view configText, const std::string& protocol,
                         std::string_view command) {
    const Position p = FindAfter(SectionHeader(protocol), configText, 1);
    if (p == 0) return {};
    const Position sectionEnd = SectionEnd(configText, p);
    const std::optional<CommandLine> line =
        FindCommandNamed(configText, TrimmedView(command), static_cast<std::size_t>(p) - 1);
    if (!line) return {};
    if (sectionEnd != 0 && line->Start >= static_cast<std::size_t>(sectionEnd) - 1) return {};
    return std::string(line->Code);
}

}  // namespace zent::engine
