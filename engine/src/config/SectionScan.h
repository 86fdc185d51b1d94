// Finding sections and command lines in the configuration text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zent::engine {

// "[name]": the brackets make a search for it exact except for letter case.
std::string SectionHeader(std::string_view name);

// A line "<code>,<name>": starts with "G" (after spaces, should a hand edit indent it) and
// holds a ','. Offsets are 0-based.
struct CommandLine {
    std::size_t Start = 0;  // the line's first character: the "G" or the spaces before it
    std::size_t Comma = 0;
    std::size_t End = 0;    // just past the line's LF (or the end of the text)
    std::string_view Code;  // "G" and the bits
    std::string_view Name;  // trimmed
};

// The first command line that starts at offset from or later.
std::optional<CommandLine> NextCommandLine(std::string_view text, std::size_t from);

// The first command line at or after from whose name is name (letter case ignored).
std::optional<CommandLine> FindCommandNamed(std::string_view text, std::string_view name,
                                            std::size_t from);

// The first command line at or after from whose code is code (letter case ignored).
std::optional<CommandLine> FindCommandCoded(std::string_view text, std::string_view code,
                                            std::size_t from);

// 0-based offset of the next section header's '[' at or after from, or npos. Only a '[' that
// starts a line opens a section: a description may hold brackets.
std::size_t NextSectionStart(std::string_view text, std::size_t from);

// 0-based offset of the last section header's '[' before offset at, or npos.
std::size_t SectionStartBefore(std::string_view text, std::size_t at);

}  // namespace zent::engine
