// zent-dbinit FILE: makes an event database ready for a plug-in (see EventDatabaseSetup.h).
// Exit status 0 when the table is there afterwards, 1 on failure, 2 on wrong usage.
#include <exception>
#include <iostream>

#include "zent/dbinit/EventDatabaseSetup.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zent-dbinit FILE\n"
                     "Creates FILE and its table colclsZentEvents when they are missing.\n";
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
