// zent-codes: brings remote definitions (lircd.conf, Pronto hex, pulse/space captures) into a
// Zent configuration file, and takes its protocol sections out as lircd.conf or Pronto.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"
#include "zent/formats/CodeImport.h"
#include "zent/formats/ImportRun.h"
#include "zent/formats/LircdRemote.h"
#include "zent/formats/SectionExport.h"
#include "zent/sim/SimKavrin.h"
#include "zent/tools/ConfigLoad.h"
#include "zent/tools/ToolBoundary.h"

namespace {

using zent::formats::ClashRule;
using zent::formats::ImportFormat;

constexpr int kExitDone = 0;
// Also the status AtToolBoundary returns when an exception escapes Run, so a script sees 1 both
// for a refusal and for an unexpected failure.
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

// The option names and exit statuses are spelled out here by hand; ParseArguments, CheckOptions
// and the kExit constants hold the same facts and must change together with this text.
constexpr const char* kUsage =
    "Usage: zent-codes import FILE... --config CFG [--format lircd|pronto|pulse] [--name N]\n"
    "                  [--dry-run] [--rename|--replace] [--strict]\n"
    "       zent-codes export --config CFG --format lircd|pronto [--protocol NAME]\n"
    "\n"
    "import  reads each FILE (its format told by the content, or by --format) and writes its\n"
    "        remotes and codes into the configuration file CFG:\n"
    "          lircd   every remote of a lircd.conf file becomes a protocol section of its own,\n"
    "                  one command per button, with the code the decoder reads from its signal\n"
    "          pronto  a learned (0000) code, or a 5000 (RC5), 6000 (RC6) or 900A (NEC) code, decoded as the\n"
    "                  remote manager's Record button does; one code with --name, or a list of\n"
    "                  lines 'NAME CODE'\n"
    "          pulse   'pulse N' / 'space N' lines of one key press, with --name\n"
    "        Decoded codes go into the first section of their family's kind, or a new one made\n"
    "        from that kind's defaults. A button that cannot be stored (a name the remote\n"
    "        manager refuses, a code the decoder reads otherwise, a code stored already) is\n"
    "        left out and listed with its reason; the remote's other buttons are written. A\n"
    "        button defined again under its name is set aside (the first counts, as in LIRC);\n"
    "        buttons of one code are all stored, and a received code finds the first.\n"
    "  --name N    the section name for a single lircd.conf remote, the command name otherwise\n"
    "  --dry-run   print what would be written and every decision; write nothing\n"
    "  --rename    a section or command name in use gets -2, -3, ... added\n"
    "  --replace   a section or command name in use is replaced\n"
    "  --strict    a remote with a button that cannot be stored is refused whole\n"
    "export  prints the sections of CFG (or only --protocol NAME) as a lircd.conf file, or each\n"
    "        command as a line 'NAME CODE' of learned Pronto hex.\n"
    "\n"
    "Exit status: 0 done (buttons left out are listed), 1 refused (the reason is printed),\n"
    "2 bad arguments.\n";

// ParseArguments fills this in and CheckOptions approves it before Import or Export sees it. Those
// two rely on that: Export dereferences Format without testing it.
struct Options {
    std::string Command;
    std::vector<std::string> Files;
    std::filesystem::path Config;
    std::optional<std::string> Format;
    std::optional<std::string> Name;
    std::optional<std::string> Protocol;
    bool DryRun = false;
    bool Strict = false;
    // Stays at Refuse unless --rename or --replace is given.
    ClashRule OnClash = ClashRule::Refuse;
    bool Help = false;
};

// Returns the first problem found, or an empty string when the options fit together. Help is
// tested first, so "--help" alone passes without a command or --config.
std::string CheckOptions(const Options& o, bool clashGiven) {
    if (o.Help) return {};
    if (o.Command != "import" && o.Command != "export") return "the first argument must be import or export";
    if (o.Config.empty()) return "--config CFG is needed";
    if (o.Command == "import") {
        if (o.Files.empty()) return "import needs at least one FILE";
        if (o.Protocol) return "--protocol belongs to export";
        if (o.Format && !zent::formats::FormatNamed(*o.Format)) return "--format must be lircd, pronto or pulse";
        return {};
    }
    if (!o.Files.empty()) return "export reads no FILE";
    // The two commands accept different formats: "pulse" passes for import and is refused here.
    // The test for a missing Format comes first because the comparisons dereference it.
    if (!o.Format || (*o.Format != "lircd" && *o.Format != "pronto")) return "export needs --format lircd or pronto";
    if (o.Name || o.DryRun || o.Strict || clashGiven)
        return "--name, --dry-run, --strict, --rename and --replace belong to import";
    return {};
}

// Returns the problem as text, empty for none. Parsing stops at the first bad argument, so an
// unknown option is reported even when --help follows it.
std::string ParseArguments(const std::vector<std::string>& args, Options& o) {
    bool clashGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Worked out before i moves. The next argument is taken as the value whatever it looks
        // like: "--name --strict" sets the name to "--strict" and leaves Strict false.
        const bool hasValue = i + 1 < args.size();
        // Moves i onto the value, so the loop's own ++i then steps past it. With import a.conf
        // --format lircd, i is 2 at --format, the value is args[3], and the loop ends at 4.
        auto value = [&](std::optional<std::string>& into) {
            if (!hasValue) return false;
            into = args[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            o.Help = true;
        } else if (arg == "--config") {
            if (!hasValue) return "--config needs a file name";
            o.Config = args[++i];
        } else if (arg == "--format") {
            if (!value(o.Format)) return "--format needs lircd, pronto or pulse";
        } else if (arg == "--name") {
            if (!value(o.Name)) return "--name needs a name";
        } else if (arg == "--protocol") {
            if (!value(o.Protocol)) return "--protocol needs a protocol name";
        } else if (arg == "--dry-run") {
            o.DryRun = true;
        } else if (arg == "--strict") {
            o.Strict = true;
        } else if (arg == "--rename" || arg == "--replace") {
            // Catches the same flag given twice as well as the two together.
            if (clashGiven) return "give only one of --rename and --replace";
            clashGiven = true;
            o.OnClash = arg == "--rename" ? ClashRule::Rename : ClashRule::Replace;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" has size 1 and does not come here; it counts as a plain word like any
            // other.
            return "unknown option " + arg;
        } else if (o.Command.empty()) {
            // The first plain word is the command wherever it stands, so options may come before
            // it; later plain words are files.
            o.Command = arg;
        } else {
            o.Files.push_back(arg);
        }
    }
    return CheckOptions(o, clashGiven);
}

// The file's text, or why it cannot be read; a file past the size limit is not read whole.
std::optional<std::string> ReadFileText(const std::string& name, std::string& why) {
    std::error_code error;
    // The overload with an error code does not throw. A path that does not exist gives false here
    // and is reported by the failed open below.
    if (std::filesystem::is_directory(name, error)) {
        why = "is a folder, not a file";
        return std::nullopt;
    }
    // Binary mode hands over the bytes as they are, with line ends untranslated, so the size check
    // counts what is in the file.
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return std::nullopt;
    }
    std::string text;
    // One byte more than the limit is asked for: a file of exactly the limit fills all but the
    // last byte and passes, while any longer file fills the extra byte and is refused without
    // reading the rest.
    text.resize(zent::formats::kLargestLircdFileBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the end and fail bits, which is the normal case here, so
    // just bad() counts as an error.
    if (in.bad()) {
        why = "cannot be read";
        return std::nullopt;
    }
    // Cuts off the zero bytes that the read did not fill. An empty file gives an empty string,
    // which is a value and not a failure.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > zent::formats::kLargestLircdFileBytes) {
        why = "is larger than 1 MiB";
        return std::nullopt;
    }
    return text;
}

