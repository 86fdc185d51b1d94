// A small stand-in for InputZent and OutputZent, for the host's tests: the same ProgIDs and
// entry points, members that note the thread they run on, an input control that raises an
// event for each signal its receiver sees, an output control that transmits when fired, an
// event editor with the real one's control names, and pages that echo what they were given.
// Built twice: FAKE_INPUT gives the input plug-in, otherwise the output plug-in.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "zent/driver/Kavrin.h"
#include "zent/host/EventSinks.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/host/PluginEntry.h"
#include "zent/ui/Ui.h"

namespace zent::fake {
namespace {

using namespace zent::host;

// Gives a host one test control: ZentCreateControl checks its arguments and makes a FakeInput or a
// FakeOutput, and ZentDestroyControl deletes it. Both build on FakeBase, which keeps the driver,
// the UI host and the constructing thread, and whose Member is called first by each plug-in
// interface member. The totals come out in the HTML pages, so a test can read there whether calls
// came on the constructing thread. The input side polls the driver from a UI timer and raises
// events through its sink; the output side transmits through the driver and raises errors through
// its sink.
class FakeEditor : public ui::Form {
public:
    // The controls are member initialisers, so they already exist when this body fills the lists
    // and sets the handlers.
    explicit FakeEditor(ui::UiHost& host) : Form(host, "frmEvent") {
        Protocol.AddItem("FAKE");
        Protocol.AddItem("SONY");
        SendCmd.AddItem("Key");
        SendCmd.AddItem("Power");
        // The flag is set before Hide, because RunEditor reads it as soon as ShowModal returns.
        // Cancel only hides, which leaves the flag false.
        OKButton.OnClick = [this] { m_ok = true; Hide(); };
        CancelButton.OnClick = [this] { Hide(); };
    }
    bool Ok() const { return m_ok; }

    ui::TextBox& EventName = Add<ui::TextBox>("EventName");
    ui::TextBox& EventDescription = Add<ui::TextBox>("EventDescription");
    ui::CheckBox& EvtEnable = Add<ui::CheckBox>("EvtEnable");
    ui::ComboBox& Protocol = Add<ui::ComboBox>("Protocol");
    ui::ComboBox& SendCmd = Add<ui::ComboBox>("SendCmd");
    ui::CommandButton& OKButton = Add<ui::CommandButton>("OKButton");
    ui::CommandButton& CancelButton = Add<ui::CommandButton>("CancelButton");

private:
    bool m_ok = false;
};

class FakePanel : public ui::UserControl {
public:
    explicit FakePanel(ui::UiHost& ui) : UserControl(ui, "Zent") { Caption.Move(120, 120, 3000, 300); }
    ui::Label& Caption = Add<ui::Label>("Caption");
};

// What both fakes share: the platform, the thread check, the editor, the panel.
class FakeBase : public PluginControl {
public:
    // Dereferences both platform pointers, so they must not be null; ZentCreateControl tests them
    // first. The thread that runs this constructor becomes the one that Member compares later
    // calls with.
    explicit FakeBase(const PluginPlatform& platform)
        : m_driver(*platform.Driver), m_ui(*platform.Ui), m_thread(std::this_thread::get_id()),
          m_panel(ui::Make<FakePanel>(*platform.Ui)) {
        m_panel->Caption.SetCaption("Fake plug-in");
    }
    ui::UserControl& Panel() override { return *m_panel; }

protected:
    // Counts the call, and counts it a second time as off-thread when it comes from a thread other
    // than the constructing one. A member that skipped this would be missing from the totals on
    // the pages.
    void Member() {
        ++m_calls;
        if (std::this_thread::get_id() != m_thread) ++m_offThread;
    }
    // The page members call Member before they build the page, so the totals include the request
    // being answered: a page asked for as the very first call on the constructing thread shows
    // "calls=1 offthread=0".
    std::string Counts() const {
        return "calls=" + std::to_string(m_calls) + " offthread=" + std::to_string(m_offThread);
    }
    // 1 saved, 2 cancelled, as the real add members answer.
    std::int32_t RunEditor(HalvaneEvent& event) {
        // A new form for each run, so an OK from an earlier run can't carry over.
        auto editor = ui::Make<FakeEditor>(m_ui);
        editor->ShowModal();
        // Leaves before any field of the event is written, so a cancelled edit hands the host's
        // event back unchanged.
        if (!editor->Ok()) return 2;
        event.EventName = editor->EventName.Text();
        event.EventDescription = editor->EventDescription.Text();
        // Protocol and command joined by an ampersand: "SONY" and "Power" give "SONY&Power", the
        // same shape as the value that the input control's Tick raises.
        event.EventValue = editor->Protocol.Text() + "&" + editor->SendCmd.Text();
        return 1;
    }
    // Echoes the posted form text exactly, between brackets.
    std::string Page(const char* kind, const WebRequest& request) const {
        return std::string("<HTML>fake ") + kind + " " + request.Method + " " + Counts() +
               " form=[" + request.FormText + "]</HTML>";
    }

