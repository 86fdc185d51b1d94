// Writing remotes back as lircd.conf text, in the order LIRC's own files use.
#include <algorithm>
#include <cstdio>
#include <string>

#include "zent/formats/LircdRemote.h"

namespace zent::formats {
namespace {

constexpr std::size_t kDurationsPerLine = 6;
// Codes start in this column after shorter names.
constexpr std::size_t kCodeColumn = 28;

// The width is the bit count rounded up to whole hex digits: 12 bits give (12 + 3) / 4 = 3 digits,
// so 0xA5 is written 0x0A5, and 13 bits give 4. It is a minimum width: a value with more digits is
// written whole, and a bit count of 0 gives the number at its natural length.
std::string Hex(std::uint64_t value, std::int32_t bits) {
    // A code holds at most 64 bits: 16 digits.
    const int digits = bits > 0 ? static_cast<int>(std::min<std::int32_t>((bits + 3) / 4, 16)) : 1;
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// The key is padded to 16 characters, so a key of at most 15, such as toggle_bit_mask, keeps a
// space before its value. A longer one would run into it.
void Key(std::string& out, const char* key, const std::string& value) {
    char name[24];
    std::snprintf(name, sizeof name, "  %-16s", key);
    out += name;
    out += value;
    out += '\n';
}

// A zero leaves no line. The keys eps, aeps and frequency go through Key directly, so they are
// written even at 0.
void Number(std::string& out, const char* key, std::int32_t value) {
    if (value != 0) Key(out, key, std::to_string(value));
}

void Pair(std::string& out, const char* key, const std::optional<LircdPair>& pair) {
    if (pair) Key(out, key, std::to_string(pair->Pulse) + " " + std::to_string(pair->Space));
}

std::string Flags(const LircdRemote& remote) {
    std::string flags;
    for (const std::string& flag : remote.Flags) flags += (flags.empty() ? "" : "|") + flag;
    return flags;
}

void Codes(std::string& out, const LircdRemote& remote) {
    out += "  begin codes\n";
    for (const LircdButton& button : remote.Codes) {
        std::string name = "    " + button.Name;
        // The max keeps resize from cutting a name that is already past the column. "    KEY_1"
        // has 9 characters and gets 19 spaces, while a longer name is followed by just the one
        // space added below.
        name.resize(std::max<std::size_t>(name.size(), kCodeColumn), ' ');
        out += name + " " + Hex(button.Code, remote.Bits);
        for (std::uint64_t then : button.Then) out += " " + Hex(then, remote.Bits);
        out += "\n";
    }
    out += "  end codes\n";
}

void RawCodes(std::string& out, const LircdRemote& remote) {
    out += "  begin raw_codes\n";
    for (const LircdRawButton& button : remote.RawCodes) {
        out += "    name " + button.Name + "\n";
        for (std::size_t i = 0; i < button.Durations.size(); ++i) {
            out += (i % kDurationsPerLine == 0 ? "      " : " ") + std::to_string(button.Durations[i]);
            // One condition covers both the full line and the last duration, so a button of 12
            // durations ends in a single line break, not two. A button without durations writes
            // only its name line.
            if (i % kDurationsPerLine == kDurationsPerLine - 1 || i + 1 == button.Durations.size()) out += '\n';
        }
    }
    out += "  end raw_codes\n";
}

void Remote(std::string& out, const LircdRemote& remote) {
    out += "begin remote\n";
    Key(out, "name", remote.Name);
    Number(out, "bits", remote.Bits);
    if (!remote.Flags.empty()) Key(out, "flags", Flags(remote));
    Key(out, "eps", std::to_string(remote.Eps));
    Key(out, "aeps", std::to_string(remote.Aeps));
    Pair(out, "header", remote.Header);
    Pair(out, "one", remote.One);
    Pair(out, "zero", remote.Zero);
    Number(out, "ptrail", remote.Ptrail);
    Number(out, "plead", remote.Plead);
    Pair(out, "repeat", remote.Repeat);
    Number(out, "pre_data_bits", remote.PreDataBits);
    // A value without a bit count is still written, so that it is not lost.
    if (remote.PreDataBits > 0 || remote.PreData != 0) Key(out, "pre_data", Hex(remote.PreData, remote.PreDataBits));
    Number(out, "post_data_bits", remote.PostDataBits);
    if (remote.PostDataBits > 0 || remote.PostData != 0) Key(out, "post_data", Hex(remote.PostData, remote.PostDataBits));
    Number(out, "gap", remote.Gap);
    Number(out, "repeat_gap", remote.RepeatGap);
    Number(out, "min_repeat", remote.MinRepeat);
    if (remote.ToggleBitMask != 0) Key(out, "toggle_bit_mask", Hex(remote.ToggleBitMask, 0));
    if (remote.Rc6Mask != 0) Key(out, "rc6_mask", Hex(remote.Rc6Mask, 0));
    Number(out, "toggle_bit", remote.ToggleBit);
    Key(out, "frequency", std::to_string(remote.Frequency));
    Number(out, "duty_cycle", remote.DutyCycle);
    // ReadKey stored these as the key and its values in one string, so they go back as whole
    // lines.
    for (const std::string& line : remote.UnsupportedKeys) out += "  " + line + "\n";
    if (!remote.Codes.empty()) Codes(out, remote);
    if (!remote.RawCodes.empty()) RawCodes(out, remote);
    out += "end remote\n";
}

}  // namespace

std::string FormatLircdConf(const std::vector<LircdRemote>& remotes) {
    std::string out;
    for (std::size_t i = 0; i < remotes.size(); ++i) {
        if (i > 0) out += '\n';
        Remote(out, remotes[i]);
    }
    return out;
}

}  // namespace zent::formats
