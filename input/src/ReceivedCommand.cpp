#include "zent/input/ReceivedCommand.h"

#include <algorithm>

#include "zent/engine/ConfigText.h"

namespace zent::input {
namespace {

using engine::Position;

// Searches are held to the configuration text's 16-bit positions.
bool Fits(std::string_view text) { return text.size() <= engine::kLastPosition; }

// From a 0-based offset to the end of its line (the next CR), spaces trimmed.
std::string RestOfLine(std::string_view text, std::size_t from) {
    if (from >= text.size()) return {};
    const std::size_t end = text.find('\r', from);
    return std::string(engine::TrimmedView(text.substr(from, end - from)));
}

// 1-based position just past the first match of needle, letter case ignored, or 0. A needle
// of "G", digits and "," differs by case only in its "G": two plain searches find it, much
// faster over a long file than the general case-insensitive search.
Position PositionAfter(std::string_view text, std::string needle) {
    if (needle.find_first_not_of("01", 1) != needle.size() - 1)
        return engine::FindAfter(needle, text, 1);
    std::size_t first = text.find(needle);
    needle[0] = 'g';
    first = std::min(first, text.find(needle));
    if (first == std::string_view::npos) return 0;
    return engine::CheckedPosition(static_cast<long long>(first + needle.size()) + 1);
}

// 0-based offset of the '[' of the section header before offset at, or npos. Only a '[' that
// starts a line opens a section: a description may hold brackets.
std::size_t HeaderBefore(std::string_view text, std::size_t at) {
    for (std::size_t bracket = text.rfind('[', at); bracket != std::string_view::npos;
         bracket = text.rfind('[', bracket - 1)) {
        if (bracket == 0 || text[bracket - 1] == '\n') return bracket;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<ReceivedCommand> FindReceivedCommand(std::string_view configText,
                                                   const std::string& code) {
    if (code.empty() || !Fits(configText)) return std::nullopt;
    // The ',' after the bits makes the match a whole stored code: a shorter code from another
    // remote must not raise the events of a longer one that starts with the same bits.
    const Position afterComma = PositionAfter(configText, "G" + code + ",");
    if (afterComma == 0) return std::nullopt;
    const Position comma = static_cast<Position>(afterComma - 1);
    if (comma <= kEarliestReceivedCodeEnd) return std::nullopt;  // just past the code

    ReceivedCommand found;
    const std::size_t commaOffset = static_cast<std::size_t>(comma) - 1;
    found.Command = RestOfLine(configText, commaOffset + 1);
    const std::size_t bracket = HeaderBefore(configText, commaOffset);
    if (bracket != std::string_view::npos) {
        std::string header = RestOfLine(configText, bracket + 1);
        if (!header.empty()) header.pop_back();  // the ']'
        found.Protocol = engine::TrimText(header);
    }
    if (engine::SameText(found.Protocol, "general")) return std::nullopt;
    if (found.Protocol.empty() || found.Command.empty()) return std::nullopt;
    return found;
}

}  // namespace zent::input
