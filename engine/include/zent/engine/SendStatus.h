// The status codes of a send attempt with their messages and HTML colours.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zent::engine {

enum SendStatus : std::int16_t {
    kSentOk = 2,
    kParameterError = 3,
    kSelectFirst = 4,
    kLoadFirst = 5,
    kListLoaded = 6,
    kZonboFailed = 7,
    kZoneSent = 8,
};

struct StatusText {
    std::string_view Message;
    std::string_view Colour;
};

inline constexpr std::string_view kStatusPrefix = "Last operation status: ";

// The message and colour of a code, or nothing for a code outside the table.
std::optional<StatusText> StatusTextOf(std::int16_t code);

}  // namespace zent::engine
