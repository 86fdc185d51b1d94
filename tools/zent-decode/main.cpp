// zent-decode: samples a pulse/space text through the simulated receiver, or captures a remote
// live through a real receiver (--driver), and decodes it the way the recording view (default)
// or the receive monitor (--monitor) does.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"
#include "zent/linux/LinuxDriver.h"
#include "zent/sim/SimKavrin.h"
#include "zent/tools/ConfigLoad.h"
#include "zent/tools/ToolBoundary.h"
#include "zent/tools/WholeNumber.h"

namespace {

using zent::engine::DecodedCommand;
using zent::engine::MonitorDecode;
using zent::engine::MonitorOutcome;
using zent::engine::RecordingOutcome;

// Takes an infrared signal from a text played through a simulated receiver, or from a real
// receiver, and decodes it with the same engine. Run chooses between Decode and DecodeLive; both
// create the driver first, build the engine around it, apply the settings with SetUpEngine, and
// then either record once or tick in a monitor loop until a code comes. The settings must be in
// place before the capture, because the sampling depends on them. Exit status 1 means the signal
// was handled but gave no code, while 2 means the work could not be done.
constexpr int kExitDecoded = 0;
constexpr int kExitNotDecoded = 1;
constexpr int kExitBadInput = 2;

// One tick of both monitor loops: the simulated one moves its clock by this much, and the live one
// waits that long through the driver.
constexpr std::int64_t kTickMicros = 2000;
// A live monitor gives up after this many ticks without a code (about 20 s with the captures).
constexpr int kMostLiveTicks = 10'000;
// The recording view shows every sample as this long, whatever the real period.
constexpr int kMicrosPerShownSample = 55;

constexpr const char* kUsage =
    "Usage: zent-decode [--config FILE] [--procdelay N] [--jitter US] [--monitor] [FILE]\n"
    "       zent-decode --driver tty|lirc[:DEVICE] [--port N] [--port-map FILE]\n"
    "                   [--config FILE] [--procdelay N] [--monitor]\n"
    "\n"
    "Reads an infrared signal as 'pulse N' / 'space N' lines (or one line of alternating\n"
    "mark and space durations) in microseconds from FILE, or standard input when FILE is\n"
    "absent or '-', samples it through the simulated receiver and decodes it.\n"
    "\n"
    "By default it records the signal as the remote manager's Record button does and prints\n"
    "what the recording view shows. With --monitor it ticks as the receive monitor does while\n"
    "the signal lasts and prints why each capture gave no code, or the code it accepts.\n"
    "\n"
    "  --config FILE   configuration file: its PROCDELAY= and its stored commands\n"
    "  --procdelay N   receiver sampling parameter 0..100 (default: the file's PROCDELAY=,\n"
    "                  or 10 without a file; 10 samples every 55 us)\n"
    "  --jitter US     largest random shift of each edge, 0..1000 us (default 20)\n"
    "  --monitor       decode as the receive monitor\n"
    "  --driver D      capture live instead: tty (a serial receiver), lirc (/dev/lirc0)\n"
    "                  or lirc:DEVICE; the receiver kind is the file's ITYPE=\n"
    "  --port N        serial port COM N for tty (default: the file's COMPORT=, or 1)\n"
    "  --port-map FILE lines \"COM n = /dev/...\" naming other devices than /dev/ttyS<n-1>\n"
    "  --help          show this text\n"
    "\n"
    "Exit status: 0 a code was decoded, 1 none was, 2 bad arguments or input.\n";

struct Options {
    std::optional<std::filesystem::path> Config;
    // Empty until --procdelay is given, so that SetUpEngine can tell when to use the
    // configuration's value.
    std::optional<std::int32_t> ProcDelay;
    // Used only for the simulated receiver; Port and PortMapFile serve only a live capture.
    std::int32_t Jitter = zent::sim::kDefaultJitterMicros;
    bool Monitor = false;
    bool Help = false;
    std::optional<std::string> Driver;
    std::optional<std::int32_t> Port;
    std::optional<std::filesystem::path> PortMapFile;
    std::string Input = "-";
};

// Parses the arguments into options; returns the error text, empty when they are usable.
std::string ParseArguments(const std::vector<std::string>& args, Options& options) {
    // Kept apart from Input, whose default "-" can also be given by hand: "- --driver tty" counts
    // as having an input and is refused.
    bool haveInput = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "--monitor") {
            options.Monitor = true;
        } else if (arg == "--config") {
            if (!hasValue) return "--config needs a file name";
            options.Config = args[++i];
        } else if (arg == "--procdelay") {
            // A missing value and an unusable one both end as null and share one message.
            // WholeNumberIn takes digits only, so "101", "-5" and "+5" are all refused.
            options.ProcDelay = hasValue ? zent::tools::WholeNumberIn(args[++i], 0, zent::sim::kLargestProcDelay)
                                         : std::nullopt;
            if (!options.ProcDelay) return "--procdelay needs a number from 0 to 100";
        } else if (arg == "--jitter") {
            const auto jitter =
                hasValue ? zent::tools::WholeNumberIn(args[++i], 0, zent::sim::kLargestJitterMicros) : std::nullopt;
            if (!jitter) return "--jitter needs a number of microseconds from 0 to 1000";
            options.Jitter = *jitter;
        } else if (arg == "--driver") {
            if (!hasValue) return "--driver needs tty, lirc or lirc:DEVICE";
            // Stored as it is; DecodeLive parses it before a device is opened.
            options.Driver = args[++i];
        } else if (arg == "--port") {
            options.Port = hasValue ? zent::tools::WholeNumberIn(args[++i], zent::driver::kFirstComPort,
                                                                 zent::driver::kLastComPort)
                                    : std::nullopt;
            if (!options.Port) return "--port needs a number from 1 to 30";
        } else if (arg == "--port-map") {
            if (!hasValue) return "--port-map needs a file name";
            options.PortMapFile = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (haveInput) {
            return "only one input file may be given";
        } else {
            options.Input = arg;
            haveInput = true;
        }
    }
    // Checked after the loop because the file may stand before or after --driver.
    if (options.Driver && haveInput) return "a live capture (--driver) reads no input file";
    return {};
}

