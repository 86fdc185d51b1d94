// The plug-ins' about box: four lines joined by CR LF, shown with OK only and no title of
// its own.
#pragma once

#include <string>

#include "zent/plugin/PluginVersion.h"

namespace zent::ui { class UiHost; }

namespace zent::plugin {

struct AboutBoxLines {
    std::string ProductName;     // "Zent Output Plugin"
    PluginVersion Version;
    std::string HostAddress;     // in parentheses after "for Halvane"
    std::string DetailsAddress;  // after "See details at: "
};

// "<product> v1.3.42", "for Halvane (<host>)", "See details at: <details>",
// "Please send any comments to: <support address>".
std::string AboutBoxText(const AboutBoxLines& lines);

void ShowAboutBox(ui::UiHost& ui, const AboutBoxLines& lines);

}  // namespace zent::plugin
