// zent-send: sends one stored command of tovrel.cfg through the simulated infrared interface
// and shows what the transmitter was given.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "zent/engine/PulseText.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"
#include "zent/sim/SimKavrin.h"
#include "zent/tools/ConfigLoad.h"
#include "zent/tools/ToolBoundary.h"
#include "zent/tools/WholeNumber.h"

namespace {

// Parses the arguments into Options, loads the chosen configuration into a ZentMod that is wired
// to a simulated driver, and sends one command through it. ParseArguments does no I/O: it returns
// either options or an error text, and main decides what to print. Send builds the driver and the
// engine, and SendWith runs the steps in order: settings, zone, reference, send, report. The
// driver is the shared state, because the engine sends through it and the report and exit status
// are read back from it. Results go to stdout, while notes and errors go to stderr.
constexpr int kExitSent = 0;
constexpr int kExitNotSent = 1;
constexpr int kExitUsage = 2;

// The default file name, the zone range and the exit numbers are repeated here as plain text, so a
// change to Options, the zone limits or the constants above must be made here too.
constexpr const char* kUsage =
    "Usage: zent-send [--config FILE] [--zone N] PROTOCOL&COMMAND\n"
    "\n"
    "Sends the stored command COMMAND of protocol PROTOCOL from a Zent configuration file\n"
    "through the simulated infrared interface, then prints the status line, what the\n"
    "transmitter was given (slot length, transmitter line, byte count) and the transmission\n"
    "as 'pulse N' / 'space N' lines in microseconds.\n"
    "\n"
    "  --config FILE  the configuration file (default: tovrel.cfg in the current folder)\n"
    "  --zone N       select Zonbo zone N (1..8) before sending. The zone is selected only when\n"
    "                 the file's ZONBO= setting is 1 or more; with ZONBO= 0 the command is sent\n"
    "                 without a zone and a note says so on stderr.\n"
    "  --help         show this text\n"
    "\n"
    "Quote the reference in a shell: zent-send 'SONY&Power'\n"
    "Exit status: 0 sent, 1 not sent (the status line says why) or the file cannot be read,\n"
    "2 bad arguments.\n";

struct Options {
    std::filesystem::path Config = "tovrel.cfg";
    std::optional<std::int16_t> Zone;
    std::string Reference;
    bool Help = false;
};

// Holds either Ok or a non-empty Error, so test Ok first. When Ok has Help set, Reference may be
// empty.
struct Parsed {
    std::optional<Options> Ok;
    std::string Error;
};

// The range check comes before the cast, so the narrowing to 16 bits sees only zone numbers within
// the limits.
std::optional<std::int16_t> ZoneNumber(const std::string& text) {
    const auto zone = zent::tools::WholeNumberIn(text, zent::engine::kFirstZone, zent::engine::kLastZone);
    if (!zone) return std::nullopt;
    return static_cast<std::int16_t>(*zone);
}

Parsed ParseArguments(const std::vector<std::string>& args) {
    Options options;
    bool haveReference = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Guards each args[++i] below, so an option in last place gives a usage error instead of a
        // read past the end.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "--config") {
            if (!hasValue) return {std::nullopt, "--config needs a file name"};
            // Advancing i consumes the value: with --config a.cfg 'SONY&Power' the loop goes from
            // index 0 to 2, and a.cfg is not taken for the reference.
            options.Config = args[++i];
        } else if (arg == "--zone") {
            if (!hasValue) return {std::nullopt, "--zone needs a zone number 1..8"};
            options.Zone = ZoneNumber(args[++i]);
            // Since i has already moved on, args[i] is the rejected value, not the word --zone.
            if (!options.Zone) return {std::nullopt, "zone must be a number from 1 to 8, not '" + args[i] + "'"};
        } else if (arg.rfind("--", 0) == 0) {
            // Only a leading double dash is refused here; an argument such as -x falls through and
            // is taken as the reference.
            return {std::nullopt, "unknown option " + arg};
        } else if (haveReference) {
            return {std::nullopt, "only one PROTOCOL&COMMAND may be given"};
        } else {
            options.Reference = arg;
            // A flag rather than a test for empty text, so an empty argument counts as given and
            // then fails the '&' check.
            haveReference = true;
        }
    }
    if (!options.Help && !haveReference) return {std::nullopt, "no PROTOCOL&COMMAND given"};
    // Only the presence of '&' is tested; empty names around it are left to SendWith.
    if (!options.Help && options.Reference.find('&') == std::string::npos) {
        return {std::nullopt, "'" + options.Reference + "' is not PROTOCOL&COMMAND (no '&')"};
    }
    return {options, {}};
}