struct Engine {
    // Must stay declared before Mod: members are built in this order, and Mod's constructor is
    // handed the driver.
    zent::sim::SimKavrin Driver;
    zent::engine::ZentMod Mod;
    // Splits the path into folder and file name: "home/a.cfg" gives "home" and "a.cfg", and a bare
    // "a.cfg" has no parent, so the folder becomes ".".
    explicit Engine(const std::filesystem::path& config)
        : Mod(config.parent_path().empty() ? "." : config.parent_path(), Driver, config.filename().string()) {}
};

bool Load(Engine& e, const Options& o) {
    if (const std::optional<std::string> problem = zent::tools::LoadConfiguration(e.Mod)) {
        std::cerr << "zent-codes: cannot load " << o.Config.string() << ": " << *problem << "\n";
        return false;
    }
    // Runs once the text is known to be non-empty and to have a [General] section. A ZentError
    // thrown here is not caught in Load; it reaches the handler in Run.
    e.Mod.ReadGeneralSettings();
    return true;
}

void PrintWritten(const zent::formats::PlanOutcome& out, bool dryRun) {
    std::cout << out.Source << (dryRun ? " would go into [" : " goes into [") << out.SectionName << "]";
    if (!out.LeftOut.empty()) std::cout << " without " << out.LeftOut.size() << " of its buttons";
    std::cout << "\n";
    for (const std::string& decision : out.Decisions) std::cout << "  - " << decision << "\n";
    for (const zent::formats::LeftOutButton& button : out.LeftOut)
        std::cout << "  left out: button \"" << button.Name << "\": " << button.Reason << "\n";
    if (!dryRun) return;
    // Works on a copy because the outcome is const. Each carriage return becomes a space, so a
    // line ending in "\r\n" prints as " \n" and the terminal's cursor is not sent back over the
    // line.
    std::string text = out.SectionText;
    for (char& c : text)
        if (c == '\r') c = ' ';
    std::cout << text;
}

