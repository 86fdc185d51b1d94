// zent-forms-png [folder] [tovrel.cfg]: shows the event editor (input plug-in, editing an
// event with the Zonbo interface on; output plug-in, adding one), the hardware dialog, the
// protocol editor (a new protocol, an edit) and the remote manager on the simulated
// interface, renders each offscreen to a PNG in folder while it is shown, and prints the
// files' paths; then renders both plug-ins' status panels with a few events in their tables.
// The remote manager is pictured after recording a NEC, a SONY and an RC5 remote (full size
// and compact), and with the message a broken configuration gives. The configuration is copied
// to a scratch folder first, so the dialogs' writes never touch the given file.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "zent/dbinit/EventDatabaseSetup.h"
#include "zent/editor/frmEvent.h"
#include "zent/events/Data.h"
#include "zent/events/EventTable.h"
#include "zent/output/Zent.h"
#include "zent/engine/ZentMod.h"
#include "ManagerPictures.h"
#include "zent/input/Zent.h"
#include "zent/manager/NewProtocol.h"
#include "zent/output/frmConfigure.h"
#include "zent/sim/SimKavrin.h"
#include "zent/ui/qt/QtRender.h"
#include "zent/ui/qt/QtUiHost.h"

namespace fs = std::filesystem;
using namespace zent;

namespace {

// Renders the form as soon as its modal session runs, then lets the person's OK end it.
void RenderWhenShown(ui::Form& form, ui::CommandButton& ok, const fs::path& png, bool& written) {
    QTimer::singleShot(0, [&form, &ok, png, &written] {
        written = ui::qt::RenderToPng(form, png.string());
        if (written) std::cout << png.string() << '\n';
        ok.UserClick();
    });
}

bool RenderEditor(ui::UiHost& host, engine::ZentMod& engine, editor::EditorFlavour flavour,
                  std::int32_t mode, const fs::path& png) {
    auto form = ui::Make<editor::frmEvent>(host, engine, flavour);
    events::clsZentEvent event{"EV1", "TV on", "Power from SONY", "SONY&Power", true, 3};
    bool written = false;
    RenderWhenShown(*form, form->OKButton, png, written);
    form->ShowMe(mode, event);
    return written;
}

bool RenderConfigure(ui::UiHost& host, engine::ZentMod& engine, const fs::path& png) {
    auto form = ui::Make<output::frmConfigure>(host, engine);
    bool written = false;
    RenderWhenShown(*form, form->OKButton, png, written);
    form->ShowDialog();
    return written;
}

// The protocol editor's owner, reduced to the protocol list it reads and selects.
class ProtocolListWindow : public ui::Form, public manager::ProtocolEditorOwner {
public:
    ProtocolListWindow(ui::UiHost& host, engine::ZentMod& engine)
        : Form(host, "Form1"), m_engine(engine) {}

