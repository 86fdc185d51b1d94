/*
 * Builds the frame a remote sends for a code, as alternating mark and space durations that start
 * and end on a mark. SentBits lays the fields out as text in sending order, LircdFrame walks that
 * text, and Append joins equal neighbouring levels. SentMaskBits lays a mask out the same way, so
 * an index means the same bit in both texts.
 */
#include "zent/formats/LircdSignal.h"

namespace zent::formats {
namespace {

// The highest bit comes first unless reversed: 2 in four bits is "0010", reversed "0100".
std::string FieldBits(std::uint64_t value, std::int32_t bits, bool reverse) {
    std::string text;
    for (std::int32_t i = 0; i < bits; ++i) {
        const std::int32_t bit = reverse ? i : bits - 1 - i;
        // Shifting by 64 or more is undefined, so such positions read as '0'.
        text += bit < 64 && ((value >> bit) & 1U) ? '1' : '0';
    }
    return text;
}

// Appends a level; a level equal to the last one lengthens it. The frame starts with a mark.
void Append(std::vector<std::int32_t>& durations, bool mark, std::int32_t micros) {
    if (micros <= 0) return;
    if (durations.empty()) {
        if (!mark) return;  // a leading space is not part of the signal
        durations.push_back(micros);
        return;
    }
    const bool lastIsMark = durations.size() % 2 == 1;
    if (lastIsMark == mark) {
        // Happens when a biphase 0 (mark, space) meets a 1 (space, mark): two spaces of 889 become
        // one of 1778.
        durations.back() += micros;
    } else {
        durations.push_back(micros);
    }
}

}  // namespace

bool IsBiphase(const LircdRemote& remote) { return remote.HasFlag("RC5") || remote.HasFlag("SHIFT_ENC"); }

std::string SentBits(const LircdRemote& remote, std::uint64_t code) {
    const bool reverse = remote.HasFlag("REVERSE");
    return FieldBits(remote.PreData, remote.PreDataBits, reverse) + FieldBits(code, remote.Bits, reverse) +
           FieldBits(remote.PostData, remote.PostDataBits, reverse);
}

std::string SentMaskBits(const LircdRemote& remote, std::uint64_t mask) {
    const bool reverse = remote.HasFlag("REVERSE");
    const std::int32_t low = remote.PostDataBits;
    const std::int32_t middle = remote.Bits;
    // Post data sits lowest in the mask. With 8 code and 8 post bits, pre data starts at bit 16.
    auto part = [&](std::int32_t shift, std::int32_t bits) {
        const std::uint64_t value = shift >= 64 ? 0 : mask >> shift;
        return FieldBits(bits >= 64 ? value : value & ((std::uint64_t{1} << bits) - 1), bits, reverse);
    };
    return part(low + middle, remote.PreDataBits) + part(low, middle) + part(0, low);
}

std::vector<std::int32_t> LircdFrame(const LircdRemote& remote, std::uint64_t code) {
    std::vector<std::int32_t> durations;
    if (remote.Header) {
        Append(durations, true, remote.Header->Pulse);
        Append(durations, false, remote.Header->Space);
    }
    Append(durations, true, remote.Plead);
    const LircdPair one = remote.One.value_or(LircdPair{});
    const LircdPair zero = remote.Zero.value_or(LircdPair{});
    const bool biphase = IsBiphase(remote);
    for (char bit : SentBits(remote, code)) {
        if (biphase && bit == '1') {
            Append(durations, false, one.Space);
            Append(durations, true, one.Pulse);
        } else {
            const LircdPair& pair = bit == '1' ? one : zero;
            Append(durations, true, pair.Pulse);
            Append(durations, false, pair.Space);
        }
    }
    Append(durations, true, remote.Ptrail);
    // An even count ends on a space, which belongs to the gap that LircdButtonSignal adds.
    if (durations.size() % 2 == 0 && !durations.empty()) durations.pop_back();
    return durations;
}

}  // namespace zent::formats
