// The console's tone generator (the PC speaker), where the system offers one to this process.
#pragma once

#include <cstdint>

namespace zent::linux_driver {

// Starts a tone that the kernel ends after the duration; false when no console takes it.
bool SoundConsoleTone(std::int32_t frequencyHz, std::int32_t durationMs);

}  // namespace zent::linux_driver
