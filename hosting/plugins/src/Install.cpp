#include "zent/hosting/plugins/Install.h"

#include <system_error>

#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/hosting/runtime/AtomicFile.h"

namespace zent::hosting {
namespace fs = std::filesystem;
namespace {

void ReplaceFile(const fs::path& source, const fs::path& folder, InstallReport& report, bool program) {
    const fs::path target = folder / source.filename();
    try {
        WriteFileAtomically(target, ReadWholeFile(source));
        if (program)
            fs::permissions(target, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::add);
        report.Lines.push_back("installed " + target.string());
    } catch (const std::exception& e) {
        report.Problems.push_back(e.what());
    }
}

void InstallPage(const fs::path& from, const fs::path& to, InstallReport& report) {
    std::error_code error;
    if (!fs::is_directory(from, error)) return;
    fs::create_directories(to, error);
    if (!fs::is_directory(to, error)) {
        report.Problems.push_back("cannot make the folder " + to.string());
        return;
    }
    for (const char* name : kPageFiles) ReplaceFile(from / name, to, report, false);
}

void CreateDataFile(const fs::path& source, const fs::path& folder, InstallReport& report) {
    const fs::path target = folder / source.filename();
    std::error_code error;
    if (fs::exists(target, error)) {
        report.Lines.push_back("kept " + target.string());
        return;
    }
    try {
        WriteFileAtomically(target, ReadWholeFile(source));
        report.Lines.push_back("created " + target.string());
    } catch (const std::exception& e) {
        report.Problems.push_back(e.what());
    }
}

void SetUpDatabase(const fs::path& file, InstallReport& report) {
    try {
        switch (dbinit::SetUpEventDatabase(file)) {
            case dbinit::SetupOutcome::CreatedFile:
                report.Lines.push_back("created " + file.string());
                break;
            case dbinit::SetupOutcome::AddedTable:
                report.Lines.push_back("added the event table to " + file.string());
                break;
            case dbinit::SetupOutcome::AlreadyPresent:
                report.Lines.push_back("kept " + file.string());
                break;
        }
    } catch (const std::exception& e) {
        report.Problems.push_back(file.string() + ": " + e.what());
    }
}

}  // namespace

InstallReport InstallInto(const fs::path& folder, const InstallSources& sources) {
    InstallReport report;
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
        report.Problems.push_back("cannot make the folder " + folder.string());
        return report;
    }
    for (const fs::path& file : sources.ProgramFiles) ReplaceFile(file, folder, report, true);
    InstallPage(sources.DataFolder / kPageFolderName, folder / kPageFolderName, report);
    const fs::path config = sources.DataFolder / "tovrel.cfg";
    if (fs::exists(config, error)) CreateDataFile(config, folder, report);
    else report.Problems.push_back("no default configuration " + config.string());
    for (const char* name : kOptionalDataFiles) {
        const fs::path file = sources.DataFolder / name;
        if (fs::exists(file, error)) CreateDataFile(file, folder, report);
    }
    SetUpDatabase(folder / kInputDatabaseName, report);
    SetUpDatabase(folder / kOutputDatabaseName, report);
    return report;
}

}  // namespace zent::hosting
