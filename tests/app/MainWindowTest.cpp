// The host's main window on the offscreen platform with both real plug-ins: their panels
// embedded and holding events, the log, the status bar. Rendered to a PNG to look at.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QApplication>
#include <QEventLoop>
#include <atomic>
#include <thread>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <filesystem>

#include "ConfigFixture.h"
#include "MainWindow.h"
#include "QtHostUi.h"
#include "QtUiThread.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/IHalvaneOutputPlugin.h"
#include "zent/hosting/HostRuntime.h"
#include "zent/hosting/Install.h"
#include "zent/hosting/PluginHost.h"

namespace zent::app {
namespace {

namespace fs = std::filesystem;

class HostWindow : public ::testing::Test {
protected:
    fixture::TempFolder folder;
    std::unique_ptr<hosting::HostRuntime> runtime;
    std::unique_ptr<QtUiThread> uiThread;
    std::unique_ptr<QtHostUi> ui;

    void SetUp() override {
        hosting::InstallSources sources;
        sources.ProgramFiles = {ZENT_INPUT_LIBRARY, ZENT_OUTPUT_LIBRARY};
        sources.DataFolder = ZENT_DATA_FOLDER;
        ASSERT_TRUE(hosting::InstallInto(folder.Path(), sources).Ok());
        hosting::HostOptions options;
        options.PluginFolder = folder.Path();
        options.Listen = {"127.0.0.1", 0};
        runtime = std::make_unique<hosting::HostRuntime>(options);
        uiThread = std::make_unique<QtUiThread>();
        ui = std::make_unique<QtHostUi>(runtime->Answers(),
                                        [this](const std::string& n) { runtime->Log().AddNote(n); });
        runtime->Start(*ui, *uiThread);
    }
    void TearDown() override {
        if (runtime) runtime->Stop();
    }

    // An event added through the plug-in's own editor, filled in as a person would.
    std::int32_t Add(bool input, const std::string& id, const std::string& name,
                     const std::string& protocol, const std::string& command) {
        runtime->Answers().Queue({name, "shown in the window test", protocol, command, 0, true});
        host::HalvaneEvent event;
        event.EventID = id;
        auto& plugins = runtime->Plugins();
        return input ? plugins.Input()->InputAddEvent(event) : plugins.Output()->OutputAddEvent(event);
    }
};

TEST_F(HostWindow, ShowsBothPanelsHoldingEventsTheLogAndTheState) {
    ASSERT_EQ(Add(true, "TV-on", "TV on", "SONY", "Power"), 1);
    ASSERT_EQ(Add(true, "TV-mute", "TV mute", "NEC", "Mute"), 1);
    ASSERT_EQ(Add(false, "Amp-up", "Amp louder", "NEC", "VolUp"), 1);
    ASSERT_EQ(Add(false, "Amp-down", "Amp softer", "RC5", "VolDown"), 1);
    runtime->Actions().Add({"TV-on", "Amp-up"});
    // A fired output event and a failing modify (an ID the plug-in does not list) for the log.
    EXPECT_EQ(runtime->Plugins().FireOutputEvent("Amp-up", "fired by the window test"), 1);
    host::HalvaneEvent unknown;
    unknown.EventID = "no-such-event";
    EXPECT_EQ(runtime->Plugins().Input()->InputModifyEvent(unknown), 0);

    MainWindow window(*runtime, *ui);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.InputState(), "InputZent: monitoring");
    EXPECT_EQ(window.OutputState(), "OutputZent: ready");
    auto* log = window.findChild<QPlainTextEdit*>();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->toPlainText().contains("InputZent.Zent loaded from"));
    EXPECT_TRUE(log->toPlainText().contains("event editor filled in by the host and left with OK"));
    EXPECT_TRUE(log->toPlainText().contains("fired output event Amp-up (result 1"));
    EXPECT_TRUE(log->toPlainText().contains("input-error"));
    host::TextArray ids;
    runtime->Plugins().Input()->InputHouseKeepingGetEventIDs(ids);
    EXPECT_EQ(ids, (host::TextArray{"TV-on", "TV-mute"}));

    fs::create_directories(ZENT_ARTIFACT_FOLDER);
    const QString png = QString(ZENT_ARTIFACT_FOLDER) + "/host-window.png";
    ASSERT_TRUE(window.grab().save(png)) << png.toStdString();
    std::cout << "main window rendered to " << png.toStdString() << "\n";
    window.DetachPanels();
}

TEST_F(HostWindow, WebRequestsAreAnsweredThroughTheQtEventLoopOnItsThread) {
    const std::string port = runtime->Address().substr(runtime->Address().rfind(':') + 1);
    std::atomic<int> good{0};
    std::atomic<bool> done{false};
    std::thread client([&] {
        httplib::Client http("127.0.0.1", std::stoi(port));
        for (int i = 0; i < 50; ++i) {
            auto page = http.Get(i % 2 == 0 ? "/output" : "/input");
            if (page && page->status == 200 && page->body.rfind("<HTML>", 0) == 0) ++good;
        }
        done = true;
    });
    QEventLoop loop;
    while (!done) loop.processEvents(QEventLoop::AllEvents, 10);
    client.join();
    EXPECT_EQ(good.load(), 50);
    EXPECT_EQ(runtime->Plugins().OffThreadCalls(), 0u);
}

TEST_F(HostWindow, AMissingPluginIsShownAsNotRunning) {
    runtime->Stop();
    runtime.reset();
    fs::remove(folder.Path() / hosting::kOutputLibraryName);
    hosting::HostOptions options;
    options.PluginFolder = folder.Path();
    options.Listen = {"127.0.0.1", 0};
    runtime = std::make_unique<hosting::HostRuntime>(options);
    runtime->Start(*ui, *uiThread);
    MainWindow window(*runtime, *ui);
    EXPECT_EQ(window.OutputState(), "OutputZent: not running");
    bool shown = false;
    for (QLabel* label : window.findChildren<QLabel*>())
        shown |= label->text().startsWith("OutputZent.Zent is not running");
    EXPECT_TRUE(shown);
    EXPECT_EQ(window.InputState(), "InputZent: monitoring");
}

}  // namespace
}  // namespace zent::app