    driver::Kavrin& m_driver;
    ui::UiHost& m_ui;

private:
    std::thread::id m_thread;
    std::unique_ptr<FakePanel> m_panel;
    long m_calls = 0;
    long m_offThread = 0;
};

#ifdef FAKE_INPUT
class FakeInput : public FakeBase, public IHalvaneInputPLugin {
public:
    FakeInput(const PluginPlatform& platform, IInputEventSink& sink) : FakeBase(platform), m_sink(sink) {}
    // The timer's callback holds a plain pointer to this object, so the timer must be stopped
    // before the object goes away.
    ~FakeInput() override { StopTimer(); }
    // The host holds a PluginControl; this hands it the input interface of the same object, with
    // no transfer of ownership.
    IHalvaneInputPLugin* Input() override { return this; }

    std::string InputIconFileName() override { Member(); return "inzent.ico"; }
    Variant InputDisplayAboutBox() override {
        Member();
        m_ui.MsgBox("Fake Input Plugin");
        return {};
    }
    std::int32_t InputGetPluginMenuItems(TextArray& items) override {
        Member();
        items = {"Configure Infrared Interface"};
        return 1;
    }
    Variant InputCallMenuItem(std::int16_t) override { Member(); return true; }
    std::int32_t InputQueryDeviceStatus(DeviceRecord&) override { Member(); return 1; }
    std::int32_t InputSetDeviceStatus(DeviceRecord&) override { Member(); return 1; }
    std::int32_t InputQueryAllDeviceStati(TextArray&) override { Member(); return 1; }
    // Answers 3 and leaves the list as the caller passed it.
    std::int32_t InputGetDevices(std::vector<DeviceRecord>&) override { Member(); return 3; }
    std::int32_t InputConfigurePlugin() override {
        Member();
        m_ui.MsgBox("Configure?", ui::MsgBoxButtons::OkCancel);
        return 1;
    }
    std::int32_t InputInitialise(std::shared_ptr<HalvaneHost>) override { Member(); return 1; }
    // Calling this again while monitoring is on keeps the running timer, since StartTimer does
    // nothing when it already holds an ID.
    std::int32_t InputStartMonitoring() override {
        Member();
        m_monitoring = true;
        StartTimer();
        return 1;
    }
    std::int32_t InputStopMonitoring() override {
        Member();
        m_monitoring = false;
        StopTimer();
        return 1;
    }
    std::int32_t InputTerminate() override { Member(); m_driver.CloseCom(); return 1; }
    std::int32_t InputAddEvent(HalvaneEvent& event) override { Member(); return RunEditor(event); }
    std::int32_t InputDeleteEvent(HalvaneEvent&) override { Member(); return 1; }
    bool InputMonitoring() override { Member(); return m_monitoring; }
    std::int32_t InputModifyEvent(HalvaneEvent& event) override { Member(); return RunEditor(event); }
    std::shared_ptr<HalvaneError> InputErrorDetails() override {
        Member();
        return std::make_shared<HalvaneError>();
    }
    // The answer is one empty string, not an empty array.
    std::int32_t InputHouseKeepingGetEventIDs(TextArray& ids) override { Member(); ids = {""}; return 1; }
    std::int32_t InputGetPluginVersion(std::string& v) override { Member(); v = "0.0.1"; return 1; }
    std::int32_t InputGetHTMLPage(std::string& html, const WebRequest& request, std::int32_t,
                                  std::int32_t, std::int32_t) override {
        Member();
        html = Page("input", request);
        return 1;
    }
    std::int32_t InputPostHTMLPage(std::string& html, const WebRequest& request, std::int32_t,
                                   std::int32_t, std::int32_t) override {
        Member();
        html = Page("input", request);
        return 1;
    }

private:
    void StartTimer() {
        // Zero in m_timer means that no timer runs, so at most one is held at a time.
        if (m_timer == 0) m_timer = m_ui.StartTimer(2, [this] { Tick(); });
    }
    void StopTimer() {
        if (m_timer != 0) m_ui.StopTimer(m_timer);
        // Back to zero, so that a second stop, such as the destructor's after InputStopMonitoring,
        // does nothing and a later start makes a new timer.
        m_timer = 0;
    }
    // A standard receiver's line reads 0 while a mark is received: one event per signal.
    void Tick() {
        // Ticks count as calls too, so the totals grow while monitoring runs and the thread check
        // covers the timer callback.
        Member();
        if (m_driver.DCD() != 0) return;
        // The driver gets 510 bytes to write into. The captured content is not looked at
        // afterwards; the event raised below has a fixed ID and value whatever was received.
        std::string buffer(510, '\0');
        m_driver.IRMonitor(buffer, 10);
        HalvaneEvent event;
        event.EventID = "fake-remote";
        event.EventValue = std::string("FAKE&Key");
        m_sink.TriggerInputEvent(event);
    }

