// The port status label of both panels: it shows whether the port is open, as the last open
// attempt found it.
#pragma once

namespace zent::ui { class Label; }

namespace zent::plugin {

inline constexpr const char* kPortAvailable = "AVAILABLE";      // on green
inline constexpr const char* kPortUnavailable = "UNAVAILABLE";  // on red

void ShowPortStatus(ui::Label& label, bool portOpen);

}  // namespace zent::plugin
