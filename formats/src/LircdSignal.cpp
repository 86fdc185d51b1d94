/*
 * Turns a remote's fields and a button code into the bits sent and then into the mark and space
 * durations of one frame. SentBits lays out pre_data, code and post_data as text of '0' and '1',
 * and SentMaskBits lays out a mask in the same positions, so the two can be compared index by
 * index. LircdFrame walks those bits and feeds each half to Append, which merges equal neighbours.
 * The result starts and ends with a mark; the gap after it is left to the caller.
 */
#include "zent/formats/LircdSignal.h"

#include "zent/engine/Rc6Layout.h"

namespace zent::formats {
namespace {

// Highest bit first, or lowest first when reversed: the value 1 in 4 bits gives "0001", reversed
// "1000".
std::string FieldBits(std::uint64_t value, std::int32_t bits, bool reverse) {
    std::string text;
    for (std::int32_t i = 0; i < bits; ++i) {
        const std::int32_t bit = reverse ? i : bits - 1 - i;
        // Positions from 64 up are sent as 0; shifting a 64-bit value that far would be undefined.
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
    // Levels alternate starting with a mark, so an odd count means the last one is a mark. This
    // holds only while every level is added through Append.
    const bool lastIsMark = durations.size() % 2 == 1;
    if (lastIsMark == mark) {
        durations.back() += micros;
    } else {
        durations.push_back(micros);
    }
}

}  // namespace

// Does not cover RC6, which callers test for separately.
bool IsBiphase(const LircdRemote& remote) { return remote.HasFlag("RC5") || remote.HasFlag("SHIFT_ENC"); }

bool IsRc6(const LircdRemote& remote) { return remote.HasFlag("RC6"); }

std::string SentBits(const LircdRemote& remote, std::uint64_t code) {
    const bool reverse = remote.HasFlag("REVERSE");
    // REVERSE turns the bits round within each field; the order of the three fields stays.
    return FieldBits(remote.PreData, remote.PreDataBits, reverse) + FieldBits(code, remote.Bits, reverse) +
           FieldBits(remote.PostData, remote.PostDataBits, reverse);
}

// The mask counts over the whole code with post_data lowest, then the code, then pre_data. With
// bits 13 and no other fields, 0x800 is bit 11 and gives a '1' at index 1.
std::string SentMaskBits(const LircdRemote& remote, std::uint64_t mask) {
    const bool reverse = remote.HasFlag("REVERSE");
    const std::int32_t low = remote.PostDataBits;
    const std::int32_t middle = remote.Bits;
    auto part = [&](std::int32_t shift, std::int32_t bits) {
        // Both guards avoid shifts by 64 or more, which are undefined.
        const std::uint64_t value = shift >= 64 ? 0 : mask >> shift;
        return FieldBits(bits >= 64 ? value : value & ((std::uint64_t{1} << bits) - 1), bits, reverse);
    };
    return part(low + middle, remote.PreDataBits) + part(low, middle) + part(0, low);
}

std::string Rc6LongBits(const LircdRemote& remote) {
    if (remote.Rc6Mask != 0) return SentMaskBits(remote, remote.Rc6Mask);
    std::string bits(static_cast<std::size_t>(remote.PreDataBits + remote.Bits + remote.PostDataBits), '0');
    // Without an rc6_mask the trailer bit alone is double length.
    if (bits.size() > engine::kRc6TrailerIndex) bits[engine::kRc6TrailerIndex] = '1';
    return bits;
}

std::string Rc6PhaseFlipped(std::string bits) {
    for (char& bit : bits) bit = bit == '1' ? '0' : '1';
    return bits;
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
    const bool rc6 = IsRc6(remote);
    const bool biphase = IsBiphase(remote) || rc6;
    const std::string sent = SentBits(remote, code);
    const std::string longBits = rc6 ? Rc6LongBits(remote) : std::string(sent.size(), '0');
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const std::int32_t times = i < longBits.size() && longBits[i] == '1' ? 2 : 1;
        // A one sends its space first, a zero its pulse. With every half 889, plead 889 and the
        // bits "10", the zero's pulse merges with the one's, giving 889 889 1778.
        if (biphase && sent[i] == '1') {
            Append(durations, false, times * one.Space);
            Append(durations, true, times * one.Pulse);
        } else {
            const LircdPair& pair = sent[i] == '1' ? one : zero;
            Append(durations, true, times * pair.Pulse);
            Append(durations, false, times * pair.Space);
        }
    }
    Append(durations, true, remote.Ptrail);
    // A closing space would blend into the gap, so the frame ends on its last mark.
    if (durations.size() % 2 == 0 && !durations.empty()) durations.pop_back();
    return durations;
}

}  // namespace zent::formats
