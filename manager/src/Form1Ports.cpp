// The port list: which of COM1..COM30 open, and the choice of the port to use.
#include <string>

#include "zent/driver/Kavrin.h"
#include "zent/engine/ConfigText.h"
#include "zent/engine/ZentMod.h"
#include "zent/manager/Form1.h"

namespace zent::manager {
namespace {

using driver::kOff;
using driver::kOn;

// ListAvailableCOM makes its tries back to back, while ComList_Click pauses 200000 microseconds
// after each failure, so a port that never opens holds the window for at least 0.6 seconds.
constexpr int kOpenTries = 3;
constexpr std::int32_t kRetryMicros = 200000;

std::string PortEntry(std::int32_t port) { return "COM " + std::to_string(port); }

// The port number in the last two characters of an entry: "COM 7" is 7, "COM 12" is 12.
std::int32_t PortOfEntry(const std::string& entry) {
    // The blank in "COM 7" makes the last two characters " 7", which the trimming reduces to "7".
    // Port numbers must therefore stay below 100. An entry without a number gives 0.
    const std::string lastTwo = entry.size() > 2 ? entry.substr(entry.size() - 2) : entry;
    return static_cast<std::int32_t>(engine::LeadingNumber(engine::TrimmedView(lastTwo)).value_or(0));
}

}  // namespace

void Form1::ListAvailableCOM() {
    driver::Kavrin& driver = m_engine.Driver();
    ComList.Clear();
    int found = 0;
    for (std::int32_t port = driver::kFirstComPort; port <= driver::kLastComPort; ++port) {
        bool opened = false;
        for (int attempt = 0; attempt < kOpenTries && !opened; ++attempt)
            opened = driver.OpenCom(port) == 1;
        if (!opened) continue;
        ComList.AddItem(PortEntry(port));
        // The entry just added is the last one, so its index is the count less one.
        if (port == m_engine.Settings.ComPort) ComList.SetListIndex(ComList.ListCount() - 1);
        ComList.SetBackColor(ui::kGreen);
        ++found;
    }
    if (found == 0) {
        Host().MsgBox("There is no COM port available");
        return;
    }
    // The scan ended at the end of the range, so the configured port is opened again.
    // RefuseRecording relies on this result.
    m_portOpen = driver.OpenCom(m_engine.Settings.ComPort) == 1;
    driver.RTS(kOn);
    driver.TXD(kOff);
}

void Form1::ComList_Click() {
    if (ComList.ListIndex() < 0) return;
    driver::Kavrin& driver = m_engine.Driver();
    m_engine.SetComPort(PortOfEntry(ComList.Text()));
    bool opened = false;
    for (int attempt = 0; attempt < kOpenTries && !opened; ++attempt) {
        opened = driver.OpenCom(m_engine.Settings.ComPort) == 1;
        if (!opened) driver.uDelay(kRetryMicros);
    }
    // A failure is stored too, so that RecordCommand refuses to start on a port that did not open.
    m_portOpen = opened;
    driver.RTS(kOn);
    ComList.SetBackColor(opened ? ui::kGreen : ui::kRed);
    driver.RTS(kOn);
    driver.TXD(kOff);
}

}  // namespace zent::manager