    IInputEventSink& m_sink;
    bool m_monitoring = false;
    int m_timer = 0;
};
#else
class FakeOutput : public FakeBase, public IHalvaneOutputPlugin {
public:
    FakeOutput(const PluginPlatform& platform, IOutputEventSink& sink) : FakeBase(platform), m_sink(sink) {}
    IHalvaneOutputPlugin* Output() override { return this; }

    std::string OutputIconFileName() override { Member(); return "outzent.ico"; }
    // Only the ID "fake-send" transmits and gives 1; any other event gives 0 and sends nothing.
    std::int32_t OutputFireOutputActions(HalvaneEvent& event) override {
        Member();
        if (event.EventID != "fake-send") return 0;
        Transmit();
        return 1;
    }
    std::int32_t OutputGetPluginMenuItems(TextArray& items) override {
        Member();
        items = {"Configure Infrared Interface"};
        return 1;
    }
    std::int32_t OutputCallMenuItem(std::int16_t) override { Member(); return 1; }
    std::int32_t OutputDeleteEvent(HalvaneEvent&) override { Member(); return 1; }
    std::int32_t OutputModifyEvent(HalvaneEvent& event) override { Member(); return RunEditor(event); }
    std::int32_t OutputAddEvent(HalvaneEvent& event) override { Member(); return RunEditor(event); }
    std::int32_t OutputTerminate() override { Member(); return 1; }
    void OutputDisplayAboutBox() override { Member(); m_ui.MsgBox("Fake Output Plugin"); }
    std::int32_t OutputConfigure() override { Member(); return 1; }
    std::int32_t OutputInitialise(std::shared_ptr<HalvaneHost>) override { Member(); return 1; }
    std::shared_ptr<HalvaneError> OutputErrorDetails() override {
        Member();
        return std::make_shared<HalvaneError>();
    }
    std::int32_t OutputQueryDeviceStatus(DeviceRecord&) override { Member(); return 1; }
    std::int32_t OutputQueryAllDeviceStati(TextArray&) override { Member(); return 1; }
    std::int32_t OutputSetDeviceStatus(DeviceRecord&) override { Member(); return 1; }
    std::int32_t OutputGetDevices(std::vector<DeviceRecord>&) override { Member(); return 3; }
    std::int32_t OutputHouseKeepingGetEventIDs(TextArray& ids) override { Member(); ids = {""}; return 1; }
    std::int32_t OutputGetPluginVersion(std::string& v) override { Member(); v = "0.0.1"; return 1; }
    std::int32_t OutputGetHTMLPage(std::string& html, const WebRequest& request, std::int32_t,
                                   std::int32_t, std::int32_t) override {
        Member();
        html = Page("output", request);
        return 1;
    }
    // "fail" in the form: an error event and no page; "send": a transmission; "sleep=MS":
    // the UI thread is held that long.
    std::int32_t OutputPostHTMLPage(std::string& html, const WebRequest& request, std::int32_t,
                                    std::int32_t, std::int32_t) override {
        Member();
        const std::string& form = request.FormText;
        // Tested before the other words, so a form with both "fail" and "send" raises the error
        // and transmits nothing. The words are found anywhere in the form text, not just as field
        // names.
        if (form.find("fail") != std::string::npos) {
            HalvaneError error;
            error.Procedure = "OutputPostHTMLPage";
            error.ModuleName = "OutputZent.Zent";
            error.Number = 5;
            error.Description = "the post lacks protlist=";
            bool stopping = false;
            m_sink.TriggerOutputErrorCondition(error, stopping);
            // The caller's html string is left as it was on this path.
            return 0;
        }
        // Skips the six characters of "sleep=" and reads digits up to the first other character:
        // "sleep=250&send" holds the thread for 250 ms.
        if (const auto at = form.find("sleep="); at != std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(form.substr(at + 6))));
        // Comes after the sleep, so a form with both words transmits only once the hold is over.
        if (form.find("send") != std::string::npos) Transmit();
        html = Page("output", request);
        return 1;
    }

private:
    // Shared by the fire and post members, so both send the same three bytes with the same
    // arguments.
    void Transmit() { m_driver.IRSend(std::string("\xF0\xF0\xF0", 3), 3, 500, 0); }

