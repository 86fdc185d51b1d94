#include "zent/hosting/HeadlessHost.h"

#include <exception>
#include <stdexcept>
#include <ostream>

#include "zent/hosting/HeadlessLoop.h"
#include "zent/hosting/HeadlessUiHost.h"
#include "zent/hosting/HostRuntime.h"
#include "zent/hosting/StopSignals.h"

namespace zent::hosting {

int RunHeadlessHost(const HostOptions& options, std::ostream& out, std::ostream& err) {
    HeadlessLoop loop;
    // Before any other thread starts, so that only this one takes the signals.
    StopSignals signals([&loop](int) { loop.Quit(); });
    try {
        HostRuntime runtime(options);
        runtime.Log().SetListener([&out](const LogEntry& entry) {
            out << DescribeEntry(entry) << std::endl;
        });
        HeadlessUiHost ui(loop, runtime.Answers(),
                          [&runtime](const std::string& note) { runtime.Log().AddNote(note); });
        // The plug-ins end before the UiHost they were given goes, whatever way this ends.
        struct StopAtEnd {
            HostRuntime& runtime;
            ~StopAtEnd() { runtime.Stop(); }
        } stopAtEnd{runtime};
        runtime.Start(ui, loop);
        out << "Zent host running without windows; pages:" << std::endl;
        for (const std::string& page : runtime.PageAddresses()) out << "  " << page << std::endl;
        loop.Run();
        out << "stopping" << std::endl;
        runtime.Stop();
        return 0;
    } catch (const std::invalid_argument& e) {  // the command line asked for what cannot be
        err << "zent-host: " << e.what() << std::endl;
        return 2;
    } catch (const std::exception& e) {
        err << "zent-host: " << e.what() << std::endl;
        return 1;
    }
}

}  // namespace zent::hosting
