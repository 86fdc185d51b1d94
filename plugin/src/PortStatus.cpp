/*
 * Sets a status label's caption and back colour from one flag, so the two agree.
 */
#include "zent/plugin/PortStatus.h"

#include "zent/ui/BasicControls.h"
#include "zent/ui/Color.h"

namespace zent::plugin {

void ShowPortStatus(ui::Label& label, bool portOpen) {
    label.SetCaption(portOpen ? kPortAvailable : kPortUnavailable);
    label.SetBackColor(portOpen ? ui::kGreen : ui::kRed);
}

}  // namespace zent::plugin
