// The lircd socket as one of the host's outlets, made from the host's options.
#pragma once

#include "zent/hosting/plugins/HostOutlet.h"
#include "zent/hosting/options/LircdOptions.h"

namespace zent::bridges::lircd {

// The maker of the socket's outlet; an empty maker when the options ask for no socket.
hosting::OutletMaker LircdOutlet(const hosting::LircdOptions& options);

}  // namespace zent::bridges::lircd