// Strips every trailing CR and LF, so the caller can add exactly one newline.
std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

void PrintTransmissions(const zent::sim::SimKavrin& driver) {
    for (const std::uint8_t byte : driver.ZonboBytesSent()) {
        // Without the cast the stream would print the byte as a character, 65 as A.
        std::cout << "Zonbo byte sent: " << static_cast<int>(byte) << "\n";
    }
    for (const zent::sim::Transmission& t : driver.Transmissions()) {
        std::cout << "transmitter: slot length " << t.SlotMicros << " us, line " << t.Line
                  << (t.Line == 0 ? " (DTR)" : " (TxD)") << ", " << t.ByteCount << " bytes\n";
        std::cout << zent::sim::PulseSpaceText(zent::sim::MarkSpaceDurations(t));
    }
}

int SendWith(zent::engine::ZentMod& mod, zent::sim::SimKavrin& driver, const Options& options) {
    // Runs before the zone step, which depends on ZonboEnabled. Fewer than 6 settings is only a
    // note, and the send goes on.
    if (mod.ReadGeneralSettings() < 6) {
        std::cerr << "zent-send: note: the [General] settings of " << options.Config.string()
                  << " are incomplete; the missing ones keep their defaults\n";
    }
    if (options.Zone) {
        if (mod.Settings.ZonboEnabled > 0) {
            mod.CurrentZone = *options.Zone;
        } else {
            std::cerr << "zent-send: note: zone " << *options.Zone
                      << " ignored because ZONBO= is 0 in " << options.Config.string() << "\n";
        }
    }
    mod.SplitCommandReference(options.Reference);
    if (mod.CurrentProtocol.empty() && mod.CurrentCommand.empty()) {
        std::cerr << "zent-send: '" << options.Reference
                  << "' needs a protocol name before its '&' and a command name after it\n";
    }
    const std::string status = mod.SendCommand();
    std::cout << WithoutLineEnd(status) << "\n";
    PrintTransmissions(driver);
    // Success is judged by what the driver recorded, not by the wording of the status line.
    return driver.Transmissions().empty() ? kExitNotSent : kExitSent;
}

int Send(const Options& options) {
    // Declared before mod, so it is destroyed after the engine that uses it.
    zent::sim::SimKavrin driver;
    std::filesystem::path folder = options.Config.parent_path();
    // A bare file name has an empty parent path, so tovrel.cfg becomes folder "." plus that name.
    if (folder.empty()) folder = ".";
    zent::engine::ZentMod mod(folder, driver, options.Config.filename().string());
    if (const std::optional<std::string> problem = zent::tools::LoadConfiguration(mod)) {
        std::cerr << "zent-send: cannot load " << options.Config.string() << ": " << *problem
                  << "\n";
        return kExitNotSent;
    }
    try {
        return SendWith(mod, driver, options);
    } catch (const zent::engine::ZentError& e) {
        // A file at the size limit can overflow a position while its settings are read.
        std::cerr << "zent-send: " << options.Config.string() << ": " << e.Description << "\n";
        return kExitNotSent;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Every return in the lambda must be an int, since its return type is deduced from them.
    return zent::tools::AtToolBoundary("zent-send", kExitNotSent, [&] {
        const Parsed parsed = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
        if (!parsed.Ok) {
            zent::tools::TellUsageProblem("zent-send", parsed.Error);
            return kExitUsage;
        }
        if (parsed.Ok->Help) {
            std::cout << kUsage;
            return EXIT_SUCCESS;
        }
        return Send(*parsed.Ok);
    });
}
