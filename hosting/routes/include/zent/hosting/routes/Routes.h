// Every route the host serves: the links page, both plug-ins' pages, the event log, the host's
// own routes, commands, learning, imports, the about addresses, the browser app and, on the
// simulated driver, the virtual remote.
#pragma once

#include <filesystem>

#include "zent/hosting/web/WebMessages.h"

namespace zent::sim { class SimKavrin; }

namespace zent::hosting {

class CommandService;
class ConfigFileWatch;
class EditorAnswers;
class EventBus;
class EventLog;
class HostActionTable;
class PluginHost;
class UiThread;

// What the routes work on; everything outlives the server.
struct HostServices {
    UiThread& Ui;
    PluginHost& Plugins;
    EventLog& Log;
    HostActionTable& Actions;
    EditorAnswers& Answers;
    sim::SimKavrin* Sim = nullptr;  // the virtual remote is served only with the simulator
    std::filesystem::path DataFolder;    // the plug-ins' data folder, where tovrel.cfg lies
    CommandService* Commands = nullptr;  // the stored commands and sends, when the host has them
    EventBus* Bus = nullptr;        // the live stream is served only with a bus
    const ConfigFileWatch* Config = nullptr;  // shown by the status
};

// Adds every route to router; pageFolder holds the browser page's files (GET /app).
void AddRoutes(web::Router& router, const HostServices& services,
               const std::filesystem::path& pageFolder);

}  // namespace zent::hosting
