// A change to tovrel.cfg as a person makes it with an editor: the file rewritten in place.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zent::fixture {

// line put after the line afterLine (both without their CR LF); false when afterLine is not
// in the file, which then stays as it was.
inline bool AddLineByHand(const std::filesystem::path& file, const std::string& afterLine,
                          const std::string& line) {
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        text = read.str();
    }
    const std::string after = afterLine + "\r\n";
    const auto at = text.find(after);
    if (at == std::string::npos) return false;
    text.insert(at + after.size(), line + "\r\n");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return true;
}

}  // namespace zent::fixture