// Null means the input cannot be read. An empty input is returned as empty text, and Run refuses
// it later for having no pulse.
std::optional<std::string> ReadInput(const std::string& name) {
    if (name == "-") {
        return std::string(std::istreambuf_iterator<char>(std::cin), {});
    }
    // A folder opens as a stream but reads as nothing.
    std::error_code error;
    if (std::filesystem::is_directory(name, error)) return std::nullopt;
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // Copying an empty file sets the fail bit of the text stream, which is not looked at, so such
    // a file still comes back as empty text.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Puts a dash before each number, also the first: 16 and 8 become "-16-8". No runs give an empty
// text.
std::string RunList(const std::vector<std::int16_t>& runs) {
    std::string list;
    for (std::int16_t run : runs) list += "-" + std::to_string(run);
    return list;
}

// A code without this part gives an empty text, so its line is printed with the label alone.
std::string Field(const std::optional<std::int16_t>& value) {
    return value ? std::to_string(*value) : "";
}

// The length in microseconds uses the fixed 55 per sample, so 10 samples print as 550 us at any
// PROCDELAY.
void PrintTiming(const DecodedCommand& d) {
    std::cout << "family: " << zent::engine::FamilyName(d.CodingFamily) << "\n"
              << "unit length: " << d.UnitLength << " samples\n"
              << "pulse length: " << d.UnitLength * kMicrosPerShownSample << " us\n";
}

// Called only for a full decode, after PrintTiming. A code that matches no stored command shows
// "?" in place of PROTOCOL&COMMAND.
void PrintDecoded(const DecodedCommand& d) {
    std::cout << "mark runs: " << RunList(d.Runs.Marks) << "\n"
              << "space runs: " << RunList(d.Runs.Spaces) << "\n"
              << "code: G" << d.Code << " (" << d.BitCount << " bits)\n"
              << "sync type: " << d.SyncType << "\n"
              << "multisequence: " << d.Multisequence << "\n"
              << "toggle: " << d.Toggle << "\n"
              << "address: " << Field(d.Address) << "\n"
              << "command: " << Field(d.Command) << "\n"
              << "stored command: "
              << (d.Found ? d.ProtocolName + "&" + d.CommandName : std::string("?")) << "\n";
}

// The receiver the configuration's ITYPE= names (the standard one without a file).
std::int16_t ReceiverKindOf(const zent::engine::ZentMod& engine) {
    return zent::engine::SplitInterfaceType(engine.Settings.InterfaceType).IRMouseReceiver
               ? zent::engine::kIRMouseReceiver
               : zent::engine::kStandardReceiver;
}

// Makes one capture and passes it through three stages: something received, enough left after
// trimming, and a decode. A stop at any stage prints its reason and gives status 1.
int Record(zent::engine::ZentMod& engine) {
    const zent::engine::RecordingCapture capture = engine.CaptureRecording(ReceiverKindOf(engine));
    if (capture.Result == 0) {
        std::cout << "nothing was received\n";
        return kExitNotDecoded;
    }
    const std::optional<std::string> trimmed = zent::engine::TrimRecording(capture.Buffer);
    if (!trimmed) {
        std::cout << "the recording is shorter than 50 bytes\n";
        return kExitNotDecoded;
    }
    const DecodedCommand d = engine.DecodeRecordedCommand(*trimmed);
    // The outcomes differ in how far the decoding got, and only what is known by then is printed:
    // nothing measured without timing, the timing for an unknown family, and the bit count as well
    // for a code that is too short.
    switch (d.Outcome) {
        case RecordingOutcome::NoTiming:
            std::cout << "no usable timing (peaks missing or too far apart)\n";
            return kExitNotDecoded;
        case RecordingOutcome::UnknownFamily:
            PrintTiming(d);
            return kExitNotDecoded;
        case RecordingOutcome::TooShort:
            PrintTiming(d);
            std::cout << "code: too short (" << d.BitCount << " bits)\n";
            return kExitNotDecoded;
        case RecordingOutcome::Decoded:
            PrintTiming(d);
            PrintDecoded(d);
            return kExitDecoded;
    }
    // Reached only by a value outside the listed outcomes. Without a default case the compiler can
    // warn when an outcome is added but not handled.
    return kExitNotDecoded;
}

// Prints why the capture gave no code, or the code; true for a code.
bool PrintMonitorCapture(std::int64_t atMicros, const MonitorDecode& d) {
    // The code holds one character per bit, so its length is printed as the bit count.
    if (d.Outcome == MonitorOutcome::Decoded) {
        std::cout << "capture at " << atMicros << " us: code G" << d.Code << " (" << d.Code.size()
                  << " bits, " << zent::engine::FamilyName(d.CodingFamily) << ")\n";
        return true;
    }
    std::cout << "capture at " << atMicros << " us: " << MonitorOutcomeText(d.Outcome) << "\n";
    return false;
}

// Ticks while the signal lasts: an active line is captured and decoded.
int Monitor(zent::sim::SimKavrin& sim, zent::engine::ZentMod& engine, std::int64_t signalEnd) {
    // Times are printed from here, so the first check is at 0 whatever the simulated clock shows.
    const std::int64_t start = sim.NowMicros();
    // signalEnd is a point on the simulated clock, not a length. A signal of 67,500 us is checked
    // at 0, 2,000 and so on up to 66,000, at most 34 times.
    while (sim.NowMicros() <= signalEnd) {
        if (!engine.ReceiverIdle()) {
            // Taken before the capture, which may itself move the clock.
            const std::int64_t at = sim.NowMicros() - start;
            if (PrintMonitorCapture(at, engine.DecodeMonitorCapture(engine.CaptureMonitorSamples()))) {
                return kExitDecoded;
            }
        }
        // Also runs after a capture that gave no code. Without it an idle line would keep the
        // clock still and the loop would not end.
        sim.AdvanceMicros(kTickMicros);
    }
    std::cout << "no capture gave a code\n";
    return kExitNotDecoded;
}

// Without --config this name only gives the engine a folder and a file name; SetUpEngine loads
// nothing then.
std::filesystem::path ConfigFile(const Options& options) { return options.Config.value_or("tovrel.cfg"); }

std::filesystem::path ConfigFolder(const Options& options) {
    const std::filesystem::path folder = ConfigFile(options).parent_path();
    // A bare file name has an empty parent path, which stands for the current folder.
    return folder.empty() ? "." : folder;
}

// The engine's settings from the configuration file and the options: false after saying why
// the file or its PROCDELAY= cannot be used.
bool SetUpEngine(const Options& options, zent::engine::ZentMod& engine) {
    // The text must be loaded before the general settings are read from it. Without --config both
    // steps are skipped and the engine keeps its default settings.
    if (options.Config) {
        if (const std::optional<std::string> problem = zent::tools::LoadConfiguration(engine)) {
            std::cerr << "zent-decode: cannot load " << options.Config->string() << ": " << *problem << "\n";
            return false;
        }
        try {
            engine.ReadGeneralSettings();
        } catch (const zent::engine::ZentError& e) {
            // A file at the size limit can overflow a position while its settings are read.
            std::cerr << "zent-decode: " << options.Config->string() << ": " << e.Description << "\n";
            return false;
        }
    }
    // The option wins over the file. With PROCDELAY=150 in the file the run is refused, but adding
    // --procdelay 10 makes it work, because the file's value is then not used.
    const std::int32_t procDelay = options.ProcDelay.value_or(engine.Settings.ProcDelay);
    if (procDelay < 0 || procDelay > zent::sim::kLargestProcDelay) {
        std::cerr << "zent-decode: PROCDELAY= " << procDelay << " is outside 0..100\n";
        return false;
    }
    // Written back so that the captures use it. The range check above keeps the narrowing to 16
    // bits from changing the value.
    engine.Settings.ProcDelay = static_cast<std::int16_t>(procDelay);
    return true;
}

int Decode(const Options& options, const std::vector<std::int32_t>& signal) {
    // Declared before the engine, which is built on it, so that it is destroyed after it.
    zent::sim::SimKavrin sim;
    sim.SetJitterMicros(options.Jitter);
    zent::engine::ZentMod engine(ConfigFolder(options), sim, ConfigFile(options).filename().string());
    if (!SetUpEngine(options, engine)) return kExitBadInput;
    const std::int32_t procDelay = engine.Settings.ProcDelay;
    // The simulator has to act as the same receiver that Record will ask for. The kind comes from
    // the settings, so this has to follow SetUpEngine.
    if (ReceiverKindOf(engine) == zent::engine::kIRMouseReceiver) {
        sim.SetReceiverKind(zent::sim::ReceiverKind::IrMouse);
    }
    const zent::sim::SimStatus put = sim.PutSignal(signal);
    if (!put.Ok) {
        std::cerr << "zent-decode: " << put.Error << "\n";
        return kExitBadInput;
    }
    // Summed in 64 bits, since marks and spaces together may pass the 32-bit limit, which is about
    // 36 minutes in microseconds.
    std::int64_t length = 0;
    for (std::int32_t d : signal) length += d;
    std::cout << "sampled at PROCDELAY " << procDelay << ", one sample every "
              << sim.SamplePeriodMicros(procDelay) << " us\n";
    // The monitor gets the end as the current clock plus the length; recording makes a single
    // capture and needs no end.
    return options.Monitor ? Monitor(sim, engine, sim.NowMicros() + length) : Record(engine);
}

// The real driver the options choose, or null after saying why there is none.
std::unique_ptr<zent::linux_driver::LinuxKavrin> MakeLiveDriver(const Options& options,
                                                                const zent::linux_driver::DriverChoice& choice) {
    // Stays empty without --port-map, which leaves the ports on their default devices.
    zent::linux_driver::PortMap ports;
    if (options.PortMapFile) {
        const zent::linux_driver::PortMapParse parsed =
            zent::linux_driver::ReadPortMapFile(options.PortMapFile->string());
        if (!parsed.Ok) {
            std::cerr << "zent-decode: " << options.PortMapFile->string() << ": " << parsed.Error << "\n";
            return nullptr;
        }
        ports = parsed.Map;
    }
    // An unavailable driver becomes a message and null here, so the caller only has to return its
    // exit status.
    try {
        return zent::linux_driver::MakeLinuxDriver(choice, ports);
    } catch (const zent::linux_driver::DriverUnavailable& e) {
        std::cerr << "zent-decode: " << e.what() << "\n";
        return nullptr;
    }
}

// Ticks as the receive monitor does, in real time, until a capture gives a code.
int MonitorLive(zent::driver::Kavrin& driver, zent::engine::ZentMod& engine) {
    // A live signal has no known end, so a number of ticks limits the loop instead of a clock.
    for (int tick = 0; tick < kMostLiveTicks; ++tick) {
        if (!engine.ReceiverIdle()) {
            // Counts the waits only: tick 500 prints as 1,000,000 us, without the time spent in
            // earlier captures.
            const std::int64_t at = static_cast<std::int64_t>(tick) * kTickMicros;
            if (PrintMonitorCapture(at, engine.DecodeMonitorCapture(engine.CaptureMonitorSamples()))) {
                return kExitDecoded;
            }
        }
        driver.uDelay(static_cast<std::int32_t>(kTickMicros));
    }
    std::cout << "no capture gave a code\n";
    return kExitNotDecoded;
}

// Captures a remote through the real receiver and decodes it.
int DecodeLive(const Options& options) {
    // Run calls this function only when --driver was given, so the option can be dereferenced.
    const zent::linux_driver::DriverChoiceParse choice = zent::linux_driver::ParseDriverChoice(*options.Driver);
    if (!choice.Ok) {
        std::cerr << "zent-decode: " << choice.Error << "\n";
        return kExitBadInput;
    }
    // Owned here and declared before the engine, which works through it, so the driver is
    // destroyed last.
    const std::unique_ptr<zent::linux_driver::LinuxKavrin> driver = MakeLiveDriver(options, choice.Choice);
    if (!driver) return kExitBadInput;
    zent::engine::ZentMod engine(ConfigFolder(options), *driver, ConfigFile(options).filename().string());
    if (!SetUpEngine(options, engine)) return kExitBadInput;
    // Only the serial receiver needs a COM port opened; a lirc device skips this block.
    if (choice.Choice.Kind == zent::linux_driver::DriverChoice::Backend::Tty) {
        // Has to follow SetUpEngine, because reading the settings would overwrite the port with
        // the file's COMPORT=.
        if (options.Port) engine.Settings.ComPort = *options.Port;
        if (driver->OpenCom(engine.Settings.ComPort) != 1) {
            std::cerr << "zent-decode: " << driver->LastError() << "\n";
            return kExitBadInput;
        }
        engine.SetIdleLines();  // the receiver takes its power from RTS
    }
    // The prompt goes to standard error, so that standard output holds only the decoding result.
    std::cerr << "zent-decode: listening at PROCDELAY " << engine.Settings.ProcDelay
              << ": press a key on the remote\n";
    const int result = options.Monitor ? MonitorLive(*driver, engine) : Record(engine);
    // A driver error during the capture is told as well, but the exit status stays that of the
    // decoding.
    if (!driver->LastError().empty()) std::cerr << "zent-decode: " << driver->LastError() << "\n";
    return result;
}

int Run(const std::vector<std::string>& args) {
    Options options;
    const std::string error = ParseArguments(args, options);
    if (!error.empty()) {
        zent::tools::TellUsageProblem("zent-decode", error);
        return kExitBadInput;
    }
    if (options.Help) {
        std::cout << kUsage;
        return kExitDecoded;
    }
    // Branches off before any input is read, since a live capture has none. Exceptions from it are
    // left to AtToolBoundary in main.
    if (options.Driver) return DecodeLive(options);
    const std::optional<std::string> text = ReadInput(options.Input);
    if (!text) {
        std::cerr << "zent-decode: cannot read " << options.Input << "\n";
        return kExitBadInput;
    }
    const zent::sim::ParsedSignal parsed = zent::sim::ParsePulseSpaceText(*text);
    if (!parsed.Ok) {
        std::cerr << "zent-decode: " << options.Input << ": " << parsed.Error << "\n";
        return kExitBadInput;
    }
    // A text can parse without an error and still hold no durations, as an empty one may; there is
    // nothing to sample then.
    if (parsed.Durations.empty()) {
        std::cerr << "zent-decode: " << options.Input << ": no pulse in the input\n";
        return kExitBadInput;
    }
    try {
        return Decode(options, parsed.Durations);
    } catch (const std::exception& e) {
        std::cerr << "zent-decode: " << e.what() << "\n";
        return kExitBadInput;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Failures that escape end with 2, so that status 1 keeps its meaning of a signal without a
    // code.
    return zent::tools::AtToolBoundary("zent-decode", kExitBadInput, [&] {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    });
}
