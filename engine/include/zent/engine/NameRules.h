// Checks on names and codes that a person types or records.
#pragma once

#include <string>

namespace zent::engine {

// Trims name in place; true when every character is a letter, a digit, '-' or '_' (the
// empty name passes; the protocol editor adds its length rule).
bool IsValidName(std::string& name);

// Trims code in place; true when it is a usable command code: 3 characters or more, no 'x'
// or 'X', and at most one upper-case "G".
bool IsCompleteCode(std::string& code);

}  // namespace zent::engine
