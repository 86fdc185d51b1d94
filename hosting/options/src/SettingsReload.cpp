#include "zent/hosting/options/SettingsReload.h"

#include "zent/hosting/options/HostSettingsFile.h"

namespace zent::hosting {
namespace {

using Text = std::function<std::string(const HostOptions&)>;
using Take = void (*)(HostOptions& running, const HostOptions& fresh);

// One setting of host.conf: its key, its value as text (to compare and to tell), and how a
// running host takes it (nullptr: not while it runs).
struct Setting {
    const char* Key;
    Text Value;
    Take TakeNow = nullptr;
};

std::string AddressText(const ListenAddress& address) {
    return address.Host + ":" + std::to_string(address.Port);
}

// A value given, even an empty one, differs from none.
template <class T>
std::string OptionalText(const std::optional<T>& value) {
    return value ? "given " + std::string(*value) : "";
}

template <class N>
std::string Number(N value) {
    return std::to_string(value);
}

const std::vector<Setting>& Settings() {
    static const std::vector<Setting> settings{
        {"listen", [](const HostOptions& o) { return AddressText(o.Listen); }},
        {"driver", [](const HostOptions& o) { return o.Driver; }},
        {"port-map", [](const HostOptions& o) { return OptionalText(o.PortMapFile); }},
        {"headless", [](const HostOptions& o) { return Number(o.Headless); }},
        {"token-file", [](const HostOptions& o) { return OptionalText(o.TokenFile); }},
        {"monitor", [](const HostOptions& o) { return Number(o.Monitor); }},
        {"ui-timeout", [](const HostOptions& o) { return Number(o.UiTimeoutMs); }},
        {"log-capacity", [](const HostOptions& o) { return Number(o.LogCapacity); },
         [](HostOptions& r, const HostOptions& f) { r.LogCapacity = f.LogCapacity; }},
        {"bus-history", [](const HostOptions& o) { return Number(o.BusHistory); },
         [](HostOptions& r, const HostOptions& f) { r.BusHistory = f.BusHistory; }},
        {"hold-max-count", [](const HostOptions& o) { return Number(o.HoldMostSends); },
         [](HostOptions& r, const HostOptions& f) { r.HoldMostSends = f.HoldMostSends; }},
        {"hold-max-ms", [](const HostOptions& o) { return Number(o.HoldMostMs); },
         [](HostOptions& r, const HostOptions& f) { r.HoldMostMs = f.HoldMostMs; }},
        {"hold-max-keys", [](const HostOptions& o) { return Number(o.HoldMostKeys); },
         [](HostOptions& r, const HostOptions& f) { r.HoldMostKeys = f.HoldMostKeys; }},
        {"lircd", [](const HostOptions& o) { return OptionalText(o.Lircd.SocketPath); }},
        {"lircd-mode", [](const HostOptions& o) { return Number(o.Lircd.SocketMode); }},
        {"lircd-listen",
         [](const HostOptions& o) { return o.Lircd.Listen ? AddressText(*o.Lircd.Listen) : ""; }},
        {"lircd-simulate", [](const HostOptions& o) { return Number(o.Lircd.Simulate); }},
        {"mqtt", [](const HostOptions& o) { return o.Mqtt.Url; }},
        {"mqtt-ca", [](const HostOptions& o) { return OptionalText(o.Mqtt.CaFile); }},
        {"mqtt-user", [](const HostOptions& o) { return o.Mqtt.User; }},
        {"mqtt-password-file",
         [](const HostOptions& o) { return OptionalText(o.Mqtt.PasswordFile); }},
        {"mqtt-node", [](const HostOptions& o) { return o.Mqtt.Node; }},
        {"mqtt-prefix", [](const HostOptions& o) { return o.Mqtt.Prefix; }},
        {"discovery", [](const HostOptions& o) { return Number(o.Mqtt.Discovery); }},
        {"discovery-prefix", [](const HostOptions& o) { return o.Mqtt.DiscoveryPrefix; }},
    };
    return settings;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

}  // namespace

SettingsReload ReloadSettings(const HostOptions& running, const HostOptions& fresh) {
    SettingsReload reload{running, {}, {}};
    for (const Setting& setting : Settings()) {
        const std::string now = setting.Value(fresh);
        if (setting.Value(running) == now) continue;
        if (setting.TakeNow == nullptr) {
            reload.Kept.push_back(setting.Key);
            continue;
        }
        setting.TakeNow(reload.Options, fresh);
        reload.Applied.push_back(std::string(setting.Key) + "=" + now);
    }
    return reload;
}

std::string DescribeReload(const SettingsReload& reload) {
    std::string text = std::string(kHostSettingsFileName) + " read again: ";
    if (reload.Applied.empty() && reload.Kept.empty()) return text + "no setting changed";
    if (!reload.Applied.empty()) text += Joined(reload.Applied) + " applied";
    if (!reload.Applied.empty() && !reload.Kept.empty()) text += "; ";
    if (!reload.Kept.empty())
        text += "not applied while the host runs, until its next start: " + Joined(reload.Kept);
    return text;
}

}  // namespace zent::hosting
