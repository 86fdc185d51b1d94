#include "zent/output/frmConfigure.h"

#include <exception>

#include "zent/driver/Kavrin.h"
#include "zent/engine/ConfigText.h"
#include "zent/engine/ZentMod.h"

namespace zent::output {
namespace {

constexpr std::int16_t kGeneralKeyCount = 6;
constexpr int kOpenTries = 3;
constexpr std::string_view kPortPrefix = "COM";

// The port number of a list item "COM<n>"; 0 when it has none.
std::int32_t PortNumberOf(const std::string& item) {
    if (item.size() <= kPortPrefix.size()) return 0;
    const auto n = engine::LeadingNumber(std::string_view(item).substr(kPortPrefix.size()));
    return n ? static_cast<std::int32_t>(*n) : 0;
}

}  // namespace

frmConfigure::frmConfigure(ui::UiHost& host, engine::ZentMod& engine)
    : Form(host, "frmConfigure"), m_engine(engine) {
    LayOut();
    ComList.OnClick = [this] { Reporting([this] { ComList_Click(); }); };
    m_intTypeDtr.OnClick = [this] { Reporting([this] { IntType_Click(0); }); };
    m_intTypeTxd.OnClick = [this] { Reporting([this] { IntType_Click(1); }); };
    ZonboCheckBox.OnClick = [this] { Reporting([this] { ZonboCheckBox_Click(); }); };
    BeepCheck.OnClick = [this] { Reporting([this] { BeepCheck_Click(); }); };
    OKButton.OnClick = [this] { OKButton_Click(); };
}

template <class Action>
void frmConfigure::Reporting(Action&& action) {
    try {
        action();
    } catch (const std::exception& e) {
        Host().MsgBox(e.what(), ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Critical);
    }
}

void frmConfigure::ShowDialog() {
    Load();
    if (m_loadFailure) {
        const engine::ZentError failure = *m_loadFailure;
        Unload();
        throw failure;
    }
    Host().ShowModal(*this);
}

// --- load -----------------------------------------------------------------------------------

void frmConfigure::Form_Load() {
    m_loadFailure.reset();
    // A [General] section or key that is missing stops the load: the boxes keep their
    // initial state and the file is not rewritten. So does a missing [END]: saving such a
    // text would cut off what follows its last ']', the last section's commands.
    if (!ReadConfiguration()) return;
    ShowSettings();
    ListAvailableCOM();
    switch (engine::SplitInterfaceType(m_engine.Settings.InterfaceType).TransmitterLine) {
        case 0: m_intTypeDtr.SetValue(true); break;
        case 1: m_intTypeTxd.SetValue(true); break;
        default: break;
    }
    Reporting([this] { m_engine.SaveConfig(); });
}

bool frmConfigure::ReadConfiguration() {
    try {
        m_engine.LoadConfig();
    } catch (const engine::ZentError& e) {
        m_loadFailure = e;
        return false;
    }
    return m_engine.ReadGeneralSettings() == kGeneralKeyCount;
}

void frmConfigure::ShowSettings() {
    BeepCheck.SetValue(m_engine.Settings.BeepOn ? ui::kChecked : ui::kUnchecked);
    if (m_engine.Settings.ZonboEnabled < 1) {
        ZonboCheckBox.SetValue(ui::kUnchecked);
    } else {
        ZonboCheckBox.SetValue(ui::kChecked);
        m_intTypeTxd.SetEnabled(false);
    }
}

// --- the port list --------------------------------------------------------------------------

bool frmConfigure::PortOpens(std::int32_t port) {
    for (int attempt = 0; attempt < kOpenTries; ++attempt)
        if (m_engine.Driver().JustOpenCom(port) == 1) return true;
    return false;
}

void frmConfigure::ListAvailableCOM() {
    engine::GeneralSettings& settings = m_engine.Settings;
    ComList.Clear();
    int listed = 0;
    for (std::int32_t port = driver::kFirstComPort; port <= driver::kLastComPort; ++port) {
        if (!PortOpens(port)) continue;
        ComList.AddItem(std::string(kPortPrefix) + std::to_string(port));
        if (port == settings.ComPort) ComList.SetListIndex(listed);
        ComList.SetBackColor(ui::kGreen);
        ++listed;
    }
    if (listed == 0) {
        Host().MsgBox("There is no COM port available");
        return;
    }
    // A configured port that is not there leaves no port in use until the person picks one.
    settings.ComPort = ComList.ListIndex() >= 0 ? PortNumberOf(ComList.Text()) : 0;
    driver::Kavrin& kavrin = m_engine.Driver();
    kavrin.JustOpenCom(settings.ComPort);
    kavrin.SetMode(settings.ZonboEnabled < 2 ? driver::kModeInfrared : driver::kModeZonbo);
    kavrin.RTS(driver::kOn);
    kavrin.TXD(driver::kOff);
}

// --- click actions --------------------------------------------------------------------------

void frmConfigure::ComList_Click() {
    if (ComList.ListIndex() < 0) return;
    m_engine.SetComPort(PortNumberOf(ComList.Text()));
    driver::Kavrin& kavrin = m_engine.Driver();
    kavrin.OpenCom(m_engine.Settings.ComPort);
    kavrin.RTS(driver::kOn);
    kavrin.TXD(driver::kOff);
}

void frmConfigure::IntType_Click(int index) {
    // The IRMouse receiver flag belongs to the input plug-in and is kept as found.
    engine::InterfaceParts parts = engine::SplitInterfaceType(m_engine.Settings.InterfaceType);
    parts.TransmitterLine = index == 0 ? 0 : 1;
    m_engine.SetInterfaceType(engine::JoinInterfaceType(parts));
    if (index != 0) m_engine.Driver().SetMode(driver::kModeInfrared);
    m_engine.SaveConfig();
}

void frmConfigure::ZonboCheckBox_Click() {
    // Any value from 1 up means the interface is attached (the input plug-in keeps its zone
    // there), so unchecking turns off every one of them. Only 0 is turned on: a value below 0
    // is no state the box can change.
    const bool attached = m_engine.Settings.ZonboEnabled >= 1;
    if (ZonboCheckBox.Value() == ui::kChecked && m_engine.Settings.ZonboEnabled == 0) {
        m_engine.SetZonboEnabled(1);
        // The Zonbo interface shares the TxD line, so the transmitter must be on DTR.
        m_intTypeDtr.SetValue(true);
        m_intTypeTxd.SetEnabled(false);
        m_engine.Driver().SetMode(driver::kModeZonbo);
    } else if (ZonboCheckBox.Value() == ui::kUnchecked && attached) {
        m_engine.SetZonboEnabled(0);
        m_intTypeTxd.SetEnabled(true);
    }
}

void frmConfigure::BeepCheck_Click() {
    const int value = BeepCheck.Value();
    if (value == ui::kChecked || value == ui::kUnchecked) {
        m_engine.SetBeepOn(value == ui::kChecked);
    }
    m_engine.SaveConfig();
}

void frmConfigure::OKButton_Click() { Hide(); }

}  // namespace zent::output
