#include "zent/hosting/program/HeadlessHost.h"

#include <exception>
#include <stdexcept>
#include <ostream>
#include <utility>

#include "zent/hosting/runtime/HeadlessLoop.h"
#include "zent/hosting/program/HeadlessUiHost.h"
#include "zent/hosting/program/HostRuntime.h"
#include "zent/hosting/bus/JournalLines.h"
#include "zent/hosting/program/ReloadOnHangup.h"
#include "zent/hosting/runtime/HostSignals.h"

namespace zent::hosting {
namespace {

void WriteLine(ConsoleStream console, LogPriority priority, const std::string& text) {
    console.Stream << JournalLine(priority, text, console.Journal) << std::endl;
}

}  // namespace

int RunHeadlessHost(const HostOptions& options, ConsoleStream out, ConsoleStream err,
                    const std::vector<OutletMaker>& outlets, OptionsReader read) {
    HeadlessLoop loop;
    // Before any other thread starts, so that only this one takes the signals.
    HostSignals signals([&loop](int) { loop.Quit(); });
    try {
        HostRuntime runtime(options);
        runtime.Log().SetListener([out](const LogEntry& entry) {
            out.Stream << ConsoleLine(entry, out.Journal) << std::endl;
        });
        HeadlessUiHost ui(loop, runtime.Answers(),
                          [&runtime](const std::string& note) { runtime.Log().AddNote(note); });
        // The plug-ins end before the UiHost they were given goes, whatever way this ends.
        struct StopAtEnd {
            HostRuntime& runtime;
            ~StopAtEnd() { runtime.Stop(); }
        } stopAtEnd{runtime};
        for (const OutletMaker& outlet : outlets) runtime.AddOutlet(outlet);
        runtime.Start(ui, loop);
        const ReloadOnHangup reloads(signals, loop, runtime, std::move(read));
        WriteLine(out, LogPriority::Info, "Zent host running without windows; pages:");
        for (const std::string& page : runtime.PageAddresses())
            WriteLine(out, LogPriority::Info, "  " + page);
        loop.Run();
        WriteLine(out, LogPriority::Info, "stopping");
        runtime.Stop();
        return 0;
    } catch (const std::invalid_argument& e) {  // the command line asked for what cannot be
        WriteLine(err, LogPriority::Error, std::string("zent-host: ") + e.what());
        return 2;
    } catch (const std::exception& e) {
        WriteLine(err, LogPriority::Error, std::string("zent-host: ") + e.what());
        return 1;
    }
}

}  // namespace zent::hosting
