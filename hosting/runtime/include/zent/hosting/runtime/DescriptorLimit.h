// A server holds a descriptor for every connection: the host (and a test that opens many
// connections) raises its soft limit on open files to the hard one at start.
#pragma once

#include <cstdint>

namespace zent::hosting {

// Raises the soft RLIMIT_NOFILE to the hard limit; returns the soft limit now in force.
std::uint64_t RaiseDescriptorLimit();

}  // namespace zent::hosting
