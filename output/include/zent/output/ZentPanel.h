// The output plug-in's status panel: the transmitter settings read from tovrel.cfg, whether
// the serial port is open, and the table of event mappings with its right-click menu
// (send an event's command by hand, enable or disable an event, the about text).
#pragma once

#include <functional>
#include <string>

#include "zent/events/colclsZentEvents.h"
#include "zent/plugin/EventPanel.h"
#include "zent/plugin/PortWatch.h"

namespace zent::engine { class ZentMod; }

namespace zent::output {

class frmConfigure;

// What the panel works on; all of it belongs to the control.
struct PanelParts {
    engine::ZentMod& Engine;
    plugin::PortWatch& Port;
    frmConfigure& Configure;
    events::colclsZentEvents& Events;
    std::function<void()> ShowHelp;  // the about text naming the plug-in's own page
};

class ZentPanel : public plugin::EventPanel {
public:
    static constexpr std::int16_t kPortTries = 3;

    ZentPanel(ui::UiHost& host, PanelParts parts);

    // Reads the configuration, opens the port, fills the labels and makes the columns. The
    // Data object is the caller's (made just before).
    void StartUp();
    // Sets the labels from the current settings and the port's state, without touching the
    // port.
    void RefreshStatusLabels();

private:
    PanelParts m_parts;

public:
    ui::Label& Label3 = AddCaptionLabel("Label3", "COM Port:");
    ui::Label& CtlComPort = AddValueLabel("CtlComPort");
    ui::Label& Label2 = AddCaptionLabel("Label2", "Port Status:");
    ui::Label& CtlPortStatus = AddValueLabel("CtlPortStatus");
    ui::Label& Label4 = AddCaptionLabel("Label4", "Output Interface:");
    ui::Label& CtlInterface = AddValueLabel("CtlInterface");
    ui::Label& Label1 = AddCaptionLabel("Label1", "Zonbo available:");
    ui::Label& ZonboAvailable = AddValueLabel("ZonboAvailable");
    ui::Label& Label5 = AddCaptionLabel("Label5", "Beep:");
    ui::Label& ActiveBeep = AddValueLabel("ActiveBeep");

    ui::Menu& TrigManMenu = RightClickMenu.Add("TrigManMenu", "Triger Event Manually");
    ui::Menu& MenuSpace1 = RightClickMenu.Add("MenuSpace1", "-");
    ui::Menu& EnableMenu = RightClickMenu.Add("EnableMenu", "Enable");
    ui::Menu& DisableMenu = RightClickMenu.Add("DisableMenu", "Disable");
    ui::Menu& MenuSpace2 = RightClickMenu.Add("MenuSpace2", "-");
    ui::Menu& HelpMenu = RightClickMenu.Add("HelpMenu", "Help");

private:
    void TrigManMenu_Click();
    void EnableMenu_Click();
    void DisableMenu_Click();
    void HelpMenu_Click();

    // Start-up steps.
    void OpenPort();
    bool BeepValueWasOne() const;
    void ShowBeepRead();
    void ShowZonboRead();
    void ShowTransmitterRead();
    // Label refreshes both start-up and RefreshStatusLabels use.
    void ShowComPort();
    void ShowZonbo();
    void ShowInterface();
    // Runs a menu action; nothing it throws leaves the panel.
    template <class Action>
    void Quietly(Action&& action);
};

}  // namespace zent::output
