// The input plug-in's status panel: the receiver settings, the port, the Zonbo interface and
// the monitor's state beside the event table, and the receive monitor's timer.
#pragma once

#include "zent/plugin/EventPanel.h"

namespace zent::input {

// The monitor's timer interval, in milliseconds.
inline constexpr int kMonitorIntervalMs = 2;

class InputPanel : public plugin::EventPanel {
public:
    explicit InputPanel(ui::UiHost& host);

    ui::Label& Label3 = AddCaptionLabel("Label3", "COM Port:");
    ui::Label& CtlComPort = AddValueLabel("CtlComPort");
    ui::Label& Label2 = AddCaptionLabel("Label2", "Port Status:");
    ui::Label& CtlPortStatus = AddValueLabel("CtlPortStatus");
    ui::Label& Label5 = AddCaptionLabel("Label5", "Interface Type");
    ui::Label& InterfaceType = AddValueLabel("InterfaceType");
    ui::Label& Label1 = AddCaptionLabel("Label1", "Zonbo available");
    ui::Label& ZonboAvailable = AddValueLabel("ZonboAvailable");
    ui::Label& Label4 = AddCaptionLabel("Label4", "Monitor activated");
    ui::Label& RcvActivated = AddValueLabel("RcvActivated");
    ui::Timer& Timer1 = AddTimer("Timer1");
    ui::Timer& LearnTimer = AddTimer("LearnTimer");  // watches the receiver while a key is learnt

    ui::Menu& EnableMenu = RightClickMenu.Add("EnableMenu", "Enable");
    ui::Menu& DisableMenu = RightClickMenu.Add("DisableMenu", "Disable");
    ui::Menu& MenuSpace1 = RightClickMenu.Add("MenuSpace1", "-");
    ui::Menu& HelpMenu = RightClickMenu.Add("HelpMenu", "Help");
};

}  // namespace zent::input
