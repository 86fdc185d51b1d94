// The Help menu: our help page and web page, opened with the desktop's opener, and the about
// box.
#include "zent/engine/ZentMod.h"
#include "zent/manager/Form1.h"

namespace zent::manager {

void Form1::HelpContentMenu_Click() {
    OpenOnDesktop((m_engine.Folder() / m_settings.HelpFileName).string());
}

void Form1::WebPageMenu_Click() { OpenOnDesktop(m_settings.WebPageAddress); }

void Form1::OpenOnDesktop(const std::string& target) {
    // The opener may start and still fail (no browser, or one that refuses to run as root):
    // the person is then told what to open by hand. The host outlives the window.
    ui::UiHost& host = Host();
    auto tellFailure = [&host, target](const std::string& reason) {
        host.MsgBox("The desktop could not open it (" + reason + ").\r\nOpen it yourself: " + target,
                    ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Exclamation);
    };
    // One argument, no shell: whatever the path or address holds, it is never a command.
    if (!host.StartProgramWatched(m_settings.OpenerProgram, {target}, tellFailure))
        host.MsgBox("Cannot start " + m_settings.OpenerProgram + " to open " + target,
                    ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Exclamation);
}

void Form1::UpdateMenu_Click() { Host().MsgBox("Not yet implemented"); }

void Form1::AboutMenu_Click() {
    Host().MsgBox("Zent Input Plugin for Halvane v" + m_settings.VersionText + "\r\n" +
                  m_settings.HomeAddress + "\r\n" + m_settings.ManagerPageAddress +
                  "\r\n mail to: " + m_settings.SupportAddress);
}

}  // namespace zent::manager
