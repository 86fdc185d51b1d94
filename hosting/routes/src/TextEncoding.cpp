#include "TextEncoding.h"

#include <cstdint>

namespace zent::hosting {
namespace {

// The number of continuation bytes a lead byte announces, or -1 for a byte that cannot lead.
int ContinuationCount(std::uint8_t lead) {
    if (lead < 0x80) return 0;
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return -1;
}

// The first continuation byte's range narrows after some leads: no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool FirstContinuationFits(std::uint8_t lead, std::uint8_t next) {
    switch (lead) {
        case 0xE0: return next >= 0xA0 && next <= 0xBF;
        case 0xED: return next >= 0x80 && next <= 0x9F;
        case 0xF0: return next >= 0x90 && next <= 0xBF;
        case 0xF4: return next >= 0x80 && next <= 0x8F;
        default: return next >= 0x80 && next <= 0xBF;
    }
}

}  // namespace

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const int more = ContinuationCount(lead);
        if (more < 0 || text.size() - i <= static_cast<std::size_t>(more)) return false;
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
            const bool fits = k == 1 ? FirstContinuationFits(lead, next) : (next & 0xC0) == 0x80;
            if (!fits) return false;
        }
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

const char* PageCharset(std::string_view text) { return IsUtf8(text) ? "utf-8" : "windows-1252"; }

}  // namespace zent::hosting
