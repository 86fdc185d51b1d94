// zent-host: loads InputZent and OutputZent, shows them in a window (or runs without one),
// serves their pages, and runs until SIGINT or SIGTERM; SIGHUP reads its files again.
// `zent-host --init DIR` installs them. See HostUsage() for the whole command line.
#include <QApplication>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "MainWindow.h"
#include "QtHostUi.h"
#include "QtUiThread.h"
#include "zent/bridges/lircd/LircdOutlet.h"
#include "zent/hosting/program/HeadlessHost.h"
#include "zent/mqtt/MqttHostSettings.h"
#include "zent/mqtt/MqttOutlet.h"
#include "zent/hosting/options/HostOptions.h"
#include "zent/hosting/program/HostRuntime.h"
#include "zent/hosting/options/HostSettingsFile.h"
#include "zent/hosting/plugins/Install.h"
#include "zent/hosting/bus/JournalLines.h"
#include "zent/hosting/plugins/ProgramLayout.h"
#include "zent/hosting/program/ReloadOnHangup.h"
#include "zent/hosting/runtime/HostSignals.h"

extern char** environ;

namespace {

using namespace zent;

std::map<std::string, std::string> Environment() {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return environment;
}

// No display to show a window on (a platform set on purpose, such as offscreen, counts).
bool NoDisplay(const std::map<std::string, std::string>& environment) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const auto found = environment.find(name);
        if (found != environment.end() && !found->second.empty()) return false;
    }
    return true;
}

// Installed beside its private library folder, or run from the build tree: then the
// install step copies the freshly built libraries and the source tree's data.
hosting::ProgramLayout Layout() {
    if (auto installed = hosting::InstalledLayout(hosting::RunningProgramFolder())) return *installed;
    hosting::ProgramLayout layout;
    layout.Install.ProgramFiles = {ZENT_INPUT_LIBRARY, ZENT_OUTPUT_LIBRARY, ZENT_HOST_LIBRARY,
                                   ZENT_UI_LIBRARY, ZENT_DRIVER_LIBRARY};
    layout.Install.DataFolder = ZENT_DATA_FOLDER;
    return layout;
}

// Standard output and error, each written for the journal when systemd connected it there.
struct Console {
    hosting::ConsoleStream Out;
    hosting::ConsoleStream Err;

    explicit Console(const std::map<std::string, std::string>& environment)
        : Out{std::cout, hosting::IsJournalStream(1, environment)},
          Err{std::cerr, hosting::IsJournalStream(2, environment)} {}

    void Problem(const std::string& text) const {
        Err.Stream << hosting::JournalLine(hosting::LogPriority::Error, "zent-host: " + text,
                                           Err.Journal)
                   << std::endl;
    }
};

int Install(const hosting::HostOptions& options, const hosting::ProgramLayout& layout,
            const Console& console) {
    const hosting::InstallReport report = hosting::InstallInto(options.PluginFolder, layout.Install);
    for (const std::string& line : report.Lines)
        console.Out.Stream << hosting::JournalLine(hosting::LogPriority::Info, line,
                                                   console.Out.Journal)
                           << '\n';
    for (const std::string& problem : report.Problems) console.Problem(problem);
    return report.Ok() ? EXIT_SUCCESS : EXIT_FAILURE;
}

// The outlets beside the web server the options ask for (an empty maker asks for nothing).
std::vector<hosting::OutletMaker> Outlets(const hosting::HostOptions& options) {
    std::vector<hosting::OutletMaker> outlets{bridges::lircd::LircdOutlet(options.Lircd)};
    if (!options.Mqtt.Url.empty())
        outlets.push_back(mqtt::MqttOutletMaker(
            mqtt::SettingsFromOptions(options.Mqtt, mqtt::LocalHostName())));
    return outlets;
}

int RunWindowed(const hosting::HostOptions& options, const hosting::OptionsReader& read,
                int argc, char** argv) {
    // Before Qt starts its threads, so that only this one takes the signals.
    hosting::HostSignals hostSignals([](int) {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QApplication application(argc, argv);
    hosting::HostRuntime runtime(options);
    app::QtUiThread uiThread;
    app::QtHostUi ui(runtime.Answers(),
                     [&runtime](const std::string& note) { runtime.Log().AddNote(note); });
    struct StopAtEnd {
        hosting::HostRuntime& runtime;
        ~StopAtEnd() { runtime.Stop(); }
    } stopAtEnd{runtime};
    for (const hosting::OutletMaker& outlet : Outlets(options)) runtime.AddOutlet(outlet);
    runtime.Start(ui, uiThread);
    const hosting::ReloadOnHangup reloads(hostSignals, uiThread, runtime, read);
    std::cout << "Zent host running in a window; pages:" << std::endl;
    for (const std::string& page : runtime.PageAddresses()) std::cout << "  " << page << std::endl;
    app::MainWindow window(runtime, ui);
    window.show();
    const int status = QApplication::exec();
    window.DetachPanels();
    runtime.Stop();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> environment;
    try {
        environment = Environment();
    } catch (const std::exception& e) {
        std::cerr << "zent-host: " << e.what() << '\n';
        return EXIT_FAILURE;
    }
    const Console console(environment);
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        hosting::HostOptions options = hosting::ParseHostCommandLine(arguments, environment);
        if (options.Help) {
            std::cout << hosting::HostUsage();
            return EXIT_SUCCESS;
        }
        const hosting::ProgramLayout layout = Layout();
        options.LibraryFolder = layout.LibraryFolder;
        if (options.Init) return Install(options, layout, console);
        // A reload reads host.conf again under the same command line, which still wins.
        const hosting::OptionsReader read = [arguments, environment] {
            return hosting::ParseHostCommandLine(arguments, environment);
        };
        if (options.Headless || NoDisplay(environment))
            return hosting::RunHeadlessHost(options, console.Out, console.Err, Outlets(options),
                                            read);
        return RunWindowed(options, read, argc, argv);
    } catch (const std::invalid_argument& e) {
        // The reason, and where the usage is: the whole usage text buried the reason.
        console.Problem(e.what());
        std::cerr << "Try 'zent-host --help' for the whole command line." << std::endl;
        return 2;
    } catch (const std::exception& e) {
        console.Problem(e.what());
        return EXIT_FAILURE;
    }
}
