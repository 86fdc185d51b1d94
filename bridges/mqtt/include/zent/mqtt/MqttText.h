// The names the bridge puts into topics and discovery IDs. MQTT gives `+`, `#` and `/` a
// meaning in a topic, and Home Assistant's discovery allows only [A-Za-z0-9_-] in an ID, so
// every other byte is carried as `_` and two upper-case hex digits ("a/b" is "a_2Fb", a space
// "_20"). A `_` stands for itself unless two upper-case hex digits follow it in the name; then
// it is escaped as well ("_41" is "_5F41"), so the form can always be read back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zent::mqtt {

bool IsDiscoveryIdCharacter(char c);
// Non-empty and only [A-Za-z0-9_-].
bool IsDiscoveryId(std::string_view text);

std::string EscapeId(std::string_view name);
// The name EscapeId made; nullopt when the text holds a byte EscapeId never writes.
std::optional<std::string> UnescapeId(std::string_view escaped);

// A host name reduced to letters, digits, `_` and `-`; "zent" when nothing is left.
std::string NodeFromHostName(std::string_view hostName);

// A topic prefix a person gives: non-empty, no `+` or `#`, no empty level, no NUL.
bool IsTopicPrefix(std::string_view prefix);

}  // namespace zent::mqtt
