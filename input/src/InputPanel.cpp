#include "zent/input/InputPanel.h"

namespace zent::input {

InputPanel::InputPanel(ui::UiHost& host) : EventPanel(host, "Picture1") {
    // Off until the host starts monitoring.
    Timer1.SetInterval(kMonitorIntervalMs);
    Timer1.SetEnabled(false);
}

}  // namespace zent::input
