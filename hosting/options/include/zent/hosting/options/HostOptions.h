// The host program's command line:
//   zent-host [--plugins DIR] [--listen ADDR:PORT] [--driver sim|tty|lirc[:DEVICE]]
//             [--port-map FILE] [--headless] [--token-file FILE] [--no-monitor] [--ui-timeout MS]
//             [--log-capacity N] [--bus-history N] [--hold-max-count N] [--hold-max-ms MS]
//             [--hold-max-keys N]
//             [--lircd PATH] [--lircd-mode MODE] [--lircd-listen ADDR:PORT] [--lircd-simulate]
//             [--mqtt URL ...] (the MQTT options: MqttHostOptions.h)
//   zent-host --init [DIR]
// Every option but --plugins, --init and --help may also be written "--name=value" (a switch
// takes true or false), which is how the settings file DIR/host.conf gives them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "zent/hosting/options/LircdOptions.h"
#include "zent/hosting/options/MqttHostOptions.h"
#include "zent/hosting/web/WebSecurity.h"

namespace zent::hosting {

struct HostOptions {
    // The data folder: tovrel.cfg, the databases, the icons, the host actions, the port map;
    // also the plug-in libraries, unless LibraryFolder names their own folder.
    std::filesystem::path PluginFolder;
    std::filesystem::path LibraryFolder;  // an installed host's private library folder
    ListenAddress Listen;
    std::string Driver = "sim";
    // Which device is COM n for --driver tty; without it, DIR/ports.txt when that is there.
    std::optional<std::filesystem::path> PortMapFile;
    bool Headless = false;
    std::optional<std::string> TokenFile;
    bool Monitor = true;
    int UiTimeoutMs = 10'000;
    std::size_t LogCapacity = 10'000;     // entries the event log keeps
    std::size_t BusHistory = 10'000;      // entries the event bus keeps for resuming outlets
    int HoldMostSends = 200;              // a held key stops after this many sends
    int HoldMostMs = 30'000;              // or this long after it started
    int HoldMostKeys = 8;                 // keys held at once
    // The live stream GET /events: listeners at once, entries one may fall behind, and how
    // often each is sent a comment line.
    std::size_t EventsListeners = 128;
    std::size_t EventsQueue = 1024;
    int EventsHeartbeatMs = 15'000;
    // The web server: a connection silent this long is closed; a request not whole this long
    // after its connection opened (or the answer before it) ends its connection.
    int IdleTimeoutSeconds = 10;
    int RequestDeadlineMs = 30'000;
    LircdOptions Lircd;                   // the lircd-compatible socket, off by default
    MqttHostOptions Mqtt;                 // off unless --mqtt names a broker
    bool Init = false;                    // --init: install into PluginFolder and exit
    bool Help = false;
};

// The folder the install step fills by default: $XDG_DATA_HOME/zent, or
// ~/.local/share/zent; empty when neither variable is set.
std::filesystem::path DefaultDataFolder(const std::map<std::string, std::string>& environment);

// Each option taken and checked on its own, without the checks across options; throws
// std::invalid_argument with a message for the person when one is not right.
HostOptions ReadHostOptions(const std::vector<std::string>& arguments,
                            const std::map<std::string, std::string>& environment);
// As ReadHostOptions, and the options checked together too (--mqtt-user needs --mqtt).
// Throws std::invalid_argument with a message for the person when the line is not right.
HostOptions ParseHostOptions(const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment);

const char* HostUsage();

}  // namespace zent::hosting
