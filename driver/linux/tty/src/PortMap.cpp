#include "zent/linux/tty/PortMap.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>

#include "zent/driver/Kavrin.h"

namespace zent::linux_driver {

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool StartsWithCom(std::string_view text) {
    return text.size() >= 3 && std::equal(text.begin(), text.begin() + 3, "COM",
                                          [](char a, char b) {
                                              return std::toupper(static_cast<unsigned char>(a)) == b;
                                          });
}

bool IsComPort(std::int32_t port) {
    return port >= driver::kFirstComPort && port <= driver::kLastComPort;
}

// Reads "COM n = path" into port and path; returns why not, empty when it is one.
std::string ReadEntry(std::string_view line, std::int32_t& port, std::string& path) {
    if (!StartsWithCom(line)) return "expected \"COM n = device\"";
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return "expected \"=\" after the port";
    const std::string_view number = Trimmed(line.substr(3, equals - 3));
    const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), port);
    if (number.empty() || error != std::errc{} || stop != number.data() + number.size() ||
        !IsComPort(port)) {
        return "the port must be a number from 1 to 30";
    }
    path = std::string(Trimmed(line.substr(equals + 1)));
    if (path.empty() || path[0] != '/') return "the device must be an absolute path";
    return {};
}

}  // namespace

std::string PortMap::DevicePath(std::int32_t port) const {
    if (!IsComPort(port)) return {};
    const auto named = Devices.find(port);
    if (named != Devices.end()) return named->second;
    return "/dev/ttyS" + std::to_string(port - 1);
}

PortMapParse ParsePortMap(std::string_view text) {
    PortMapParse result;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line[0] == '#') continue;
        std::int32_t port = 0;
        std::string path;
        std::string why = ReadEntry(line, port, path);
        if (why.empty() && !result.Map.Devices.emplace(port, path).second) {
            why = "COM " + std::to_string(port) + " is named twice";
        }
        if (!why.empty()) {
            result.Error = "line " + std::to_string(lineNumber) + ": " + why;
            result.Map = {};
            return result;
        }
    }
    result.Ok = true;
    return result;
}

PortMapParse ReadPortMapFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return PortMapParse{false, {}, "cannot be read"};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return PortMapParse{false, {}, "cannot be read"};
    return ParsePortMap(text);
}

}  // namespace zent::linux_driver
