// A small input plug-in library for the doorway tests: a control that raises an event from
// its constructor, reports which copy of the library it came from, and shows a panel with
// one label.
#include <memory>
#include <string>

#include "ProbeCount.h"
#include "zent/host/EventSinks.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/LibraryFolder.h"
#include "zent/host/PluginEntry.h"
#include "zent/ui/Ui.h"

namespace zent::doorway_probe {
namespace {

using namespace zent::host;

// Creates a control in one exported function and deletes it in another, so both halves of its life
// run in this library's code. Construction draws a number from NextProbeNumber, shows it in the
// panel's label and raises an event carrying it to the caller's sink. The version text repeats the
// number beside the folder the platform gave, so a caller can tell loaded copies apart. Starting
// monitoring raises a further event.
class ProbePanel : public ui::UserControl {
public:
    explicit ProbePanel(ui::UiHost& ui) : UserControl(ui, "Zent") {
        Caption.Move(120, 120, 3000, 300);
    }
    // Set up after the UserControl base and before the constructor body, so the body can already
    // move the label.
    ui::Label& Caption = Add<ui::Label>("Caption");
};

class ProbeControl : public PluginControl, public IHalvaneInputPLugin {
public:
    ProbeControl(const PluginPlatform& platform, IInputEventSink& events)
        : m_events(events), m_folder(platform.LibraryFolder),
          m_panel(ui::Make<ProbePanel>(*platform.Ui)) {
        // Must come before the caption and the event, which both read it; otherwise they would
        // show the initial 0.
        m_number = NextProbeNumber();
        m_panel->Caption.SetCaption("Probe " + std::to_string(m_number));
        // The sink runs before ZentCreateControl has returned the pointer. The first control of a
        // fresh copy sends "created" with the value "probe 1".
        Raise("created");
    }

    IHalvaneInputPLugin* Input() override { return this; }
    ui::UserControl& Panel() override { return *m_panel; }

    std::string InputIconFileName() override {
        // Looks up the folder from the address of code linked into the plug-in, independently of
        // the folder the platform reported.
        return (FolderOfCodeAt(reinterpret_cast<const void*>(&NextProbeNumber)) / "probe.ico")
            .string();
    }
    Variant InputDisplayAboutBox() override { return {}; }
    std::int32_t InputGetPluginMenuItems(TextArray&) override { return 1; }
    Variant InputCallMenuItem(std::int16_t) override { return {}; }
    std::int32_t InputQueryDeviceStatus(DeviceRecord&) override { return 1; }
    std::int32_t InputSetDeviceStatus(DeviceRecord&) override { return 1; }
    std::int32_t InputQueryAllDeviceStati(TextArray&) override { return 1; }
    std::int32_t InputGetDevices(std::vector<DeviceRecord>&) override { return 3; }
    std::int32_t InputConfigurePlugin() override { return 1; }
    std::int32_t InputInitialise(std::shared_ptr<HalvaneHost>) override { return 1; }
    std::int32_t InputStartMonitoring() override {
        Raise("monitoring");
        return 1;
    }
    std::int32_t InputStopMonitoring() override { return 1; }
    std::int32_t InputTerminate() override { return 1; }
    std::int32_t InputAddEvent(HalvaneEvent&) override { return 2; }
    std::int32_t InputDeleteEvent(HalvaneEvent&) override { return 1; }
    bool InputMonitoring() override { return false; }
    std::int32_t InputModifyEvent(HalvaneEvent&) override { return 2; }
    std::shared_ptr<HalvaneError> InputErrorDetails() override { return nullptr; }
    std::int32_t InputHouseKeepingGetEventIDs(TextArray&) override { return 1; }
    std::int32_t InputGetPluginVersion(std::string& szVersion) override {
        // Number 2 in folder /tmp/a gives "2@/tmp/a".
        szVersion = std::to_string(m_number) + "@" + m_folder.string();
        return 1;
    }
    std::int32_t InputGetHTMLPage(std::string&, const WebRequest&, std::int32_t, std::int32_t,
                                  std::int32_t) override {
        return 0;
    }
    std::int32_t InputPostHTMLPage(std::string&, const WebRequest&, std::int32_t, std::int32_t,
                                   std::int32_t) override {
        return 0;
    }

private:
    void Raise(const std::string& id) {
        HalvaneEvent event;
        event.EventID = id;
        event.EventValue = std::string("probe ") + std::to_string(m_number);
        m_events.TriggerInputEvent(event);
    }

    // Held by reference and not owned, so the sink must outlive the control.
    IInputEventSink& m_events;
    std::filesystem::path m_folder;
    std::unique_ptr<ProbePanel> m_panel;
    int m_number = 0;
};

}  // namespace
}  // namespace zent::doorway_probe

ZENT_PLUGIN_EXPORT zent::host::PluginControl* ZentCreateControl(
    const char* progId, const zent::host::PluginPlatform* platform,
    const zent::host::ControlEventSinks* sinks) {
    try {
        // The null test has to come first, because building a std::string from a null pointer is
        // undefined. The match is exact, case included.
        if (progId == nullptr || std::string(progId) != "Probe.Zent") return nullptr;
        if (platform == nullptr || platform->Ui == nullptr || sinks == nullptr ||
            sinks->Input == nullptr) {
            return nullptr;
        }
        return new zent::doorway_probe::ProbeControl(*platform, *sinks->Input);
    } catch (...) {
        // Keeps exceptions from crossing the exported boundary; a failed construction looks to the
        // caller like a refused request.
        return nullptr;
    }
}

// Pairs with the new in ZentCreateControl; a null control does nothing.
ZENT_PLUGIN_EXPORT void ZentDestroyControl(zent::host::PluginControl* control) { delete control; }
