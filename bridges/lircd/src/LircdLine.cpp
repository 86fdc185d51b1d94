/*
 * Cuts one line of client text into a command verb and its arguments, without judging whether the
 * arguments suit the verb. The first word is looked up in a fixed table; what follows is kept both
 * as raw text and as separate words, so a caller can take either form.
 */
#include "zent/bridges/lircd/LircdLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace zent::bridges::lircd {
namespace {

struct VerbName {
    const char* Name;
    LircdVerb Verb;
};

constexpr std::array<VerbName, 9> kVerbs{{
    {"SEND_ONCE", LircdVerb::SendOnce},
    {"SEND_START", LircdVerb::SendStart},
    {"SEND_STOP", LircdVerb::SendStop},
    {"LIST", LircdVerb::List},
    {"VERSION", LircdVerb::Version},
    {"SET_TRANSMITTERS", LircdVerb::SetTransmitters},
    {"SIMULATE", LircdVerb::Simulate},
    {"SET_INPUTLOG", LircdVerb::SetInputLog},
    {"DRV_OPTION", LircdVerb::DrvOption},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::toupper is undefined for negative values, which a plain char above 0x7f may
               // have, hence the casts.
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

LircdVerb VerbOf(std::string_view keyword) {
    for (const VerbName& verb : kVerbs)
        if (SameIgnoringCase(keyword, verb.Name)) return verb.Verb;
    return LircdVerb::Unknown;
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && IsLircdBlank(text[at])) ++at;
    return at;
}

std::size_t SkipWord(std::string_view text, std::size_t at) {
    while (at < text.size() && !IsLircdBlank(text[at])) ++at;
    return at;
}

}  // namespace

// '\r' is a blank so that one left at the end of a line does not stick to the last word.
bool IsLircdBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

LircdLine ParseLircdLine(std::string_view line) {
    LircdLine parsed;
    parsed.Echo = std::string(line);
    std::size_t at = SkipBlanks(line, 0);
    // An empty or all-blank line goes back with only Echo filled in.
    if (at == line.size()) return parsed;
    const std::size_t keywordEnd = SkipWord(line, at);
    parsed.Keyword = std::string(line.substr(at, keywordEnd - at));
    parsed.Verb = VerbOf(parsed.Keyword);
    at = SkipBlanks(line, keywordEnd);
    // Rest keeps its inner and trailing blanks: "send_once  tv  KEY_1 " gives Rest "tv  KEY_1 "
    // but Words "tv" and "KEY_1".
    parsed.Rest = std::string(line.substr(at));
    while (at < line.size()) {
        const std::size_t end = SkipWord(line, at);
        parsed.Words.emplace_back(line.substr(at, end - at));
        at = SkipBlanks(line, end);
    }
    return parsed;
}

}  // namespace zent::bridges::lircd
