// zent-decode: samples a pulse/space text through the simulated receiver and decodes it the
// way the recording view (default) or the receive monitor (--monitor) does.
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
#include "zent/sim/SimKavrin.h"
#include "zent/tools/ConfigLoad.h"
#include "zent/tools/ToolBoundary.h"
#include "zent/tools/WholeNumber.h"

namespace {

using zent::engine::DecodedCommand;
using zent::engine::MonitorDecode;
using zent::engine::MonitorOutcome;
using zent::engine::RecordingOutcome;

constexpr int kExitDecoded = 0;
constexpr int kExitNotDecoded = 1;
constexpr int kExitBadInput = 2;

constexpr std::int64_t kTickMicros = 2000;
// The recording view shows every sample as this long, whatever the real period.
constexpr int kMicrosPerShownSample = 55;

constexpr const char* kUsage =
    "Usage: zent-decode [--config FILE] [--procdelay N] [--jitter US] [--monitor] [FILE]\n"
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
    "  --help          show this text\n"
    "\n"
    "Exit status: 0 a code was decoded, 1 none was, 2 bad arguments or input.\n";

struct Options {
    std::optional<std::filesystem::path> Config;
    std::optional<std::int32_t> ProcDelay;
    std::int32_t Jitter = zent::sim::kDefaultJitterMicros;
    bool Monitor = false;
    bool Help = false;
    std::string Input = "-";
};

// Parses the arguments into options; returns the error text, empty when they are usable.
std::string ParseArguments(const std::vector<std::string>& args, Options& options) {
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
            options.ProcDelay = hasValue ? zent::tools::WholeNumberIn(args[++i], 0, zent::sim::kLargestProcDelay)
                                         : std::nullopt;
            if (!options.ProcDelay) return "--procdelay needs a number from 0 to 100";
        } else if (arg == "--jitter") {
            const auto jitter =
                hasValue ? zent::tools::WholeNumberIn(args[++i], 0, zent::sim::kLargestJitterMicros) : std::nullopt;
            if (!jitter) return "--jitter needs a number of microseconds from 0 to 1000";
            options.Jitter = *jitter;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown option " + arg;
        } else if (haveInput) {
            return "only one input file may be given";
        } else {
            options.Input = arg;
            haveInput = true;
        }
    }
    return {};
}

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
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::string RunList(const std::vector<std::int16_t>& runs) {
    std::string list;
    for (std::int16_t run : runs) list += "-" + std::to_string(run);
    return list;
}

std::string Field(const std::optional<std::int16_t>& value) {
    return value ? std::to_string(*value) : "";
}

void PrintTiming(const DecodedCommand& d) {
    std::cout << "family: " << zent::engine::FamilyName(d.CodingFamily) << "\n"
              << "unit length: " << d.UnitLength << " samples\n"
              << "pulse length: " << d.UnitLength * kMicrosPerShownSample << " us\n";
}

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
    return kExitNotDecoded;
}

// Ticks while the signal lasts: an active line is captured and decoded.
int Monitor(zent::sim::SimKavrin& sim, zent::engine::ZentMod& engine, std::int64_t signalEnd) {
    const std::int64_t start = sim.NowMicros();
    while (sim.NowMicros() <= signalEnd) {
        if (!engine.ReceiverIdle()) {
            const std::int64_t at = sim.NowMicros() - start;
            const std::string capture = engine.CaptureMonitorSamples();
            const MonitorDecode d = engine.DecodeMonitorCapture(capture);
            if (d.Outcome == MonitorOutcome::Decoded) {
                std::cout << "capture at " << at << " us: code G" << d.Code << " (" << d.Code.size()
                          << " bits, " << zent::engine::FamilyName(d.CodingFamily) << ")\n";
                return kExitDecoded;
            }
            std::cout << "capture at " << at << " us: " << MonitorOutcomeText(d.Outcome) << "\n";
        }
        sim.AdvanceMicros(kTickMicros);
    }
    std::cout << "no capture gave a code\n";
    return kExitNotDecoded;
}

int Decode(const Options& options, const std::vector<std::int32_t>& signal) {
    zent::sim::SimKavrin sim;
    sim.SetJitterMicros(options.Jitter);
    const std::filesystem::path config = options.Config.value_or("tovrel.cfg");
    std::filesystem::path folder = config.parent_path();
    if (folder.empty()) folder = ".";
    zent::engine::ZentMod engine(folder, sim, config.filename().string());
    if (options.Config) {
        if (const std::optional<std::string> problem = zent::tools::LoadConfiguration(engine)) {
            std::cerr << "zent-decode: cannot load " << config.string() << ": " << *problem << "\n";
            return kExitBadInput;
        }
        try {
            engine.ReadGeneralSettings();
        } catch (const zent::engine::ZentError& e) {
            // A file at the size limit can overflow a position while its settings are read.
            std::cerr << "zent-decode: " << config.string() << ": " << e.Description << "\n";
            return kExitBadInput;
        }
    }
    const std::int32_t procDelay = options.ProcDelay.value_or(engine.Settings.ProcDelay);
    if (procDelay < 0 || procDelay > zent::sim::kLargestProcDelay) {
        std::cerr << "zent-decode: PROCDELAY= " << procDelay << " is outside 0..100\n";
        return kExitBadInput;
    }
    engine.Settings.ProcDelay = static_cast<std::int16_t>(procDelay);
    if (ReceiverKindOf(engine) == zent::engine::kIRMouseReceiver) {
        sim.SetReceiverKind(zent::sim::ReceiverKind::IrMouse);
    }
    const zent::sim::SimStatus put = sim.PutSignal(signal);
    if (!put.Ok) {
        std::cerr << "zent-decode: " << put.Error << "\n";
        return kExitBadInput;
    }
    std::int64_t length = 0;
    for (std::int32_t d : signal) length += d;
    std::cout << "sampled at PROCDELAY " << procDelay << ", one sample every "
              << sim.SamplePeriodMicros(procDelay) << " us\n";
    return options.Monitor ? Monitor(sim, engine, sim.NowMicros() + length) : Record(engine);
}

int Run(const std::vector<std::string>& args) {
    Options options;
    const std::string error = ParseArguments(args, options);
    if (!error.empty()) {
        std::cerr << "zent-decode: " << error << "\n" << kUsage;
        return kExitBadInput;
    }
    if (options.Help) {
        std::cout << kUsage;
        return kExitDecoded;
    }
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
    return zent::tools::AtToolBoundary("zent-decode", kExitBadInput, [&] {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    });
}
