/*
 * Trims a name or a code in place and then checks its characters, so the caller's string may
 * change even when the answer is false.
 */
#include "zent/engine/NameRules.h"

#include <algorithm>

#include "zent/engine/ConfigText.h"

namespace zent::engine {

bool IsValidName(std::string& name) {
    TrimText(name);
    // An empty name passes, since all_of is true for no characters.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
               (c >= 'a' && c <= 'z');
    });
}

bool IsCompleteCode(std::string& code) {
    TrimText(code);
    if (code.size() < 3) return false;
    if (code.find_first_of("xX") != std::string::npos) return false;
    return std::count(code.begin(), code.end(), 'G') <= 1;
}

}  // namespace zent::engine
