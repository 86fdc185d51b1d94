// The MQTT bridge as one of the host's outlets.
#pragma once

#include "zent/hosting/plugins/HostOutlet.h"
#include "zent/mqtt/MqttSettings.h"

namespace zent::mqtt {

hosting::OutletMaker MqttOutletMaker(MqttSettings settings);

}  // namespace zent::mqtt