    IOutputEventSink& m_sink;
};
#endif

}  // namespace
}  // namespace zent::fake

// Returns a control that the caller owns and must give back to ZentDestroyControl, or null when an
// argument is missing, the ProgID is not this build's, or construction throws.
ZENT_PLUGIN_EXPORT zent::host::PluginControl* ZentCreateControl(
    const char* progId, const zent::host::PluginPlatform* platform,
    const zent::host::ControlEventSinks* sinks) {
    try {
        // The order matters: platform is tested before its own pointers are read, and progId
        // before a std::string is made from it, which must not be given null.
        if (progId == nullptr || platform == nullptr || platform->Driver == nullptr ||
            platform->Ui == nullptr || sinks == nullptr)
            return nullptr;
#ifdef FAKE_INPUT
        // Only the sink for this build's direction is required; the output sink may be null here.
        if (std::string(progId) != "InputZent.Zent" || sinks->Input == nullptr) return nullptr;
        return new zent::fake::FakeInput(*platform, *sinks->Input);
#else
        // The mirror of the input build: the output sink is required and the input sink is not
        // looked at.
        if (std::string(progId) != "OutputZent.Zent" || sinks->Output == nullptr) return nullptr;
        return new zent::fake::FakeOutput(*platform, *sinks->Output);
#endif
    } catch (...) {
        // No exception leaves the exported function; a failed construction looks to the host like
        // a refused request.
        return nullptr;
    }
}

// Deletes in the same module that allocated. The destructor is virtual, so a FakeInput stops its
// timer on the way out, and null is accepted because delete ignores it.
ZENT_PLUGIN_EXPORT void ZentDestroyControl(zent::host::PluginControl* control) { delete control; }
