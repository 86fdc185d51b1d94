/*
 * Builds a plug-in's page addresses and its about text, and shows that text in a message box that
 * has only an OK button. The addresses are plain joins of host address, path constant and progId,
 * with no separator added in between.
 */
#include "zent/plugin/AboutBox.h"

#include "zent/plugin/AboutSettings.h"
#include "zent/ui/UiHost.h"

namespace zent::plugin {

std::string AboutPageAddress(const std::string& hostAddress, const std::string& progId) {
    return hostAddress + std::string(kAboutPagePath) + progId;
}

std::string PluginPageAddress(const std::string& hostAddress, const std::string& progId) {
    return hostAddress + std::string(kPluginPagePath) + progId;
}

std::string AboutBoxText(const AboutBoxLines& lines) {
    // Lines are parted by CR LF; for version 1.3.42 the first one ends in " v1.3.42".
    return lines.ProductName + " v" + VersionText(lines.Version) + "\r\n" + "for Halvane (" +
           lines.HostAddress + ")\r\n" + "See details at: " + lines.DetailsAddress + "\r\n" +
           "Please send any comments to: " + std::string(kSupportAddress);
}

void ShowAboutBox(ui::UiHost& ui, const AboutBoxLines& lines) {
    ui.MsgBox(AboutBoxText(lines), ui::MsgBoxButtons::OkOnly);
}

}  // namespace zent::plugin
