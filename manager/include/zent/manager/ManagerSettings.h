// The remote manager's fixed texts that are settings rather than design: its version, the
// addresses its about box and help menu name, and how it opens a page on the desktop.
#pragma once

#include <string>

#include "zent/host/SupportAddress.h"

namespace zent::manager {

struct ManagerSettings {
    // Major, minor and revision of the input plug-in library.
    std::string VersionText = "1.3.34";
    std::string SupportAddress{host::kSupportAddress};
    // The two addresses of the about box and the "Web Page" entry's page.
    std::string HomeAddress = "https://zent.example.org/";
    std::string ManagerPageAddress = "https://zent.example.org/remote-manager/";
    std::string WebPageAddress = "https://zent.example.org/";
    // The desktop's opener for files and addresses, started without a shell and not waited for.
    std::string OpenerProgram = "xdg-open";
    // The help page beside the library (in the engine's folder).
    std::string HelpFileName = "help.html";
};

}  // namespace zent::manager
