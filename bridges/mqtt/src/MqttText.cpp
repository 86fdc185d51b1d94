/*
 * Checks and converts the names that go into topics and discovery IDs. EscapeId writes a byte
 * outside the allowed set as an underscore and two upper-case hex digits, and UnescapeId reverses
 * this, so distinct names keep distinct IDs.
 */
#include "zent/mqtt/MqttText.h"

namespace zent::mqtt {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Expects a character that IsUpperHex accepts: 'B' gives 66 - 65 + 10 = 11.
int HexValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

bool HexPairAt(std::string_view text, std::size_t at) {
    // The length test comes first, so a position at or past the end gives false without a read.
    return at + 1 < text.size() && IsUpperHex(text[at]) && IsUpperHex(text[at + 1]);
}

void AppendEscaped(std::string& out, unsigned char c) {
    out += '_';
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0x0F];
}

}  // namespace

bool IsDiscoveryIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-';
}

bool IsDiscoveryId(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!IsDiscoveryIdCharacter(c)) return false;
    return true;
}

std::string EscapeId(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // An underscore is escaped just when it could be mistaken for an escape: a_4F becomes
        // a_5F4F, while a_b stays as it is. A space becomes _20.
        const bool plainUnderscore = c == '_' && !HexPairAt(name, i + 1);
        if (c != '_' && IsDiscoveryIdCharacter(c)) out += c;
        else if (plainUnderscore) out += c;
        else AppendEscaped(out, static_cast<unsigned char>(c));
    }
    return out;
}

std::optional<std::string> UnescapeId(std::string_view escaped) {
    std::string out;
    out.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        // EscapeId does not produce such a character, so the text is no ID of ours.
        if (!IsDiscoveryIdCharacter(c)) return std::nullopt;
        if (c == '_' && HexPairAt(escaped, i + 1)) {
            out += static_cast<char>(HexValue(escaped[i + 1]) * 16 + HexValue(escaped[i + 2]));
            // Skips the two digits; the loop itself steps past the underscore.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Characters are dropped, not escaped, so different host names can give the same node.
std::string NodeFromHostName(std::string_view hostName) {
    std::string node;
    for (const char c : hostName)
        if (IsDiscoveryIdCharacter(c)) node += c;
    return node.empty() ? std::string("zent") : node;
}

bool IsTopicPrefix(std::string_view prefix) {
    // A slash at either end, like a double one inside, would create an empty topic level.
    if (prefix.empty() || prefix.front() == '/' || prefix.back() == '/') return false;
    if (prefix.find("//") != std::string_view::npos) return false;
    for (const char c : prefix)
        if (c == '+' || c == '#' || c == '\0') return false;
    return true;
}

}  // namespace zent::mqtt
