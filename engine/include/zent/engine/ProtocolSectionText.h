// How a protocol section is laid out in the configuration text, for the writer edits and
// for the protocol editor, which shows the person the very text it will write.
#pragma once

#include <string>

#include "zent/engine/EngineTypes.h"

namespace zent::engine {

// "# description" and the seven key lines, CR LF between them, none after the GREPEAT value.
std::string ProtocolParameterLines(const ProtocolDefinition& def);

// A new section as AddProtocolSection inserts it: a line break, the header, the parameter
// lines, a blank line and the placeholder command line with its line break.
std::string NewProtocolSectionText(const ProtocolDefinition& def);

}  // namespace zent::engine
