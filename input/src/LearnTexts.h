// What the learn answers a person storing a key from the browser page. The page has no Record
// button and stores with its own form, so these are its own words, not the remote manager's.
#pragma once

#include <string>

namespace zent::input {

inline constexpr const char* kLearnFirst = "Learn a key first: start learning, then press the key on the remote.";
inline constexpr const char* kLearnedKeyStored = "This key is stored now. Learn the next key to store another.";
inline constexpr const char* kPressKeyAgain = "Press the key once more so its code can be checked, then store it.";
inline constexpr const char* kLearnNameRule = "A name holds letters, digits, '-' and '_' only, no spaces.";

inline std::string CodeStoredAs(const std::string& command) {
    return "This code is stored already, as " + command + ".";
}

}  // namespace zent::input