int Import(const Options& o) {
    Engine e(o.Config);
    if (!Load(e, o)) return kExitRefused;
    std::vector<zent::formats::ImportText> texts;
    // An unreadable file does not stop the others: they are still imported, and this flag turns
    // the final status into 1.
    bool unreadable = false;
    for (const std::string& file : o.Files) {
        std::string why;
        const std::optional<std::string> text = ReadFileText(file, why);
        if (!text) {
            std::cerr << "zent-codes: refused: " << file << " " << why << "\n";
            unreadable = true;
            continue;
        }
        texts.push_back({file, *text});
    }
    zent::formats::ImportRequest request;
    // Left unset without --format, which the usage describes as telling the format by the content.
    // CheckOptions has already made sure that the name is known.
    if (o.Format) request.Format = zent::formats::FormatNamed(*o.Format);
    request.Name = o.Name;
    request.OnClash = o.OnClash;
    request.OnFailedButton = o.Strict ? zent::formats::FailedButtons::RefuseRemote : zent::formats::FailedButtons::LeaveOut;
    request.DryRun = o.DryRun;
    zent::formats::ImportReport report;
    // This handler covers the import run alone, so that its message can speak of saving; a
    // ZentError from Load goes to Run, which words it differently.
    try {
        report = zent::formats::RunImport(e.Mod, texts, request);
    } catch (const zent::engine::ZentError& failure) {
        std::cerr << "zent-codes: refused: " << o.Config.string() << " cannot be saved: " << failure.Description << "\n";
        return kExitRefused;
    }
    for (const zent::formats::PlanOutcome& out : report.Written) PrintWritten(out, o.DryRun);
    for (const std::string& refusal : report.Refusals) std::cerr << "zent-codes: refused: " << refusal << "\n";
    if (o.DryRun) std::cout << "dry run: nothing was written\n";
    // Status 1 does not mean that nothing was written: remotes listed in Written may stand beside
    // refusals.
    return unreadable || !report.Refusals.empty() ? kExitRefused : kExitDone;
}

std::vector<std::string> ExportedSections(Engine& e, const Options& o) {
    // The name is passed on unchecked; Export refuses it when ReadSection finds no such section.
    // Naming "Template" here gets past the filter below, which applies just to the full list.
    if (o.Protocol) return {*o.Protocol};
    std::vector<std::string> names;
    for (const std::string& name : e.Mod.ListProtocols())
        if (!zent::engine::SameText(name, "Template")) names.push_back(name);
    return names;
}

// Collects the whole output first and prints it at the end. A refused section is told on standard
// error and skipped, the others are still exported, and the status becomes 1.
int Export(const Options& o) {
    Engine e(o.Config);
    if (!Load(e, o)) return kExitRefused;
    std::vector<zent::formats::LircdRemote> remotes;
    std::string pronto;
    bool refused = false;
    for (const std::string& name : ExportedSections(e, o)) {
        const std::optional<zent::formats::SectionCommands> section = zent::formats::ReadSection(e.Mod, name);
        if (!section) {
            std::cerr << "zent-codes: refused: no protocol section [" << name << "] with all its keys\n";
            refused = true;
            continue;
        }
        if (*o.Format == "pronto") {
            pronto += "# [" + name + "]\n";
            for (const auto& [command, bits] : section->Commands)
                pronto += command + " " + FormatProntoCode(zent::formats::ExportPronto(e.Mod, section->Section, bits)) + "\n";
            continue;
        }
        const zent::formats::LircdExport exported = zent::formats::ExportLircdRemote(e.Mod, *section);
        // Decisions go to standard error, which keeps standard output usable as a lircd.conf file.
        // They are told before the refusal test, so they also explain a remote that is then
        // refused.
        for (const std::string& decision : exported.Decisions) std::cerr << "zent-codes: [" << name << "]: " << decision << "\n";
        if (!exported.Remote) {
            std::cerr << "zent-codes: refused: " << exported.Refusal << "\n";
            refused = true;
            continue;
        }
        remotes.push_back(*exported.Remote);
    }
    if (*o.Format == "pronto") {
        std::cout << pronto;
    } else {
        // Printed even when no remote was exported, so the heading line can stand alone.
        std::cout << "# Remotes of " << o.Config.filename().string() << ", for LIRC\n\n" << FormatLircdConf(remotes);
    }
    return refused ? kExitRefused : kExitDone;
}

int Run(const std::vector<std::string>& args) {
    Options o;
    const std::string error = ParseArguments(args, o);
    if (!error.empty()) {
        std::cerr << "zent-codes: " << error << "\nTry 'zent-codes --help'.\n";
        return kExitUsage;
    }
    if (o.Help) {
        std::cout << kUsage;
        return kExitDone;
    }
    try {
        // CheckOptions let through no command but import and export, so anything else here is
        // export.
        return o.Command == "import" ? Import(o) : Export(o);
    } catch (const zent::engine::ZentError& failure) {
        // A file at the size limit can overflow a position while it is read.
        std::cerr << "zent-codes: " << o.Config.string() << ": " << failure.Description << "\n";
        return kExitRefused;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The argument list is built inside the work, so a failure to allocate it is also reported and
    // ends with status 1.
    return zent::tools::AtToolBoundary("zent-codes", kExitRefused, [&] {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    });
}
