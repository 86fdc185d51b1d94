// Key presses of the three families as signals for the simulated air: as real remotes send
// them (NEC 562.5 us slots with repeat codes every 108 ms, SONY 600 us slots with a frame every
// 45 ms, RC5 889 us half-bits with a frame every 113.8 ms), and where the first frame ends.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zent::testing {

// One part of a press: a signal (mark first) and when it starts after the press began.
struct SignalPart {
    std::int64_t OffsetMicros = 0;
    std::vector<std::int32_t> Durations;
};

struct KeyPress {
    std::vector<SignalPart> Parts;
    std::int64_t FirstFrameEndMicros = 0;  // after the press began: the last mark of frame 1
    std::int64_t EndMicros = 0;            // the end of the last part
};

inline std::int64_t SumMicros(const std::vector<std::int32_t>& durations) {
    std::int64_t total = 0;
    for (std::int32_t d : durations) total += d;
    return total;
}

// "1"/"0" slots ("1" = carrier) as mark/space durations, rounded to whole microseconds from
// the slot edges; off-slots before the first mark and after the last are dropped.
inline std::vector<std::int32_t> SlotDurations(const std::string& slots, double slotMicros) {
    std::vector<std::int32_t> durations;
    const std::size_t first = slots.find('1');
    const std::size_t last = slots.rfind('1');
    if (first == std::string::npos) return durations;
    for (std::size_t i = first; i <= last;) {
        std::size_t j = i;
        while (j <= last && slots[j] == slots[i]) ++j;
        const auto edge = [&](std::size_t k) { return std::llround(static_cast<double>(k) * slotMicros); };
        durations.push_back(static_cast<std::int32_t>(edge(j) - edge(i)));
        i = j;
    }
    return durations;
}

inline std::string BitSlots(const std::string& bits, const char* zero, const char* one) {
    std::string slots;
    for (char bit : bits) slots += bit == '1' ? one : zero;
    return slots;
}

inline constexpr double kNecSlotMicros = 562.5;
inline constexpr double kSonySlotMicros = 600;
inline constexpr double kRc5SlotMicros = 889;
inline constexpr std::int64_t kNecRepeatMicros = 108'000;
inline constexpr std::int64_t kSonyRepeatMicros = 45'000;
inline constexpr std::int64_t kRc5RepeatMicros = 113'800;

inline std::vector<std::int32_t> NecRemoteFrame(const std::string& bits) {
    return SlotDurations(std::string(16, '1') + std::string(8, '0') + BitSlots(bits, "10", "1000") + "1",
                         kNecSlotMicros);
}
inline std::vector<std::int32_t> NecRepeatCode() {
    return SlotDurations(std::string(16, '1') + "0000" + "1", kNecSlotMicros);
}
inline std::vector<std::int32_t> SonyRemoteFrame(const std::string& bits) {
    return SlotDurations("1111" + BitSlots(bits, "01", "011"), kSonySlotMicros);
}
inline std::vector<std::int32_t> Rc5RemoteFrame(const std::string& bits) {
    return SlotDurations(BitSlots(bits, "10", "01"), kRc5SlotMicros);
}

inline void AddPart(KeyPress& press, std::int64_t offset, std::vector<std::int32_t> durations) {
    press.EndMicros = std::max(press.EndMicros, offset + SumMicros(durations));
    press.Parts.push_back({offset, std::move(durations)});
}

// A key held for holdMicros: the first frame, then `again` every repeatMicros until the hold
// is over (at least the first frame).
inline KeyPress HeldFrames(const std::vector<std::int32_t>& first, const std::vector<std::int32_t>& again,
                           std::int64_t repeatMicros, std::int64_t holdMicros) {
    KeyPress press;
    AddPart(press, 0, first);
    press.FirstFrameEndMicros = SumMicros(first);
    for (std::int64_t at = repeatMicros; at < holdMicros; at += repeatMicros) AddPart(press, at, again);
    return press;
}

// A short press of a real remote: NEC's frame and one repeat code, SONY's three frames (its
// remotes send no fewer), RC5's one frame.
inline KeyPress NecRemotePress(const std::string& bits, std::int64_t holdMicros = kNecRepeatMicros + 1) {
    return HeldFrames(NecRemoteFrame(bits), NecRepeatCode(), kNecRepeatMicros, holdMicros);
}
inline KeyPress SonyRemotePress(const std::string& bits, std::int64_t holdMicros = 3 * kSonyRepeatMicros) {
    return HeldFrames(SonyRemoteFrame(bits), SonyRemoteFrame(bits), kSonyRepeatMicros, holdMicros);
}
inline KeyPress Rc5RemotePress(const std::string& bits, std::int64_t holdMicros = 1) {
    return HeldFrames(Rc5RemoteFrame(bits), Rc5RemoteFrame(bits), kRc5RepeatMicros, holdMicros);
}

// A signal as one part; its first frame ends at the first space longer than gapMicros.
inline KeyPress WholeSignal(std::vector<std::int32_t> durations, std::int64_t gapMicros) {
    KeyPress press;
    std::int64_t t = 0;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        if (i % 2 == 1 && durations[i] > gapMicros) break;
        t += durations[i];
    }
    press.FirstFrameEndMicros = t;
    AddPart(press, 0, std::move(durations));
    return press;
}

// The parts of a press as one signal (the parts follow one another without overlapping).
inline std::vector<std::int32_t> AsOneSignal(const KeyPress& press) {
    std::vector<std::int32_t> durations;
    std::int64_t end = 0;
    for (const SignalPart& part : press.Parts) {
        if (!durations.empty()) durations.push_back(static_cast<std::int32_t>(part.OffsetMicros - end));
        durations.insert(durations.end(), part.Durations.begin(), part.Durations.end());
        end = part.OffsetMicros + SumMicros(part.Durations);
    }
    return durations;
}

}  // namespace zent::testing
