// Reading protocol sections: their parameters, their names and their command count.
#include <limits>

#include "SectionScan.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

template <typename T>
bool ReadNumber(std::string_view value, T& field) {
    const std::optional<std::int64_t> n = LeadingNumber(value);
    // Rejects a number that T cannot hold instead of letting the cast change it: 40000 fails for a
    // 16-bit field, which then keeps its old value.
    if (!n || *n < std::numeric_limits<T>::min() || *n > std::numeric_limits<T>::max()) {
        return false;
    }
    field = static_cast<T>(*n);
    return true;
}

// From just past the '#' up to the line's CR. Unlike a key value, the character after the
// '#' may itself be the CR: a bare "#" line is an empty description, not the next line.
std::string DescriptionAfter(std::string_view text, Position header) {
    const Position d = FindAfter("#", text, header);
    if (d == 0) return {};
    // FindAfter gives a 1-based position just past the match, and 0 for none. A '#' at offset 10
    // gives 12, so the description starts at offset 11.
    const std::size_t from = static_cast<std::size_t>(d) - 1;
    if (from >= text.size()) return {};
    const std::size_t cr = text.find('\r', from);
    std::string description(text.substr(from, cr == std::string_view::npos ? cr : cr - from));
    return TrimText(description);
}

}  // namespace

// Returns the 1-based position just past "GREPEAT=", or 0 when the section or a key is missing or
// a number does not fit. The values are gathered in a local copy, so def is untouched on failure.
Position ZentMod::ReadProtocolDefinition(const std::string& name, ProtocolDefinition& def,
                                         Position start) {
    const Position header = FindAfter(SectionHeader(name), ConfigText, start);
    if (header == 0) return 0;
    ProtocolDefinition read;
    read.Name = name;
    read.Description = DescriptionAfter(ConfigText, header);
    Position p = header;
    // p is shared by all the key searches and moves forward with each, so the keys are found only
    // in the order in which they are asked for here.
    const auto value = [&](std::string_view key) -> std::optional<std::string> {
        p = FindAfter(key, ConfigText, p);
        if (p == 0) return std::nullopt;
        return LineValueAt(ConfigText, p);
    };
    const auto number = [&](std::string_view key, auto& field) {
        const std::optional<std::string> v = value(key);
        return v && ReadNumber(*v, field);
    };
    const auto pattern = [&](std::string_view key, std::string& field) {
        std::optional<std::string> v = value(key);
        if (v) field = std::move(*v);
        return v.has_value();
    };
    if (!number("GPROTO=", read.Gproto)) return 0;
    // The generic kind follows GPROTO as soon as it is read, even when a later key is missing.
    GenericKind = read.Gproto;
    // The && chain must stop at the first failure: p is 0 after a missing key, and a further
    // search would start from there.
    const bool complete = number("SENDPLS=", read.SendPls) &&
                          number("REPEAT=", read.Repeat) && pattern("BITG=", read.BitG) &&
                          pattern("BIT0=", read.Bit0) && pattern("BIT1=", read.Bit1) &&
                          number("GREPEAT=", read.GRepeat);
    if (!complete) return 0;
    def = std::move(read);
    return p;
}

std::vector<std::string> ZentMod::ListProtocols() const {
    std::vector<std::string> names;
    // The search starts past the [General] header, so neither that section nor those before it are
    // listed.
    const Position p = FindAfter("[General]", ConfigText, 1);
    if (p == 0) return names;
    // The npos test has to come first, because npos + 1 wraps to 0 and would pass the size test.
    // The second test makes sure that a character follows the '['.
    for (std::size_t at = NextSectionStart(ConfigText, static_cast<std::size_t>(p) - 1);
         at != std::string::npos && at + 1 < ConfigText.size();
         at = NextSectionStart(ConfigText, at + 1)) {
        std::string name = SectionNameAt(ConfigText, CheckedPosition(static_cast<long long>(at) + 2));
        // A section named exactly "END" closes the list; sections after it are not returned.
        if (name == "END") break;
        names.push_back(std::move(name));
    }
    return names;
}

std::int16_t ZentMod::CountCommands() const {
    Position p = FindAfter(SectionHeader(CurrentProtocol), ConfigText, 1);
    if (p == 0) return 0;
    // Counting starts after GREPEAT so that commas in the description or the parameters before it
    // are not taken for commands.
    p = FindAfter("GREPEAT", ConfigText, p);
    if (p == 0) return 0;
    std::int16_t count = 0;
    for (std::size_t i = static_cast<std::size_t>(p) - 1;
         i < ConfigText.size() && ConfigText[i] != '['; ++i) {
        // The comma between code and name stands for the command: "G10,EMPTY" adds 1.
        if (ConfigText[i] == ',') ++count;
    }
    return count;
}

}  // namespace zent::engine
