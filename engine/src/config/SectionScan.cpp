#include "SectionScan.h"

#include <algorithm>

#include "zent/engine/ConfigText.h"

namespace zent::engine {
namespace {

bool IsLineStart(std::string_view text, std::size_t at) { return at == 0 || text[at - 1] == '\n'; }

// The first line start at offset from or later.
std::size_t LineStartFrom(std::string_view text, std::size_t from) {
    if (from >= text.size() || IsLineStart(text, from)) return from;
    const std::size_t lf = text.find('\n', from);
    return lf == std::string_view::npos ? text.size() : lf + 1;
}

bool HasLetter(std::string_view s) {
    for (const char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    }
    return false;
}

template <typename Matches>
std::optional<CommandLine> FindCommand(std::string_view text, std::size_t from, Matches matches) {
    for (std::optional<CommandLine> line = NextCommandLine(text, from); line;
         line = NextCommandLine(text, line->End)) {
        if (matches(*line)) return line;
    }
    return std::nullopt;
}

}  // namespace

std::string SectionHeader(std::string_view name) {
    std::string header = "[";
    header.append(name).append("]");
    return header;
}

std::optional<CommandLine> NextCommandLine(std::string_view text, std::size_t from) {
    for (std::size_t start = LineStartFrom(text, from); start < text.size();) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        std::size_t contentEnd = text.find_first_of("\r\n", start);
        if (contentEnd == std::string_view::npos || contentEnd > end) contentEnd = end;
        const std::string_view content = text.substr(start, contentEnd - start);
        const std::size_t comma = content.find(',');
        if (!content.empty() && content[0] == 'G' && comma != std::string_view::npos) {
            return CommandLine{start, start + comma, end, content.substr(0, comma),
                               TrimmedView(content.substr(comma + 1))};
        }
        start = end;
    }
    return std::nullopt;
}

std::optional<CommandLine> FindCommandNamed(std::string_view text, std::string_view name,
                                            std::size_t from) {
    return FindCommand(text, from,
                       [name](const CommandLine& line) { return SameText(line.Name, name); });
}

std::optional<CommandLine> FindCommandCoded(std::string_view text, std::string_view code,
                                            std::size_t from) {
    const auto sameCode = [code](const CommandLine& line) { return SameText(line.Code, code); };
    // A code of digits reads the same in any letter case, so its line can be found by a plain
    // search for "<LF><code>," instead of walking the text line by line; the receive monitor
    // looks a code up on every tick.
    if (code.size() < 2 || code[0] != 'G' || HasLetter(code.substr(1)))
        return FindCommand(text, from, sameCode);
    const std::size_t first = LineStartFrom(text, from);
    if (first < text.size() && text.substr(first).starts_with(code) &&
        text.substr(first + code.size()).starts_with(',')) {
        return NextCommandLine(text, first);
    }
    std::string needle = "\n";
    needle.append(code).append(",");
    const std::size_t found = first < text.size() ? text.find(needle, first) : std::string_view::npos;
    if (found == std::string_view::npos) return std::nullopt;
    return NextCommandLine(text, found + 1);
}

std::size_t NextSectionStart(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        at = text.find('[', at);
        if (at == std::string_view::npos || IsLineStart(text, at)) return at;
    }
    return std::string_view::npos;
}

std::size_t SectionStartBefore(std::string_view text, std::size_t at) {
    for (std::size_t end = std::min(at, text.size()); end > 0;) {
        const std::size_t bracket = text.rfind('[', end - 1);
        if (bracket == std::string_view::npos || IsLineStart(text, bracket)) return bracket;
        end = bracket;
    }
    return std::string_view::npos;
}

}  // namespace zent::engine
