// Small tovrel.cfg fixtures in a folder of their own, for the tests of the dialogs.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

namespace zent::fixture {

// The [General] values as they stand after "KEY= "; std::nullopt leaves the key's line out.
struct GeneralKeys {
    // The default "3" becomes the line "COMPORT= 3".
    std::optional<std::string> comPort = "3";
    std::optional<std::string> protocol = "0";
    std::optional<std::string> procDelay = "10";
    std::optional<std::string> itype = "0";
    std::optional<std::string> beepOn = "1";
    std::optional<std::string> zonbo = "0";
};

inline std::string GeneralSection(const GeneralKeys& keys) {
    std::string text = "[General]\r\n";
    // Holds pointers to the members, so no value is copied; the order here is the order of the
    // lines in the section.
    const std::pair<const char*, const std::optional<std::string>*> lines[] = {
        {"COMPORT", &keys.comPort}, {"PROTOCOL", &keys.protocol}, {"PROCDELAY", &keys.procDelay},
        {"ITYPE", &keys.itype},     {"BEEPON", &keys.beepOn},     {"ZONBO", &keys.zonbo}};
    // The first star follows the pointer and the second opens the optional, which is allowed only
    // after the has_value test.
    for (const auto& [key, value] : lines)
        if (value->has_value()) text += std::string(key) + "= " + **value + "\r\n";
    return text;
}

// The command lines are appended as they come, so each must bring its own "\r\n".
inline std::string ProtocolSection(const std::string& name, const std::string& commandLines) {
    return "[" + name + "]\r\n# " + name + " remote\r\nGPROTO=0\r\nSENDPLS=560\r\nREPEAT=0\r\n"
           "BITG= 1111111111111111000000000\r\nBIT0= 10\r\nBIT1= 1000\r\nGREPEAT=1\r\n\r\n" +
           commandLines;
}

// [General], NEC (Vol+, Vol-), SONY (Power, Mute), [Template] and [END].
inline std::string Config(const GeneralKeys& keys = {}) {
    // Section and command name together form the references used by tests: "SONY&Power" is the
    // Power line under [SONY].
    return GeneralSection(keys) +
           ProtocolSection("NEC", "G00000000111111110001,Vol+\r\nG00000000111111110010,Vol-\r\n") +
           ProtocolSection("SONY", "G101010010000,Power\r\nG010010010000,Mute\r\n") +
           ProtocolSection("Template", "G10,EMPTY\r\n") + "[END]\r\n";
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the six X in place, so pattern must be writable, and afterwards it
        // holds the name of the new folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "zent-forms-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        m_path = pattern;
    }
    ~TempFolder() {
        // With an error code, remove_all reports a failed removal here instead of throwing, which
        // in a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would name the same folder, and the first of the two to go would delete it under the
    // other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path ConfigPath() const { return m_path / "tovrel.cfg"; }

    void WriteConfig(const std::string& text) const {
        // Opening empties an existing file, so each call replaces the whole configuration; binary
        // mode keeps "\r\n" as written.
        std::ofstream out(ConfigPath(), std::ios::binary);
        out << text;
    }
    std::string ReadConfig() const {
        // If there is no file, nothing is read and the result is an empty text.
        std::ifstream in(ConfigPath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_path;
};

}  // namespace zent::fixture
