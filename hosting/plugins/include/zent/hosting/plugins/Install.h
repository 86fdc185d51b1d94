// The install step: puts everything the plug-ins need into their folder. Program files (the
// two plug-in libraries and the shared libraries they find beside themselves) are replaced by
// the ones given; every other file (tovrel.cfg, the databases, the icons, the help page) is
// only created when it is missing, so nothing a person changed is overwritten.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zent::hosting {

struct InstallSources {
    std::vector<std::filesystem::path> ProgramFiles;  // copied, replacing older copies
    std::filesystem::path DataFolder;                 // tovrel.cfg, icons, help page
};

struct InstallReport {
    std::vector<std::string> Lines;     // what was done, one line a file
    std::vector<std::string> Problems;  // what could not be done
    bool Ok() const { return Problems.empty(); }
};

// The data files taken from the data folder when present there (tovrel.cfg must be).
inline constexpr const char* kOptionalDataFiles[] = {"inzent.ico", "outzent.ico", "inzent-panel.png",
                                                     "outzent-panel.png", "help.html"};
// The host's browser page: its files in this folder of the data folder, installed into the
// same folder of the plug-in folder and replaced on every install, as they belong to the
// program's version.
inline constexpr const char* kPageFolderName = "app";
inline constexpr const char* kPageFiles[] = {"index.html", "app.css", "app.js"};
inline constexpr const char* kInputDatabaseName = "inputZent.mdb";
inline constexpr const char* kOutputDatabaseName = "outputZent.mdb";

InstallReport InstallInto(const std::filesystem::path& folder, const InstallSources& sources);

}  // namespace zent::hosting
