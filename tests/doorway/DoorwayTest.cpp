// The doorway: a plug-in library loaded from a folder of its own, its control created and
// destroyed through the library's entry points, its panel shown by the Qt front end, its
// events raised back into the host, and two loaded copies keeping their own state.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ProbeCount.h"
#include "zent/host/EventSinks.h"
#include "zent/host/IHalvaneInputPLugin.h"
#include "zent/host/PluginLibrary.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/qt/QtRender.h"
#include "zent/ui/qt/QtUiHost.h"

namespace zent::host {
namespace {

class RecordingSink : public IInputEventSink {
public:
    void TriggerInputEvent(HalvaneEvent& objInputEvent) override {
        raised.push_back(objInputEvent.EventID + ":" + VariantText(objInputEvent.EventValue));
    }
    void TriggerInputErrorCondition(HalvaneError&, bool&) override {}
    std::vector<std::string> raised;
};

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zent-door-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path = std::filesystem::canonical(pattern);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// The probe library copied into a fresh folder, as the install step places a plug-in.
std::filesystem::path InstalledProbe(const TempFolder& folder) {
    const std::filesystem::path file = folder.path / "libProbeZent.so";
    std::filesystem::copy_file(ZENT_PROBE_PLUGIN, file);
    return file;
}

class Doorway : public ::testing::Test {
protected:
    sim::SimKavrin driver;
    ui::qt::QtUiHost ui;
    RecordingSink sink;

    ControlPtr Create(const PluginLibrary& library, const char* progId = "Probe.Zent") {
        PluginPlatform platform;
        platform.Driver = &driver;
        platform.Ui = &ui;
        return library.CreateControl(progId, platform, ControlEventSinks{&sink, nullptr});
    }
};

TEST_F(Doorway, CreatesAControlThatRaisesFromItsFirstMoment) {
    TempFolder folder;
    PluginLibrary library(InstalledProbe(folder));
    ControlPtr control = Create(library);
    ASSERT_TRUE(control);
    ASSERT_NE(control->Input(), nullptr);
    EXPECT_EQ(control->Output(), nullptr);
    ASSERT_EQ(sink.raised.size(), 1u);
    EXPECT_EQ(sink.raised[0].substr(0, 8), "created:");
    EXPECT_EQ(control->Input()->InputStartMonitoring(), 1);
    EXPECT_EQ(sink.raised.back().substr(0, 11), "monitoring:");
}

TEST_F(Doorway, TheLibraryFolderIsTheFolderOfTheLibraryFile) {
    TempFolder folder;
    PluginLibrary library(InstalledProbe(folder));
    ControlPtr control = Create(library);
    std::string version;
    control->Input()->InputGetPluginVersion(version);
    EXPECT_EQ(version.substr(version.find('@') + 1), folder.path.string());
    // Found from the loaded library itself, whatever the working folder.
    EXPECT_EQ(control->Input()->InputIconFileName(), (folder.path / "probe.ico").string());
}

TEST_F(Doorway, AnUnknownProgIdOrAMissingSinkMakesNoControl) {
    TempFolder folder;
    PluginLibrary library(InstalledProbe(folder));
    EXPECT_FALSE(Create(library, "OutputZent.Zent"));
    PluginPlatform platform;
    platform.Driver = &driver;
    platform.Ui = &ui;
    EXPECT_FALSE(library.CreateControl("Probe.Zent", platform, ControlEventSinks{}));
    EXPECT_TRUE(sink.raised.empty());
}

TEST_F(Doorway, ShowsThePanelWithTheQtFrontEnd) {
    TempFolder folder;
    PluginLibrary library(InstalledProbe(folder));
    ControlPtr control = Create(library);
    ui::UserControl& panel = control->Panel();
    std::unique_ptr<ui::qt::QtUserControlWidget> widget(ui.Embed(panel, nullptr));
    widget->resize(320, 200);
    auto* caption = qobject_cast<QLabel*>(widget->WidgetOf(*panel.FindControl("Caption")));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text().left(6), "Probe ");
    const QImage image = ui::qt::RenderToImage(panel);
    EXPECT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 0);
    widget.reset();
}

