// Small configuration fixtures for the engine tests: text written with "\n" and turned into
// the file's CR LF form, and a scratch folder per test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zent::engine::testing {

// Expects bare "\n" input: a "\r\n" already in the text would come out as "\r\r\n".
inline std::string CrLf(const std::string& lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Binary mode keeps the CR LF pairs as they are in the file. A file that cannot be opened gives an
// empty string, not an error.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The folder must already exist, because opening the stream does not
// create it.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::filesystem::path DefaultConfigPath() {
    return std::filesystem::path(ZENT_DATA_DIR) / "tovrel.cfg";
}

// A fresh, empty folder named after the running test.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // Unique as well: two runs of the suite at once (two builds, two checkouts) never
        // share a folder.
        const std::filesystem::path parent = std::filesystem::temp_directory_path() / "zent_engine_tests";
        std::filesystem::create_directories(parent);
        std::string pattern = (parent / (name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder in " + parent.string());
        m_path = pattern;
        // As a folder made the usual way: some tests reach it as another user.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The layout of a small file: [General], two protocols and the end.
inline const char* const kSmallConfig =
    "[General]\n"
    "COMPORT= 3\n"
    "PROTOCOL= 1\n"
    "PROCDELAY= 20\n"
    "ITYPE= 9\n"
    "BEEPON= 0\n"
    "ZONBO= 1\n"
    "\n"
    "[NEC]\n"
    "# NEC test\n"
    "GPROTO=0\n"
    "SENDPLS=550\n"
    "REPEAT=50\n"
    "BITG= 111111111111111100000000\n"
    "BIT0= 10\n"
    "BIT1= 1000\n"
    "GREPEAT=1\n"
    "\n"
    "G00100000110111110001000011101111,PowerOn\n"
    "G00100000110111110001000011101110,Power\n"
    "\n"
    "[SONY]\n"
    "# SONY test\n"
    "GPROTO=1\n"
    "SENDPLS=600\n"
    "REPEAT=40\n"
    "BITG= 1111\n"
    "BIT0= 01\n"
    "BIT1= 011\n"
    "GREPEAT=40\n"
    "\n"
    "G101010010000,Power\n"
    "G1010100,Short\n"
    "\n"
    "[Template]\n"
    "# Template\n"
    "GPROTO=3\n"
    "SENDPLS=550\n"
    "REPEAT=50\n"
    "BITG= 111111111111111100000000\n"
    "BIT0= 10\n"
    "BIT1= 1000\n"
    "GREPEAT=1\n"
    "\n"
    "G10,EMPTY\n"
    "\n"
    "[END]\n";

// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so sorting is what lets tests compare the list with a
    // fixed one. Subfolders are listed by name but not entered.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zent::engine::testing
