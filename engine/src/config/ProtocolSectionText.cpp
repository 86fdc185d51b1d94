/*
 * Builds the text of a new protocol section: a leading line break, the bracketed header, the
 * parameter lines, a blank line and one placeholder command.
 */
#include "zent/engine/ProtocolSectionText.h"

#include <string_view>

#include "SectionScan.h"
#include "zent/engine/ConfigText.h"

namespace zent::engine {
namespace {

// A new protocol's one command line until the person records real ones.
constexpr std::string_view kPlaceholderCommand = "G10,EMPTY";

}  // namespace

// The keys stand in the order in which ReadProtocolDefinition looks for them, each search starting
// after the key before. The last line carries no line break, so the caller adds it.
std::string ProtocolParameterLines(const ProtocolDefinition& def) {
    const std::string crlf(kCrLf);
    return "# " + def.Description + crlf + "GPROTO=" + std::to_string(def.Gproto) + crlf +
           "SENDPLS=" + std::to_string(def.SendPls) + crlf + "REPEAT=" + std::to_string(def.Repeat) +
           crlf + "BITG= " + def.BitG + crlf + "BIT0= " + def.Bit0 + crlf + "BIT1= " + def.Bit1 +
           crlf + "GREPEAT=" + std::to_string(def.GRepeat);
}

std::string NewProtocolSectionText(const ProtocolDefinition& def) {
    const std::string crlf(kCrLf);
    return crlf + SectionHeader(def.Name) + crlf + ProtocolParameterLines(def) + crlf + crlf +
           std::string(kPlaceholderCommand) + crlf;
}

}  // namespace zent::engine
