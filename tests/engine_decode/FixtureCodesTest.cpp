// The codes both pipelines give for every capture and recorded signal the project keeps (the
// fuzzers' seed captures, the pulse/space texts of the tools, the window pictures and the fuzz
// seeds, and the test remotes' stored commands as the transmitter sends them): the same as the
// analysis gave before the mend of tied peaks, except where it now decodes a signal that it
// called "unknown". A code stored from a recording made before is still found.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "AirBench.h"
#include "zent/sim/PulseSpace.h"

namespace zent::engine {
namespace {

using testing::AirBench;

// Reads a fixture by its path below ZENT_SOURCE_DIR, so the tests do not depend on the directory
// they are started in. A file that cannot be opened gives an empty string here, not an error.
std::string FileText(const std::string& relative) {
    // Binary mode keeps the capture files byte for byte; a text mode that translates line ends
    // would alter samples that happen to look like them.
    std::ifstream in(std::string(ZENT_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What one pipeline made of one fixture.
struct Seen {
    // Starts with the pipeline, "monitor" or "recording", followed by the fixture and its
    // settings. It is the key that ties a result to its row in kBefore and kNow, so it has to be
    // unique and spelt the same in both.
    std::string Name;
    // The number of the pipeline's own outcome enumeration, so equal numbers mean the same thing
    // only within one pipeline. -1 is added here for a recording in which the trimming found
    // nothing.
    int Outcome = 0;
    // 0 is pulse distance, 1 pulse width, 2 biphase and 99 unknown. In a row with outcome -1 the 0
    // is a mere filler, as nothing was analysed.
    int Family = 0;
    // The measured unit in samples, which shrinks as ProcDelay grows. At ProcDelay 10 a sample
    // takes about 55 us, so the 850 us slot of RC5 comes out as 15 and a 550 us slot as 9 or 10.
    int Unit = 0;
    // Compared even when the outcome is not a full decode, since a pipeline can leave the bits it
    // read so far: the one-line text ends with outcome 3 and "010".
    std::string Code;
    // Compares all five members, the name included, so a kNow row must repeat the full name of the
    // kBefore row it replaces. The table rows are filled by position, so the order of the members
    // matters too.
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this through the namespace of Seen and uses it in failure messages. It prints a
// result in the form of a table row, so that a changed row can be compared with the tables, or
// copied into them, as it stands.
void PrintTo(const Seen& s, std::ostream* out) {
    *out << "{\"" << s.Name << "\", " << s.Outcome << ", " << s.Family << ", " << s.Unit << ", \"" << s.Code << "\"}";
}

// Runs a capture through the monitor's decoding without the simulated receiver. The bench is new
// for each call, so no unit length or protocol is left over from the fixture before. The capture
// is taken by value because it is resized.
Seen Monitor(const std::string& name, std::string capture) {
    AirBench bench;
    // Brings the capture to the size the monitor works on: a longer one, such as a recording,
    // loses its tail, and a shorter one is filled up with zero bytes, which read as idle line.
    capture.resize(kMonitorCaptureBytes, '\0');
    const MonitorDecode d = bench.Engine.DecodeMonitorCapture(capture);
    // The unit is read from the engine, where the analysis leaves it, so this has to come after
    // the decoding call. The recording pipeline returns it in its result instead.
    return {"monitor " + name, static_cast<int>(d.Outcome), d.CodingFamily, bench.Engine.UnitLength, d.Code};
}

// Takes the same two steps as AirBench::Record, trimming and then decoding, but on a capture
// handed in, so that stored files and simulated recordings share one path.
Seen Recording(const std::string& name, const std::string& capture) {
    AirBench bench;
    const std::optional<std::string> trimmed = TrimRecording(capture);
    // Nothing is left to decode, which is a result worth pinning as well: the eight rows of
    // comments-timeout.txt expect just this. Returning a row, not skipping it, keeps the results
    // in step with kBefore.
    if (!trimmed) return {"recording " + name, -1, 0, 0, ""};
    const DecodedCommand d = bench.Engine.DecodeRecordedCommand(*trimmed);
    return {"recording " + name, static_cast<int>(d.Outcome), d.CodingFamily, d.UnitLength, d.Code};
}

// The signal put into the air and recorded as the Record button does.
std::string Recorded(const std::vector<std::int32_t>& durations, std::int32_t procDelay, std::int32_t jitter) {
    // A bench of its own gives each recording a fresh simulated clock and an empty air. The
    // jitter's seed is not set, so the rows with jitter 20 hold for the seed the simulation starts
    // with; changing that default can change them.
    AirBench bench;
    bench.Sim.SetJitterMicros(jitter);
    // Replaces the bench's default of 10 and has to be set before the capture, because it
    // determines how long a sample takes and with it how many samples a mark or space fills.
    bench.Engine.Settings.ProcDelay = procDelay;
    // The signal starts 30 ms after the bench's start, so the line is still idle when the
    // recording is asked for and the first mark is not cut off.
    bench.Sim.PutSignal(durations, 30'000);
    return bench.Engine.CaptureRecording(kStandardReceiver).Buffer;
}

// Gives 16 signals as mark and space durations: nine read from text files and seven encoded from
// stored commands. Their order is the order of the rows in kBefore, so a signal that is added,
// removed or moved needs the same change there.
std::vector<std::pair<std::string, std::vector<std::int32_t>>> Signals() {
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> signals;
    const char* texts[] = {"tools/zent-decode/fixtures/sony-power.txt",
                           "app/zent-forms-png/signals/nec-new-code.txt",
                           "app/zent-forms-png/signals/rc5-standby.txt",
                           "fuzz/corpus/fuzz_pulse_text/NEC.txt",
                           "fuzz/corpus/fuzz_pulse_text/RC5.txt",
                           "fuzz/corpus/fuzz_pulse_text/SONY.txt",
                           "fuzz/corpus/fuzz_pulse_text/sony-power-lirc.txt",
                           "fuzz/corpus/fuzz_pulse_text/comments-timeout.txt",
                           "fuzz/corpus/fuzz_pulse_text/one-line.txt"};
    for (const char* file : texts) {
        const sim::ParsedSignal parsed = sim::ParsePulseSpaceText(FileText(file));
        // An EXPECT, because the ASSERT macros return without a value and do not compile in a
        // function that returns one. After a failure the signal is still added, so the rows that
        // follow keep their places.
        EXPECT_TRUE(parsed.Ok) << file;
        // The path serves as the signal's name and becomes part of the row names, so renaming a
        // fixture file means renaming its eight rows.
        signals.emplace_back(file, parsed.Durations);
    }
    // The commands of kTestProtocols without their leading G. The first part must be the name of a
    // section there; for an unknown protocol Encode returns no durations at all.
    const std::pair<const char*, const char*> stored[] = {
        {"NEC", "00000000111111110001000011101111"}, {"NEC", "00000000111111110100000010111111"},
        {"SONY", "101010010000"}, {"SONY", "010010010000"},
        {"RC5", "11000101001100"}, {"RC5", "11000101010000"},
        {"QUICKREP", "101000000101111100010000111011110110100110010110"}};
    // One bench is enough for all seven, since Encode reads the protocol's definition anew on each
    // call and puts nothing into the air.
    AirBench encoder;
    for (const auto& [protocol, code] : stored) {
        // Encode takes its bits by reference and rewrites them for RC5, so it gets a copy.
        std::string bits = code;
        // The name is made from code, not from bits: the two arguments may be evaluated in either
        // order, and bits may already have been rewritten by then.
        signals.emplace_back(std::string(protocol) + " " + code, encoder.Encode(protocol, bits));
    }
    return signals;
}

// Produces the results in the order of kBefore: 12 from stored captures, then 16 signals with four
// ProcDelay values and two jitters, 128, together 140. With signal, ProcDelay and jitter counted
// from 0, a signal's row is 12 + 8 * signal + 2 * ProcDelay + jitter. RC5.txt is signal 4, so its
// last row, ProcDelay 14 with jitter 20, is 12 + 32 + 6 + 1 = 51.
std::vector<Seen> EverythingSeen() {
    std::vector<Seen> seen;
    // Both captures of a family go through both pipelines, also the one they were not made for. In
    // "monitor capture recording-NEC" the first word is the pipeline and the last one the file.
    // The crossing shows where the two part: the RC5 captures end with outcome 7 in the monitor,
    // while the recording pipeline decodes them.
    for (const char* family : {"NEC", "RC5", "SONY"}) {
        const std::string monitor = FileText(std::string("fuzz/corpus/fuzz_capture/monitor-") + family);
        const std::string recording = FileText(std::string("fuzz/corpus/fuzz_capture/recording-") + family);
        seen.push_back(Monitor(std::string("capture monitor-") + family, monitor));
        seen.push_back(Recording(std::string("capture monitor-") + family, monitor));
        seen.push_back(Monitor(std::string("capture recording-") + family, recording));
        seen.push_back(Recording(std::string("capture recording-") + family, recording));
    }
    for (const auto& [name, durations] : Signals()) {
        // Steps the sampling period around the default of 10, so that the same signal arrives with
        // different run lengths; the unit of RC5 goes from 16 or 15 samples at 8 down to 13 at 14.
        for (std::int32_t procDelay : {8, 10, 12, 14}) {
            // Without jitter, runs of equal duration differ little in length and their counts can
            // tie; with 20 they spread. The mended rows are mostly those without jitter.
            for (std::int32_t jitter : {0, 20}) {
                // Has to match the names in the tables to the letter, spaces included.
                const std::string label = name + " ProcDelay " + std::to_string(procDelay) + " jitter " + std::to_string(jitter);
                // Signals take just the recording pipeline here; the monitor gets them through its
                // own timer loop in the last test.
                seen.push_back(Recording(label, Recorded(durations, procDelay, jitter)));
            }
        }
    }
    return seen;
}

// What the analysis gave before: name, outcome, family, unit, code.
const Seen kBefore[] = {
        {"monitor capture monitor-NEC", 0, 0, 10, "00100000110111110001000011101111"},
        {"recording capture monitor-NEC", 0, 0, 10, "00100000110111110001000011101111"},
        {"monitor capture recording-NEC", 7, 2, 10, ""},
        {"recording capture recording-NEC", 3, 2, 10, "1"},
        {"monitor capture monitor-RC5", 7, 2, 15, "1100000001100"},
        {"recording capture monitor-RC5", 0, 2, 15, "1100000001100"},
        {"monitor capture recording-RC5", 7, 2, 15, "1100000001100"},
        {"recording capture recording-RC5", 0, 2, 15, "1100000001100"},
        {"monitor capture monitor-SONY", 0, 1, 10, "101010000001"},
        {"recording capture monitor-SONY", 0, 1, 10, "101010000001"},
        {"monitor capture recording-SONY", 0, 1, 10, "101010000001"},
        {"recording capture recording-SONY", 0, 1, 10, "101010000001"},
        {"recording tools/zent-decode/fixtures/sony-power.txt ProcDelay 8 jitter 0", 0, 1, 10, "101010010000"},
        {"recording tools/zent-decode/fixtures/sony-power.txt ProcDelay 8 jitter 20", 0, 1, 10, "101010010000"},
        {"recording tools/zent-decode/fixtures/sony-power.txt ProcDelay 10 jitter 0", 0, 1, 9, "101010010000"},
        {"recording tools/zent-decode/fixtures/sony-power.txt ProcDelay 10 jitter 20", 0, 1, 10, "101010010000"},
        {"recording tools/zent-decode/fixtures/sony-power.txt ProcDelay 12 jitter 0", 0, 1, 9, "101010010000"},
        {"recording tools/zent-decode/fixtures/sony-power.txt ProcDelay 12 jitter 20", 0, 1, 9, "101010010000"},
        {"recording tools/zent-decode/fixtures/sony-power.txt ProcDelay 14 jitter 0", 0, 1, 8, "101010010000"},
        {"recording tools/zent-decode/fixtures/sony-power.txt ProcDelay 14 jitter 20", 0, 1, 8, "101010010000"},
        {"recording app/zent-forms-png/signals/nec-new-code.txt ProcDelay 8 jitter 0", 0, 0, 10, "00100000110111110000100011110111"},
        {"recording app/zent-forms-png/signals/nec-new-code.txt ProcDelay 8 jitter 20", 0, 0, 10, "00100000110111110000100011110111"},
        {"recording app/zent-forms-png/signals/nec-new-code.txt ProcDelay 10 jitter 0", 2, 99, 9, ""},
        {"recording app/zent-forms-png/signals/nec-new-code.txt ProcDelay 10 jitter 20", 0, 0, 10, "00100000110111110000100011110111"},
        {"recording app/zent-forms-png/signals/nec-new-code.txt ProcDelay 12 jitter 0", 0, 0, 9, "00100000110111110000100011110111"},
        {"recording app/zent-forms-png/signals/nec-new-code.txt ProcDelay 12 jitter 20", 0, 0, 9, "00100000110111110000100011110111"},
        {"recording app/zent-forms-png/signals/nec-new-code.txt ProcDelay 14 jitter 0", 2, 99, 8, ""},
        {"recording app/zent-forms-png/signals/nec-new-code.txt ProcDelay 14 jitter 20", 0, 0, 8, "00100000110111110000100011110111"},
        {"recording app/zent-forms-png/signals/rc5-standby.txt ProcDelay 8 jitter 0", 0, 2, 16, "11000000001100"},
        {"recording app/zent-forms-png/signals/rc5-standby.txt ProcDelay 8 jitter 20", 0, 2, 16, "11000000001100"},
        {"recording app/zent-forms-png/signals/rc5-standby.txt ProcDelay 10 jitter 0", 0, 2, 15, "11000000001100"},
        {"recording app/zent-forms-png/signals/rc5-standby.txt ProcDelay 10 jitter 20", 0, 2, 15, "11000000001100"},
        {"recording app/zent-forms-png/signals/rc5-standby.txt ProcDelay 12 jitter 0", 0, 2, 14, "11000000001100"},
        {"recording app/zent-forms-png/signals/rc5-standby.txt ProcDelay 12 jitter 20", 0, 2, 14, "11000000001100"},
        {"recording app/zent-forms-png/signals/rc5-standby.txt ProcDelay 14 jitter 0", 0, 2, 13, "11000000001100"},
        {"recording app/zent-forms-png/signals/rc5-standby.txt ProcDelay 14 jitter 20", 0, 2, 13, "11000000001100"},
        {"recording fuzz/corpus/fuzz_pulse_text/NEC.txt ProcDelay 8 jitter 0", 0, 0, 10, "00100000110111110001000011101111"},
        {"recording fuzz/corpus/fuzz_pulse_text/NEC.txt ProcDelay 8 jitter 20", 0, 0, 10, "00100000110111110001000011101111"},
        {"recording fuzz/corpus/fuzz_pulse_text/NEC.txt ProcDelay 10 jitter 0", 2, 99, 9, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/NEC.txt ProcDelay 10 jitter 20", 0, 0, 10, "00100000110111110001000011101111"},
        {"recording fuzz/corpus/fuzz_pulse_text/NEC.txt ProcDelay 12 jitter 0", 0, 0, 9, "00100000110111110001000011101111"},
        {"recording fuzz/corpus/fuzz_pulse_text/NEC.txt ProcDelay 12 jitter 20", 0, 0, 9, "00100000110111110001000011101111"},
        {"recording fuzz/corpus/fuzz_pulse_text/NEC.txt ProcDelay 14 jitter 0", 2, 99, 8, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/NEC.txt ProcDelay 14 jitter 20", 0, 0, 8, "00100000110111110001000011101111"},
        {"recording fuzz/corpus/fuzz_pulse_text/RC5.txt ProcDelay 8 jitter 0", 0, 2, 16, "1100000001100"},
        {"recording fuzz/corpus/fuzz_pulse_text/RC5.txt ProcDelay 8 jitter 20", 0, 2, 16, "1100000001100"},
        {"recording fuzz/corpus/fuzz_pulse_text/RC5.txt ProcDelay 10 jitter 0", 0, 2, 15, "1100000001100"},
        {"recording fuzz/corpus/fuzz_pulse_text/RC5.txt ProcDelay 10 jitter 20", 0, 2, 15, "1100000001100"},
        {"recording fuzz/corpus/fuzz_pulse_text/RC5.txt ProcDelay 12 jitter 0", 0, 2, 14, "1100000001100"},
        {"recording fuzz/corpus/fuzz_pulse_text/RC5.txt ProcDelay 12 jitter 20", 0, 2, 14, "1100000001100"},
        {"recording fuzz/corpus/fuzz_pulse_text/RC5.txt ProcDelay 14 jitter 0", 0, 2, 13, "1100000001100"},
        {"recording fuzz/corpus/fuzz_pulse_text/RC5.txt ProcDelay 14 jitter 20", 0, 1, 13, "00100000010"},
        {"recording fuzz/corpus/fuzz_pulse_text/SONY.txt ProcDelay 8 jitter 0", 0, 1, 10, "101010000001"},
        {"recording fuzz/corpus/fuzz_pulse_text/SONY.txt ProcDelay 8 jitter 20", 0, 1, 10, "101010000001"},
        {"recording fuzz/corpus/fuzz_pulse_text/SONY.txt ProcDelay 10 jitter 0", 0, 1, 9, "101010000001"},
        {"recording fuzz/corpus/fuzz_pulse_text/SONY.txt ProcDelay 10 jitter 20", 0, 1, 10, "101010000001"},
        {"recording fuzz/corpus/fuzz_pulse_text/SONY.txt ProcDelay 12 jitter 0", 0, 1, 9, "101010000001"},
        {"recording fuzz/corpus/fuzz_pulse_text/SONY.txt ProcDelay 12 jitter 20", 0, 1, 9, "101010000001"},
        {"recording fuzz/corpus/fuzz_pulse_text/SONY.txt ProcDelay 14 jitter 0", 0, 1, 8, "101010000001"},
        {"recording fuzz/corpus/fuzz_pulse_text/SONY.txt ProcDelay 14 jitter 20", 0, 1, 8, "101010000001"},
        {"recording fuzz/corpus/fuzz_pulse_text/sony-power-lirc.txt ProcDelay 8 jitter 0", 0, 1, 10, "101010010000"},
        {"recording fuzz/corpus/fuzz_pulse_text/sony-power-lirc.txt ProcDelay 8 jitter 20", 0, 1, 10, "101010010000"},
        {"recording fuzz/corpus/fuzz_pulse_text/sony-power-lirc.txt ProcDelay 10 jitter 0", 0, 1, 9, "101010010000"},
        {"recording fuzz/corpus/fuzz_pulse_text/sony-power-lirc.txt ProcDelay 10 jitter 20", 0, 1, 10, "101010010000"},
        {"recording fuzz/corpus/fuzz_pulse_text/sony-power-lirc.txt ProcDelay 12 jitter 0", 0, 1, 9, "101010010000"},
        {"recording fuzz/corpus/fuzz_pulse_text/sony-power-lirc.txt ProcDelay 12 jitter 20", 0, 1, 9, "101010010000"},
        {"recording fuzz/corpus/fuzz_pulse_text/sony-power-lirc.txt ProcDelay 14 jitter 0", 0, 1, 8, "101010010000"},
        {"recording fuzz/corpus/fuzz_pulse_text/sony-power-lirc.txt ProcDelay 14 jitter 20", 0, 1, 8, "101010010000"},
        {"recording fuzz/corpus/fuzz_pulse_text/comments-timeout.txt ProcDelay 8 jitter 0", -1, 0, 0, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/comments-timeout.txt ProcDelay 8 jitter 20", -1, 0, 0, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/comments-timeout.txt ProcDelay 10 jitter 0", -1, 0, 0, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/comments-timeout.txt ProcDelay 10 jitter 20", -1, 0, 0, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/comments-timeout.txt ProcDelay 12 jitter 0", -1, 0, 0, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/comments-timeout.txt ProcDelay 12 jitter 20", -1, 0, 0, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/comments-timeout.txt ProcDelay 14 jitter 0", -1, 0, 0, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/comments-timeout.txt ProcDelay 14 jitter 20", -1, 0, 0, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 8 jitter 0", 2, 99, 10, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 8 jitter 20", 3, 0, 10, "010"},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 10 jitter 0", 3, 0, 9, "010"},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 10 jitter 20", 2, 99, 9, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 12 jitter 0", 3, 0, 9, "010"},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 12 jitter 20", 2, 99, 9, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 14 jitter 0", 2, 99, 8, ""},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 14 jitter 20", 2, 99, 8, ""},
        {"recording NEC 00000000111111110001000011101111 ProcDelay 8 jitter 0", 0, 0, 10, "00000000111111110001000011101111"},
        {"recording NEC 00000000111111110001000011101111 ProcDelay 8 jitter 20", 0, 0, 10, "00000000111111110001000011101111"},
        {"recording NEC 00000000111111110001000011101111 ProcDelay 10 jitter 0", 2, 99, 9, ""},
        {"recording NEC 00000000111111110001000011101111 ProcDelay 10 jitter 20", 0, 0, 10, "00000000111111110001000011101111"},
        {"recording NEC 00000000111111110001000011101111 ProcDelay 12 jitter 0", 0, 0, 9, "00000000111111110001000011101111"},
        {"recording NEC 00000000111111110001000011101111 ProcDelay 12 jitter 20", 0, 0, 9, "00000000111111110001000011101111"},
        {"recording NEC 00000000111111110001000011101111 ProcDelay 14 jitter 0", 2, 99, 8, ""},
        {"recording NEC 00000000111111110001000011101111 ProcDelay 14 jitter 20", 0, 0, 8, "00000000111111110001000011101111"},
        {"recording NEC 00000000111111110100000010111111 ProcDelay 8 jitter 0", 0, 0, 10, "00000000111111110100000010111111"},
        {"recording NEC 00000000111111110100000010111111 ProcDelay 8 jitter 20", 0, 0, 10, "00000000111111110100000010111111"},
        {"recording NEC 00000000111111110100000010111111 ProcDelay 10 jitter 0", 2, 99, 9, ""},
        {"recording NEC 00000000111111110100000010111111 ProcDelay 10 jitter 20", 0, 0, 10, "00000000111111110100000010111111"},
        {"recording NEC 00000000111111110100000010111111 ProcDelay 12 jitter 0", 0, 0, 9, "00000000111111110100000010111111"},
        {"recording NEC 00000000111111110100000010111111 ProcDelay 12 jitter 20", 0, 0, 9, "00000000111111110100000010111111"},
        {"recording NEC 00000000111111110100000010111111 ProcDelay 14 jitter 0", 2, 99, 8, ""},
        {"recording NEC 00000000111111110100000010111111 ProcDelay 14 jitter 20", 0, 0, 8, "00000000111111110100000010111111"},
        {"recording SONY 101010010000 ProcDelay 8 jitter 0", 0, 1, 10, "101010010000"},
        {"recording SONY 101010010000 ProcDelay 8 jitter 20", 0, 1, 10, "101010010000"},
        {"recording SONY 101010010000 ProcDelay 10 jitter 0", 0, 1, 9, "101010010000"},
        {"recording SONY 101010010000 ProcDelay 10 jitter 20", 0, 1, 10, "101010010000"},
        {"recording SONY 101010010000 ProcDelay 12 jitter 0", 0, 1, 9, "101010010000"},
        {"recording SONY 101010010000 ProcDelay 12 jitter 20", 0, 1, 9, "101010010000"},
        {"recording SONY 101010010000 ProcDelay 14 jitter 0", 0, 1, 8, "101010010000"},
        {"recording SONY 101010010000 ProcDelay 14 jitter 20", 0, 1, 8, "101010010000"},
        {"recording SONY 010010010000 ProcDelay 8 jitter 0", 0, 1, 10, "010010010000"},
        {"recording SONY 010010010000 ProcDelay 8 jitter 20", 0, 1, 10, "010010010000"},
        {"recording SONY 010010010000 ProcDelay 10 jitter 0", 0, 1, 9, "010010010000"},
        {"recording SONY 010010010000 ProcDelay 10 jitter 20", 0, 1, 9, "010010010000"},
        {"recording SONY 010010010000 ProcDelay 12 jitter 0", 0, 1, 9, "010010010000"},
        {"recording SONY 010010010000 ProcDelay 12 jitter 20", 0, 1, 9, "010010010000"},
        {"recording SONY 010010010000 ProcDelay 14 jitter 0", 0, 1, 8, "010010010000"},
        {"recording SONY 010010010000 ProcDelay 14 jitter 20", 0, 1, 8, "010010010000"},
        {"recording RC5 11000101001100 ProcDelay 8 jitter 0", 0, 2, 15, "11000101001100"},
        {"recording RC5 11000101001100 ProcDelay 8 jitter 20", 0, 2, 16, "11000101001100"},
        {"recording RC5 11000101001100 ProcDelay 10 jitter 0", 0, 2, 15, "11000101001100"},
        {"recording RC5 11000101001100 ProcDelay 10 jitter 20", 0, 2, 15, "11000101001100"},
        {"recording RC5 11000101001100 ProcDelay 12 jitter 0", 0, 2, 14, "11000101001100"},
        {"recording RC5 11000101001100 ProcDelay 12 jitter 20", 0, 2, 14, "11000101001100"},
        {"recording RC5 11000101001100 ProcDelay 14 jitter 0", 0, 2, 13, "11000101001100"},
        {"recording RC5 11000101001100 ProcDelay 14 jitter 20", 0, 2, 13, "11000101001100"},
        {"recording RC5 11000101010000 ProcDelay 8 jitter 0", 0, 2, 16, "11000101010000"},
        {"recording RC5 11000101010000 ProcDelay 8 jitter 20", 0, 2, 16, "11000101010000"},
        {"recording RC5 11000101010000 ProcDelay 10 jitter 0", 0, 2, 15, "11000101010000"},
        {"recording RC5 11000101010000 ProcDelay 10 jitter 20", 0, 2, 15, "11000101010000"},
        {"recording RC5 11000101010000 ProcDelay 12 jitter 0", 0, 2, 14, "11000101010000"},
        {"recording RC5 11000101010000 ProcDelay 12 jitter 20", 0, 2, 14, "11000101010000"},
        {"recording RC5 11000101010000 ProcDelay 14 jitter 0", 0, 2, 13, "11000101010000"},
        {"recording RC5 11000101010000 ProcDelay 14 jitter 20", 0, 2, 13, "11000101010000"},
        {"recording QUICKREP 101000000101111100010000111011110110100110010110 ProcDelay 8 jitter 0", 0, 0, 10, "101000000101111100010000111011110110100110010110"},
        {"recording QUICKREP 101000000101111100010000111011110110100110010110 ProcDelay 8 jitter 20", 0, 0, 10, "101000000101111100010000111011110110100110010110"},
        {"recording QUICKREP 101000000101111100010000111011110110100110010110 ProcDelay 10 jitter 0", 0, 0, 9, "101000000101111100010000111011110110100110010110"},
        {"recording QUICKREP 101000000101111100010000111011110110100110010110 ProcDelay 10 jitter 20", 0, 0, 10, "101000000101111100010000111011110110100110010110"},
        {"recording QUICKREP 101000000101111100010000111011110110100110010110 ProcDelay 12 jitter 0", 0, 0, 9, "101000000101111100010000111011110110100110010110"},
        {"recording QUICKREP 101000000101111100010000111011110110100110010110 ProcDelay 12 jitter 20", 0, 0, 9, "101000000101111100010000111011110110100110010110"},
        {"recording QUICKREP 101000000101111100010000111011110110100110010110 ProcDelay 14 jitter 0", 0, 0, 8, "101000000101111100010000111011110110100110010110"},
        {"recording QUICKREP 101000000101111100010000111011110110100110010110 ProcDelay 14 jitter 20", 0, 0, 9, "101000000101111100010000111011110110100110010110"},
};

// Where it differs now: NEC and fragments of it sampled exactly (55 and 61 us a sample, no
// jitter) had family 99 and now decode as family 0; an RC5 text at ProcDelay 14 with jitter read
// as family 1 now gives the RC5 code it gives at every other ProcDelay.
const Seen kNow[] = {
        {"recording app/zent-forms-png/signals/nec-new-code.txt ProcDelay 10 jitter 0", 0, 0, 9, "00100000110111110000100011110111"},
        {"recording app/zent-forms-png/signals/nec-new-code.txt ProcDelay 14 jitter 0", 0, 0, 8, "00100000110111110000100011110111"},
        {"recording fuzz/corpus/fuzz_pulse_text/NEC.txt ProcDelay 10 jitter 0", 0, 0, 9, "00100000110111110001000011101111"},
        {"recording fuzz/corpus/fuzz_pulse_text/NEC.txt ProcDelay 14 jitter 0", 0, 0, 8, "00100000110111110001000011101111"},
        {"recording fuzz/corpus/fuzz_pulse_text/RC5.txt ProcDelay 14 jitter 20", 0, 2, 13, "1100000001100"},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 8 jitter 0", 3, 0, 10, "010"},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 10 jitter 20", 3, 0, 9, "010"},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 12 jitter 20", 3, 0, 9, "010"},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 14 jitter 0", 3, 0, 8, "010"},
        {"recording fuzz/corpus/fuzz_pulse_text/one-line.txt ProcDelay 14 jitter 20", 3, 0, 8, "010"},
        {"recording NEC 00000000111111110001000011101111 ProcDelay 10 jitter 0", 0, 0, 9, "00000000111111110001000011101111"},
        {"recording NEC 00000000111111110001000011101111 ProcDelay 14 jitter 0", 0, 0, 8, "00000000111111110001000011101111"},
        {"recording NEC 00000000111111110100000010111111 ProcDelay 10 jitter 0", 0, 0, 9, "00000000111111110100000010111111"},
        {"recording NEC 00000000111111110100000010111111 ProcDelay 14 jitter 0", 0, 0, 8, "00000000111111110100000010111111"},
};

// A result must equal its kBefore row unless kNow has a row of the same name, which then takes its
// place. Differences do not stop the loop, so one run reports all the rows that changed.
TEST(FixtureCodes, BothPipelinesGiveTheCodesTheyGaveBeforeSaveTheMendedCases) {
    const std::vector<Seen> seen = EverythingSeen();
    // Must be fatal: the loop runs over seen and uses the same index in kBefore, so with more
    // results than rows it would read past the array's end.
    ASSERT_EQ(seen.size(), std::size(kBefore));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Seen& before = kBefore[i];
        // Rows are paired by position and the name proves the pairing. It stops at the first
        // mismatch, because after one row out of step the later ones would be compared with the
        // wrong fixtures.
        ASSERT_EQ(seen[i].Name, before.Name);
        // The search goes by name, so kNow needs no particular order. A name misspelt there is
        // simply not found, and the old row stays in force.
        const auto mended = std::find_if(std::begin(kNow), std::end(kNow),
                                         [&](const Seen& s) { return s.Name == before.Name; });
        if (mended == std::end(kNow)) {
            EXPECT_EQ(seen[i], before);
        } else {
            // The whole row is compared, not just the code, so a mended signal is pinned to its
            // new outcome, family and unit as well.
            EXPECT_EQ(seen[i], *mended);
            // Limits what kNow may excuse: the earlier result must have been of unknown family or,
            // as for RC5.txt at ProcDelay 14 with jitter, taken for pulse width. A row that was
            // read as distance or biphase before cannot be changed by adding it to kNow; this line
            // then fails.
            EXPECT_TRUE(before.Family == kFamilyUnknown || before.Family == kFamilyPulseWidth) << before.Name;
        }
    }
}

// The monitor, through the simulated receiver, never gives a code the recording view does not.
TEST(FixtureCodes, TheMonitorAgreesWithTheRecordingView) {
    // Counts decoded captures, not signals: a signal with repetitions can be captured several
    // times and then adds one for each capture that decodes.
    int decoded = 0;
    for (const auto& [name, durations] : Signals()) {
        for (std::int32_t procDelay : {8, 10, 12, 14}) {
            // The reference is recorded with the same ProcDelay, start time and zero jitter as the
            // monitor's run below, so a difference in the code comes from the pipelines and not
            // from the signal.
            const Seen recorded = Recording(name, Recorded(durations, procDelay, 0));
            // A second bench, because the recording has used up its own signal and moved its own
            // clock.
            AirBench bench;
            bench.Sim.SetJitterMicros(0);
            bench.Engine.Settings.ProcDelay = procDelay;
            bench.Sim.PutSignal(durations, 30'000);
            // Ticks go on until 50 ms after the signal's last duration, 25 ticks of 2 ms, so a
            // frame that ends late is still seen. The 30 ms repeat the start time given to
            // PutSignal; if one changes, the other has to follow.
            for (const MonitorDecode& d : bench.Monitor(30'000 + testing::TotalMicros(durations) + 50'000)) {
                // Captures that do not decode are passed over. The agreement is asked for in one
                // direction: the monitor may miss what the recording view reads, but a code it
                // does give has to be the same.
                if (d.Outcome == MonitorOutcome::Decoded) {
                    // Compared with the recorded code whatever the recording's outcome was, so a
                    // decoded capture also fails here when the recording gave no code or just a
                    // part of one.
                    EXPECT_EQ(d.Code, recorded.Code) << name << " at ProcDelay " << procDelay;
                    ++decoded;
                }
            }
        }
    }
    // Keeps the loop from passing with nothing compared. 64 is 16 signals times 4 ProcDelay
    // values, but the sum is over captures, so a signal that decodes several times can make up for
    // one that does not.
    EXPECT_GE(decoded, 16 * 4) << "every signal of a whole frame decodes at every ProcDelay";
}

}  // namespace
}  // namespace zent::engine
