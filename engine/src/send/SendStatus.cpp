/*
 * Maps status codes to a message and a colour, and builds the finished line from them. StatusLine
 * returns the text but leaves the colour in LastStatusColour, so the two match only until the next
 * call with a known code.
 */
#include "zent/engine/SendStatus.h"

#include "zent/engine/ZentMod.h"

namespace zent::engine {

std::optional<StatusText> StatusTextOf(std::int16_t code) {
    switch (code) {
        case kSentOk: return StatusText{"Command sent successfully!", "#00FF00"};
        case kParameterError: return StatusText{"Parameter error!", "#FF0000"};
        case kSelectFirst: return StatusText{"Select both protocol and command first!", "#FFFF00"};
        case kLoadFirst: return StatusText{"Click first on Load!", "#FFFF00"};
        case kListLoaded: return StatusText{"Command List loaded", "#FFFFFF"};
        case kZonboFailed:
            return StatusText{"Cannot not communicate with the Zonbo interface", "#FF0000"};
        case kZoneSent: return StatusText{"Zone number sent to the Zonbo interface", "#00FF00"};
        default: return std::nullopt;
    }
}

std::string ZentMod::StatusLine(std::int16_t code) {
    const std::optional<StatusText> status = StatusTextOf(code);
    // An unlisted code gives an empty line and leaves LastStatusColour untouched.
    if (!status) return {};
    LastStatusColour = std::string(status->Colour);
    return std::string(kStatusPrefix) + std::string(status->Message) + std::string(kCrLf);
}

}  // namespace zent::engine
