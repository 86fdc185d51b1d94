// zent-dbinit FILE: makes an event database ready for a plug-in (see EventDatabaseSetup.h).
// Exit status 0 when the table is there afterwards, 1 on failure, 2 on wrong usage.
#include <exception>
#include <iostream>
#include <string_view>

#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/tools/ToolBoundary.h"
#include "zent/tools/ToolBoundary.h"

namespace {

constexpr const char* kUsage =
    "usage: zent-dbinit FILE\n"
    "Creates FILE and its table colclsZentEvents when they are missing; an existing table\n"
    "and its rows are never touched. (A file name starting with '-' is given as ./-name.)\n";

int Run(int argc, char** argv) {
    const std::string_view argument = argc == 2 ? argv[1] : "";
    if (argument == "--help" || argument == "-h") {
        std::cout << kUsage;
        return 0;
    }
    // An option is never taken for a file name: "--hlep" must not create a database.
    if (argc != 2 || argument.empty() || argument.front() == '-') {
        zent::tools::TellUsageProblem("zent-dbinit", argc != 2 ? "give one database file"
                                                               : "unknown option " + std::string(argument));
        return 2;
    }
    const std::filesystem::path file = argv[1];
    try {
        switch (zent::dbinit::SetUpEventDatabase(file)) {
            case zent::dbinit::SetupOutcome::CreatedFile:
                std::cout << "Created " << file.string() << " with the table colclsZentEvents\n";
                break;
            case zent::dbinit::SetupOutcome::AddedTable:
                std::cout << "Added the table colclsZentEvents to " << file.string() << "\n";
                break;
            case zent::dbinit::SetupOutcome::AlreadyPresent:
                std::cout << file.string() << " already holds the table colclsZentEvents; left unchanged\n";
                break;
        }
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "zent-dbinit: " << failure.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    return zent::tools::AtToolBoundary("zent-dbinit", 1, [&] { return Run(argc, argv); });
}
