// Letter case and blanks in the texts the host compares: header names and values, settings lines.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace zent::hosting {

inline std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Without blanks, tabs and line ends around it.
inline std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace zent::hosting
