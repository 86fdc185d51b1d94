/*
 * Builds the text that goes to lircd clients: framed replies, broadcast lines and button listings.
 * Names are escaped in broadcast and button lines, where a space separates the fields; echo and
 * data lines are framed just as given.
 */
#include "zent/bridges/lircd/LircdText.h"

#include <cstdio>

namespace zent::bridges::lircd {
namespace {

// '%' is escaped too, so an escape can be told from a plain name: "a b%" becomes "a%20b%25". Bytes
// from 0x80 up pass unchanged.
bool NeedsEscape(unsigned char c) { return c <= 0x20 || c == 0x7f || c == '%'; }

}  // namespace

std::string FrameReply(const std::string& echo, bool success, const std::vector<std::string>& data) {
    std::string reply = "BEGIN\n" + echo + "\n" + (success ? "SUCCESS\n" : "ERROR\n");
    if (!data.empty()) {
        // The count is the number of elements, so an element must not hold a line break of its
        // own.
        reply += "DATA\n" + std::to_string(data.size()) + "\n";
        for (const std::string& line : data) reply += line + "\n";
    }
    reply += "END\n";
    return reply;
}

std::string FrameError(const std::string& echo, const std::string& message) {
    return FrameReply(echo, false, {message});
}

std::string BroadcastLine(std::uint64_t code, std::uint32_t repeat, const std::string& button,
                          const std::string& remote) {
    // At most 16 + 1 + 8 + 1 characters and the terminator, 27 bytes, are written here.
    char head[40];
    std::snprintf(head, sizeof head, "%016llx %02x ", static_cast<unsigned long long>(code),
                  static_cast<unsigned>(repeat));
    return head + LircdName(button) + " " + LircdName(remote) + "\n";
}

std::string SighupNotice() { return "BEGIN\nSIGHUP\nEND\n"; }

std::uint64_t CodeValue(const std::string& storedCode) {
    std::uint64_t value = 0;
    for (char c : storedCode) {
        // Other characters are skipped, so "1 01" gives 5. Past 64 digits the earliest ones are
        // shifted out.
        if (c == '0' || c == '1') value = (value << 1) | static_cast<std::uint64_t>(c == '1');
    }
    return value;
}

std::string LircdName(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string form;
    form.reserve(name.size());
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (!NeedsEscape(byte)) {
            form += c;
            continue;
        }
        form += '%';
        form += kHex[byte >> 4];
        form += kHex[byte & 0x0f];
    }
    return form;
}

std::string ButtonLine(std::uint64_t code, const std::string& name) {
    char head[24];
    std::snprintf(head, sizeof head, "%016llx ", static_cast<unsigned long long>(code));
    return head + LircdName(name);
}

}  // namespace zent::bridges::lircd
