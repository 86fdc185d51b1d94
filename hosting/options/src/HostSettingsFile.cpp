#include "zent/hosting/options/HostSettingsFile.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include "zent/hosting/web/HeaderText.h"

namespace zent::hosting {
namespace {

// A settings file is a few lines; anything far longer is not one.
constexpr std::uintmax_t kLargestSettingsBytes = 64 * 1024;

// The keys a file may not set: it lies in the folder, and it is read only to run the host.
const std::set<std::string> kCommandLineOnly{"plugins", "init", "help", "h"};

std::invalid_argument LineProblem(const std::filesystem::path& file, int line,
                                  const std::string& what) {
    return std::invalid_argument(file.string() + " line " + std::to_string(line) + ": " + what);
}

// The option the line gives, checked by the command line's own parser.
std::string OptionOfLine(const std::filesystem::path& file, int number, const std::string& line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) throw LineProblem(file, number, "not key=value");
    const std::string key = Trimmed(line.substr(0, equals));
    const std::string value = Trimmed(line.substr(equals + 1));
    if (key.empty() || key.front() == '-' || kCommandLineOnly.count(key) != 0)
        throw LineProblem(file, number, "\"" + key + "\" cannot be set here");
    const std::string option = "--" + key + "=" + value;
    try {
        // A folder is named so that the check needs no environment. The checks across options
        // (--mqtt-user needs --mqtt) wait for the whole list: another line may give the other.
        ReadHostOptions({option, "--plugins", "/"}, {});
    } catch (const std::invalid_argument& e) {
        throw LineProblem(file, number, e.what());
    }
    return option;
}

}  // namespace

std::vector<std::string> ReadHostSettings(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {};
    if (std::filesystem::file_size(file, error) > kLargestSettingsBytes)
        throw std::invalid_argument(file.string() + " is too long for a settings file");
    std::ifstream in(file);
    if (!in) throw std::invalid_argument(file.string() + " cannot be read");
    std::vector<std::string> options;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = Trimmed(line);
        if (text.empty() || text.front() == '#') continue;
        options.push_back(OptionOfLine(file, number, text));
    }
    return options;
}

HostOptions ParseHostCommandLine(const std::vector<std::string>& arguments,
                                 const std::map<std::string, std::string>& environment) {
    const HostOptions given = ReadHostOptions(arguments, environment);
    if (given.Init || given.Help) return given;
    std::vector<std::string> all = ReadHostSettings(given.PluginFolder / kHostSettingsFileName);
    all.insert(all.end(), arguments.begin(), arguments.end());
    return ParseHostOptions(all, environment);
}

}  // namespace zent::hosting