TEST_F(Doorway, TwoLoadedLibrariesKeepTheirOwnState) {
    // The program's own copy of the shared static code counts first; a plug-in bound to it
    // (or to the other plug-in) would continue this count instead of starting its own.
    EXPECT_EQ(doorway_probe::NextProbeNumber(), 1);
    TempFolder first;
    TempFolder second;
    PluginLibrary a(InstalledProbe(first));
    PluginLibrary b(InstalledProbe(second));
    ControlPtr fromA = Create(a);
    ControlPtr alsoFromA = Create(a);
    ControlPtr fromB = Create(b);
    std::string va, va2, vb;
    fromA->Input()->InputGetPluginVersion(va);
    alsoFromA->Input()->InputGetPluginVersion(va2);
    fromB->Input()->InputGetPluginVersion(vb);
    EXPECT_EQ(va, "1@" + first.path.string());
    EXPECT_EQ(va2, "2@" + first.path.string());
    EXPECT_EQ(vb, "1@" + second.path.string());
}

TEST_F(Doorway, OnlyTheEntryPointsAreExported) {
    TempFolder folder;
    const std::filesystem::path file = InstalledProbe(folder);
    PluginLibrary library(file);
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(dlsym(handle, kCreateControlSymbol), nullptr);
    EXPECT_NE(dlsym(handle, kDestroyControlSymbol), nullptr);
    EXPECT_EQ(dlsym(handle, "_ZN4zent13doorway_probe15NextProbeNumberEv"), nullptr);
    dlclose(handle);
}

TEST_F(Doorway, AControlKeepsItsLibraryLoadedUntilItIsDestroyed) {
    TempFolder folder;
    const std::filesystem::path file = InstalledProbe(folder);
    ControlPtr control;
    {
        PluginLibrary library(file);
        control = Create(library);
    }
    // The library object is gone; its code still runs, and the control is destroyed by it.
    std::string version;
    EXPECT_EQ(control->Input()->InputGetPluginVersion(version), 1);
    EXPECT_EQ(version, "1@" + folder.path.string());
    control.reset();
}

TEST(PluginLibraryTest, ClearErrorsForWhatIsNoPluginLibrary) {
    TempFolder folder;
    const std::filesystem::path notThere = folder.path / "libMissing.so";
    EXPECT_THROW(PluginLibrary{notThere}, PluginLoadError);
    const std::filesystem::path text = folder.path / "libText.so";
    std::ofstream(text) << "not a library";
    try {
        PluginLibrary library(text);
        FAIL() << "a text file loaded";
    } catch (const PluginLoadError& e) {
        EXPECT_NE(std::string(e.what()).find(text.string()), std::string::npos);
    }
    // A real library without the entry points.
    try {
        PluginLibrary library(ZENT_HOST_LIBRARY);
        FAIL() << "a library without entry points loaded";
    } catch (const PluginLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("ZentCreateControl"), std::string::npos);
    }
}

// What an interrupted copy or a stray file leaves: each refused with its reason, before the
// loader maps it (a library cut short used to kill the process with SIGBUS at load).
TEST(PluginLibraryTest, ADamagedLibraryIsRefusedBeforeItIsLoaded) {
    TempFolder folder;
    std::ifstream probe(ZENT_PROBE_PLUGIN, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(probe)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 4096u);
    std::string foreignMachine = whole;
    foreignMachine[18] = static_cast<char>(0x28);  // e_machine: ARM
    std::string executable = whole;
    executable[16] = 2;  // e_type: ET_EXEC
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"half", whole.substr(0, whole.size() / 2), "cut short"},
        {"headers only", whole.substr(0, 64), "cut short"},
        {"first bytes", whole.substr(0, 20), "too short"},
        {"empty", "", "too short"},
        {"foreign", foreignMachine, "another kind of processor"},
        {"executable", executable, "not a shared library"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = folder.path / ("lib" + std::string(c.name) + ".so");
        std::ofstream(file, std::ios::binary) << c.bytes;
        try {
            PluginLibrary library(file);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const PluginLoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // The whole file still loads.
    const std::filesystem::path file = folder.path / "libWhole.so";
    std::ofstream(file, std::ios::binary) << whole;
    EXPECT_NO_THROW(PluginLibrary{file});
}

}  // namespace
}  // namespace zent::host
