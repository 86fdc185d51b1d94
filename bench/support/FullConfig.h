// A configuration text of the full 32 767 characters: [General], filler protocol sections,
// the last section LAST with the command Target, [Template] and [END].
#pragma once

#include <string>

#include "zent/engine/ConfigText.h"

namespace zent::bench {

inline std::string Section(const std::string& name, int commands) {
    std::string s = "[" + name + "]\r\n# filler protocol\r\nGPROTO=1\r\nSENDPLS=550\r\nREPEAT=40\r\n"
                    "BITG= 1111\r\nBIT0= 01\r\nBIT1= 011\r\nGREPEAT=40\r\n\r\n";
    for (int i = 0; i < commands; ++i) {
        s += "G1010100100" + std::to_string(i % 10) + "0,Key" + std::to_string(i) + "\r\n";
    }
    return s + "\r\n";
}

inline std::string FullConfig() {
    const std::string head =
        "[General]\r\nCOMPORT= 1\r\nPROTOCOL= 0\r\nPROCDELAY= 10\r\nITYPE= 0\r\nBEEPON= 0\r\n"
        "ZONBO= 0\r\n\r\n";
    const std::string tail = Section("LAST", 20) + "G101010010000,Target\r\n\r\n" +
                             Section("Template", 1) + "[END]\r\n";
    std::string body;
    for (int n = 0; head.size() + body.size() + tail.size() + 400 < zent::engine::kLastPosition; ++n) {
        body += Section("FILL" + std::to_string(n), 8);
    }
    const std::size_t missing = zent::engine::kLastPosition - head.size() - body.size() - tail.size();
    // Pad with a long description so the total is exact.
    body += "[PAD]\r\n# " + std::string(missing - 11, 'p') + "\r\n";
    return head + body + tail;
}

}  // namespace zent::bench
