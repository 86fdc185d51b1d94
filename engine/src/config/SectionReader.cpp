/*
 * Looks up commands in the configuration text, by name within one protocol's section or by code
 * across the whole text. Positions handed to callers are 1-based with 0 for nothing found, while
 * the section scanning works with 0-based offsets, hence the steps of one between them. Lookups by
 * name share one helper that keeps the match inside the section.
 */
#include "zent/engine/SectionReader.h"

#include "SectionScan.h"

namespace zent::engine {

Position SectionEnd(std::string_view configText, Position from) {
    // Without this, a from of 0 would wrap to a huge offset in the subtraction below.
    if (from < 1) from = 1;
    const std::size_t at = NextSectionStart(configText, static_cast<std::size_t>(from) - 1);
    return at == std::string_view::npos ? Position{0} : CheckedPosition(static_cast<long long>(at) + 1);
}

std::vector<std::string> ListCommands(std::string_view configText, const std::string& protocol) {
    std::vector<std::string> names;
    Position p = FindAfter(SectionHeader(protocol), configText, 1);
    if (p == 0) return names;
    const Position sectionEnd = SectionEnd(configText, p);
    // With no later section header there is no end to stop at, and the list stays empty.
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

namespace {

// The command line named command within the section "[protocol]".
std::optional<CommandLine> SectionCommandNamed(std::string_view configText,
                                               const std::string& protocol,
                                               std::string_view command) {
    const Position p = FindAfter(SectionHeader(protocol), configText, 1);
    if (p == 0) return std::nullopt;
    const Position sectionEnd = SectionEnd(configText, p);
    // The offset lies just past the header's ']', in the middle of a line, so the first line
    // considered is the one after the header.
    const std::optional<CommandLine> line =
        FindCommandNamed(configText, TrimmedView(command), static_cast<std::size_t>(p) - 1);
    if (!line) return std::nullopt;
    // sectionEnd is 1-based and Start 0-based: with sectionEnd 101 the next header is at offset
    // 100, and a line starting there or later belongs to another section.
    if (sectionEnd != 0 && line->Start >= static_cast<std::size_t>(sectionEnd) - 1) return std::nullopt;
    return line;
}

}  // namespace

// An empty result means that the command was not found, since the code of a command line holds at
// least its "G".
std::string StoredCodeOf(std::string_view configText, const std::string& protocol,
                         std::string_view command) {
    const std::optional<CommandLine> line = SectionCommandNamed(configText, protocol, command);
    return line ? std::string(line->Code) : std::string();
}

Position CommandLineStart(std::string_view configText, const std::string& protocol,
                          std::string_view command) {
    const std::optional<CommandLine> line = SectionCommandNamed(configText, protocol, command);
    // A line at offset 0 becomes position 1, which keeps 0 free for "not found".
    return line ? CheckedPosition(static_cast<long long>(line->Start) + 1) : Position{0};
}

// When several protocols hold the same code, the one nearest the start of the text gives the name.
std::optional<std::string> CommandNamedByCode(std::string_view configText, std::string_view code) {
    const std::optional<CommandLine> line = FindCommandCoded(configText, code, 0);
    if (!line) return std::nullopt;
    return std::string(line->Name);
}

}  // namespace zent::engine
