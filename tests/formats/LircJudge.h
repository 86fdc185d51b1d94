// LIRC's own simulator as the independent judge: irsimsend writes the signal a lircd.conf
// describes, irsimreceive names the button a signal is for. Both run in a folder of the test.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "zent/sim/PulseSpace.h"

namespace zent::formats::testing {

struct CommandRun {
    int Status = -1;
    std::string Output;
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.Output.append(buffer, n);
    run.Status = pclose(pipe);
    return run;
}

inline bool HaveLircSimulator() {
    return RunCommand("command -v irsimsend && command -v irsimreceive").Status == 0;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The signal irsimsend writes for one button of the definition (the idle space before it
// is not part of it).
inline std::vector<std::int32_t> IrsimsendButton(const std::filesystem::path& folder,
                                                 const std::filesystem::path& definition,
                                                 const std::string& button) {
    std::filesystem::remove(folder / "simsend.out");
    const CommandRun run = RunCommand("cd '" + folder.string() + "' && irsimsend -s 100000 -k '" + button +
                                      "' '" + definition.string() + "'");
    if (run.Status != 0) return {};
    const sim::ParsedSignal parsed = sim::ParsePulseSpaceText(ReadText(folder / "simsend.out"));
    return parsed.Ok ? parsed.Durations : std::vector<std::int32_t>{};
}

// The button names irsimreceive reports for a pulse/space signal, in order. It runs in the
// definition's folder, where it leaves its own output file.
inline std::vector<std::string> IrsimreceiveButtons(const std::filesystem::path& definition,
                                                    const std::filesystem::path& signal) {
    const CommandRun run = RunCommand("cd '" + definition.parent_path().string() + "' && irsimreceive '" +
                                      definition.string() + "' '" + signal.string() + "'");
    std::vector<std::string> buttons;
    std::istringstream lines(run.Output);
    std::string code, repeat, button, remote;
    while (lines >> code >> repeat >> button >> remote) buttons.push_back(button);
    return buttons;
}

}  // namespace zent::formats::testing