    ui::Form& ManagerWindow() override { return *this; }
    std::vector<std::string> ProtocolEntries() const override { return m_entries; }
    int SelectedProtocol() const override { return m_selected; }
    manager::RecordingFields Recording() const override { return {}; }
    void RefillProtocolList() override {
        m_entries = m_engine.ListProtocols();
        m_entries.push_back("Recorded");
        m_selected = -1;
    }
    void SelectProtocol(int index, bool) override {
        m_selected = index;
        m_engine.CurrentProtocol = m_entries.at(static_cast<std::size_t>(index));
    }
    void SetPulseLength(const std::string&) override {}

private:
    engine::ZentMod& m_engine;
    std::vector<std::string> m_entries;
    int m_selected = -1;
};

// The protocol editor as the File menu opens it for a new protocol (seeded from [Template])
// and for an edit of the first protocol; each picture is taken while it is shown, then the
// person's Cancel closes it.
bool RenderProtocolEditor(ui::UiHost& host, engine::ZentMod& engine, const fs::path& out) {
    auto owner = ui::Make<ProtocolListWindow>(host, engine);
    auto dialog = ui::Make<manager::NewProtocol>(host, engine, *owner);
    owner->RefillProtocolList();
    owner->SelectProtocol(0, false);
    bool newWritten = false;
    RenderWhenShown(*dialog, dialog->CancelButton, out / "NewProtocol-new.png", newWritten);
    dialog->NewProtocolMenu();
    bool editWritten = false;
    RenderWhenShown(*dialog, dialog->CancelButton, out / "NewProtocol-edit.png", editWritten);
    dialog->EditProtocolMenu();
    return newWritten && editWritten;
}

struct NoHost : host::IOutputEventSink {
    void TriggerOutputEvent(host::HalvaneEvent&) override {}
    void TriggerOutputErrorCondition(host::HalvaneError& e, bool&) override {
        std::cerr << "zent-forms-png: " << e.Procedure << ": " << e.Description << '\n';
    }
};

// The output control in the scratch folder, with its database installed and a few events.
bool RenderOutputPanel(ui::UiHost& host, const fs::path& scratch, const fs::path& png) {
    fs::copy_file(fs::path(ZENT_DATA_DIR) / output::kPanelImageFile,
                  scratch / output::kPanelImageFile, fs::copy_options::overwrite_existing);
    dbinit::SetUpEventDatabase(scratch / events::kOutputDatabaseFile);
    {
        events::Data data(scratch, events::kOutputDatabaseFile);
        if (data.CheckConnection() != 1) return false;
        const events::clsZentEvent rows[] = {
            {"EV1", "TV on", "Living room set", "SONY&Power", true, 0},
            {"EV2", "Quieter", "Kitchen radio", "NEC&VolDown", true, 3},
            {"EV3", "Night", "All off at 23:00", "RC5&Standby", false, 0}};
        for (const auto& row : rows) events::InsertEventRow(data.Connection(), row);
    }
    sim::SimKavrin driver;
    NoHost sink;
    host::PluginPlatform platform{&driver, &host, scratch, "http://127.0.0.1:8080"};
    output::Zent control(platform, scratch, sink);
    control.OutputInitialise(nullptr);
    control.Panel().Resize(10200, 4200);
    const bool written = ui::qt::RenderToPng(control.Panel(), png.string());
    if (written) std::cout << png.string() << '\n';
    return written;
}

// The input plug-in's status panel as the host shows it: three stored events, monitoring on.
bool RenderInputPanel(ui::UiHost& host, sim::SimKavrin& driver, const fs::path& folder,
                      const fs::path& png) {
    std::error_code error;
    fs::copy_file(fs::path(ZENT_DATA_DIR) / input::kPanelPictureFile,
                  folder / input::kPanelPictureFile, fs::copy_options::overwrite_existing, error);
    dbinit::SetUpEventDatabase(folder / events::kInputDatabaseFile);
    {
        events::Data data(folder, events::kInputDatabaseFile);
        data.Initialise();
        const events::clsZentEvent rows[] = {
            {"17", "TV on", "Power key of the TV remote", "NEC&Power", true, 0},
            {"18", "Louder", "Volume up in the kitchen", "SONY&VolUp", true, 3},
            {"19", "Standby", "Everything off", "RC5&Standby", false, 0}};
        for (const auto& row : rows) events::InsertEventRow(data.Connection(), row);
    }
    struct QuietInputHost : host::IInputEventSink {
        void TriggerInputEvent(host::HalvaneEvent&) override {}
        void TriggerInputErrorCondition(host::HalvaneError&, bool&) override {}
    } events;
    input::Zent control({driver, host, folder, "http://127.0.0.1:8080", events, nullptr});
    control.InputInitialise(nullptr);
    control.InputStartMonitoring();
    control.Panel().Resize(9600, 4800);
    const bool written = ui::qt::RenderToPng(control.Panel(), png.string());
    if (written) std::cout << png.string() << '\n';
    control.InputStopMonitoring();
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 || (argc > 1 && argv[1][0] == '-')) {
        const bool help = std::string_view(argv[1]) == "--help";
        (help ? std::cout : std::cerr)
            << "usage: zent-forms-png [FOLDER [CONFIG]]\n"
               "Shows the event editor, the hardware dialog, the protocol editor, both panels\n"
               "and the remote manager (after recording NEC, SONY and RC5 signals, and with a\n"
               "broken configuration) on the\n"
               "simulated interface and writes a PNG of each into FOLDER (default: the\n"
               "temporary folder), using CONFIG (default: the shipped tovrel.cfg).\n";
        return help ? EXIT_SUCCESS : 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const fs::path out = argc > 1 ? fs::path(argv[1]) : fs::path(QDir::tempPath().toStdString());
    const fs::path config = argc > 2 ? fs::path(argv[2]) : fs::path(ZENT_DEFAULT_CONFIG);

    std::error_code error;
    const fs::path scratch = fs::temp_directory_path() / ("zent-forms-png-" + std::to_string(QCoreApplication::applicationPid()));
    fs::create_directories(scratch, error);
    fs::create_directories(out, error);
    if (!fs::copy_file(config, scratch / "tovrel.cfg", fs::copy_options::overwrite_existing, error)) {
        std::cerr << "zent-forms-png: cannot copy " << config << ": " << error.message() << '\n';
        return EXIT_FAILURE;
    }
    // The event editor shows the picture of the plug-in that opens it.
    for (const char* picture : {input::kPanelPictureFile, output::kPanelImageFile})
        fs::copy_file(fs::path(ZENT_DATA_DIR) / picture, scratch / picture,
                      fs::copy_options::overwrite_existing, error);

    bool ok = true;
    {
        sim::SimKavrin driver;
        ui::qt::QtUiHost host("Zent");
        engine::ZentMod engine(scratch, driver);
        try {
            engine.LoadConfig();
        } catch (const engine::ZentError& e) {
            std::cerr << "zent-forms-png: " << e.Description << '\n';
            return EXIT_FAILURE;
        }
        engine.ReadGeneralSettings();
        engine.Settings.ZonboEnabled = 1;  // so that the zone list shows

        ok &= RenderEditor(host, engine, editor::EditorFlavour::Input, 1, out / "frmEvent-input.png");
        ok &= RenderEditor(host, engine, editor::EditorFlavour::Output, 0, out / "frmEvent-output.png");
        ok &= RenderInputPanel(host, driver, scratch, out / "InputZent-panel.png");
        try {
            ok &= RenderConfigure(host, engine, out / "frmConfigure.png");
            ok &= RenderProtocolEditor(host, engine, out);
        } catch (const engine::ZentError& e) {
            std::cerr << "zent-forms-png: " << e.Description << '\n';
            ok = false;
        }
        try {
            ok &= RenderOutputPanel(host, scratch, out / "OutputPanel.png");
        } catch (const std::exception& e) {
            std::cerr << "zent-forms-png: " << e.what() << '\n';
            ok = false;
        }
    }
    {
        // The remote manager works on the plug-in's settings as loaded, Zonbo interface off.
        sim::SimKavrin driver;
        ui::qt::QtUiHost host("Zent");
        engine::ZentMod engine(scratch, driver);
        try {
            engine.LoadConfig();
            engine.ReadGeneralSettings();
            const fs::path signalFolder(ZENT_SIGNALS_FOLDER);
            ok &= forms_png::RenderRecordings(
                host, engine, driver,
                {{"Form1-nec", signalFolder / "nec-new-code.txt"},
                 {"Form1-sony", fs::path(ZENT_SONY_SIGNAL)},
                 {"Form1-rc5", signalFolder / "rc5-standby.txt"},
                 {"Form1-rc6", signalFolder / "rc6-mode0.txt"}},
                out);
            ok &= forms_png::RenderProtocolEditorFromWindow(host, engine, out);
            ok &= forms_png::RenderConfigurationError(host, driver, scratch,
                                                      out / "Form1-configuration-error.png");
        } catch (const engine::ZentError& e) {
            std::cerr << "zent-forms-png: " << e.Description << '\n';
            ok = false;
        }
    }
    fs::remove_all(scratch, error);
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
