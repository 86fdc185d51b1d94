/*
 * Wraps a bridge as a host outlet, built and started when the host calls the maker.
 */
#include "zent/mqtt/MqttOutlet.h"

#include "zent/mqtt/MqttBridge.h"

namespace zent::mqtt {
namespace {

class MqttOutlet : public hosting::HostOutlet {
public:
    MqttOutlet(const MqttSettings& settings, const hosting::OutletPlace& place)
        : m_bridge(settings, place.Bus, place.Commands, place.Note) {
        // Starting in the constructor means an outlet that exists has been started.
        m_bridge.Start();
    }

private:
    MqttBridge m_bridge;
};

}  // namespace

hosting::OutletMaker MqttOutletMaker(MqttSettings settings) {
    // Captures a copy, so the maker can outlive the caller's settings and be called repeatedly.
    return [settings](const hosting::OutletPlace& place) -> std::unique_ptr<hosting::HostOutlet> {
        return std::make_unique<MqttOutlet>(settings, place);
    };
}

}  // namespace zent::mqtt
