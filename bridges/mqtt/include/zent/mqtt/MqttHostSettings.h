// The bridge's settings from the host's MQTT options.
#pragma once

#include <string>

#include "zent/hosting/options/MqttHostOptions.h"
#include "zent/mqtt/MqttSettings.h"

namespace zent::mqtt {

// Reads the password file. Throws std::invalid_argument with a message for the person when an
// option is not right (never with the password in it).
MqttSettings SettingsFromOptions(const hosting::MqttHostOptions& options,
                                 const std::string& hostName);

// This machine's host name; empty when it cannot be read.
std::string LocalHostName();

}  // namespace zent::mqtt
