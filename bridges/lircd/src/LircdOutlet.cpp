/*
 * Turns the host's options into a maker of outlets. The options are copied into settings once, and
 * each call of the maker builds a bridge from that copy and starts it before handing it over.
 */
#include "zent/bridges/lircd/LircdOutlet.h"

#include "zent/bridges/lircd/LircdBridge.h"

namespace zent::bridges::lircd {
namespace {

class LircdHostOutlet : public hosting::HostOutlet {
public:
    LircdHostOutlet(const LircdSettings& settings, const hosting::OutletPlace& place)
        : m_bridge(settings, place.Bus, place.Commands, place.Note) {}
    bool Start() { return m_bridge.Start(); }

private:
    LircdBridge m_bridge;
};

}  // namespace

hosting::OutletMaker LircdOutlet(const hosting::LircdOptions& options) {
    // Options that are not enabled give an empty maker, so test it before calling.
    if (!options.Enabled()) return {};
    LircdSettings settings;
    settings.Endpoints.SocketPath = options.SocketPath;
    settings.Endpoints.SocketMode = options.SocketMode;
    settings.Endpoints.Listen = options.Listen;
    settings.AllowSimulate = options.Simulate;
    return [settings](const hosting::OutletPlace& place) -> std::unique_ptr<hosting::HostOutlet> {
        auto outlet = std::make_unique<LircdHostOutlet>(settings, place);
        // An outlet that fails to start is destroyed here.
        if (!outlet->Start()) return nullptr;
        return outlet;
    };
}

}  // namespace zent::bridges::lircd
