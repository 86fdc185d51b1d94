// zent-forms-png [folder] [tovrel.cfg]: shows the event editor (input plug-in, editing an
// event with the Zonbo interface on; output plug-in, adding one) and the hardware dialog on
// the simulated interface, renders each offscreen to a PNG in folder while it is shown, and
// prints the files' paths. The configuration and the plug-in's picture are copied to a
// scratch folder first, so the dialogs' writes never touch the given file.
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
#include <utility>

#include "zent/editor/frmEvent.h"
#include "zent/engine/ZentMod.h"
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

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3 || (argc > 1 && argv[1][0] == '-')) {
        const bool help = std::string_view(argv[1]) == "--help";
        (help ? std::cout : std::cerr)
            << "usage: zent-forms-png [FOLDER [CONFIG]]\n"
               "Shows the event editor and the hardware dialog on the simulated interface and\n"
               "writes a PNG of each into FOLDER (default: the temporary folder), using CONFIG\n"
               "(default: the shipped tovrel.cfg).\n";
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
    for (const auto& [from, name] : {std::pair{config, fs::path("tovrel.cfg")},
                                     std::pair{fs::path(ZENT_PANEL_PICTURE),
                                               fs::path(editor::frmEvent::kPictureFile)}}) {
        if (!fs::copy_file(from, scratch / name, fs::copy_options::overwrite_existing, error)) {
            std::cerr << "zent-forms-png: cannot copy " << from << ": " << error.message() << '\n';
            return EXIT_FAILURE;
        }
    }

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
        try {
            ok &= RenderConfigure(host, engine, out / "frmConfigure.png");
        } catch (const engine::ZentError& e) {
            std::cerr << "zent-forms-png: " << e.Description << '\n';
            ok = false;
        }
    }
    fs::remove_all(scratch, error);
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
