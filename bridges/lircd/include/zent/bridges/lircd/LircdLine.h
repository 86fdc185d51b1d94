// One command line a LIRC client sends, read the way the LIRC daemon reads it: words split on
// blanks, the keyword in any case, and the line kept byte for byte, because every reply
// echoes it and the clients compare the echo with what they sent.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zent::bridges::lircd {

enum class LircdVerb {
    Blank,            // nothing but blanks: no reply
    Unknown,
    SendOnce,         // SEND_ONCE remote button [repeats]
    SendStart,        // SEND_START remote button
    SendStop,         // SEND_STOP remote button
    List,             // LIST [remote [button]]
    Version,          // VERSION
    SetTransmitters,  // SET_TRANSMITTERS mask...
    Simulate,         // SIMULATE "code repeat button remote"
    SetInputLog,      // SET_INPUTLOG [path]
    DrvOption,        // DRV_OPTION key value
};

struct LircdLine {
    LircdVerb Verb = LircdVerb::Blank;
    std::string Echo;                // the line as received, without its newline
    std::string Keyword;             // the first word as written
    std::vector<std::string> Words;  // the words after the keyword
    std::string Rest;                // everything after the keyword and the blanks that follow it
};

// line: one line without its '\n' (a '\r' before it stays part of the echo).
LircdLine ParseLircdLine(std::string_view line);

// The blanks LIRC clients split a line on.
bool IsLircdBlank(char c);

}  // namespace zent::bridges::lircd
