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

// Offset of the first character after the line's leading spaces.
std::size_t PastIndent(std::string_view text, std::size_t start, std::size_t end) {
    while (start < end && text[start] == ' ') ++start;
    return start;
}

// Offset of the first of the spaces that stand right before at.
std::size_t IndentStart(std::string_view text, std::size_t at) {
    while (at > 0 && text[at - 1] == ' ') --at;
    return at;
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
        const std::size_t first = PastIndent(text, start, contentEnd);
        const std::string_view content = text.substr(first, contentEnd - first);
        const std::size_t comma = content.find(',');
        if (!content.empty() && content[0] == 'G' && comma != std::string_view::npos) {
            return CommandLine{start, first + comma, end, content.substr(0, comma),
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
    // search for "<code>," at the start of a line (after its spaces) instead of walking the
    // text line by line; the receive monitor looks a code up on every tick.
    if (code.size() < 2 || code[0] != 'G' || HasLetter(code.substr(1)))
        return FindCommand(text, from, sameCode);
    std::string needle(code);
    needle.append(",");
    const std::size_t first = LineStartFrom(text, from);
    for (std::size_t found = text.find(needle, first); found != std::string_view::npos;
         found = text.find(needle, found + 1)) {
        const std::size_t lineStart = IndentStart(text, found);
        if (lineStart >= first && IsLineStart(text, lineStart)) return NextCommandLine(text, lineStart);
    }
    return std::nullopt;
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
