// What IRSend is given: packed slots, first byte first, high bit first, 1 = carrier on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zent::driver {

// Longest signal a driver accepts (a transmission, a held key, one duration): 10 minutes.
inline constexpr std::int64_t kLongestSignalMicros = 600'000'000;

// The transmitter line IRSend is given: 0 DTR, 1 TxD; the IRMouse receiver flag 8 may be added.
enum class TransmitterLine { Dtr, Txd };
inline constexpr std::int32_t kIrMouseFlag = 8;

// The line meant, or false for any other value.
bool ReadTransmitterLine(std::int32_t line, TransmitterLine& meant);
// An IRSend call the drivers carry out: a byte count of 1..bytes, a slot of at least 1 us,
// a known line, at most kLongestSignalMicros in all.
bool IsSendable(std::size_t bytes, std::int32_t byteCount, std::int32_t slotMicros,
                std::int32_t line);

// The first byteCount bytes' slots as "0"/"1" text.
std::string SlotText(const std::string& bytes, std::size_t byteCount);
// Alternating mark and space durations in microseconds, starting with the first mark;
// leading and trailing carrier-off slots are not part of the signal.
std::vector<std::int32_t> SlotRunDurations(const std::string& slots, std::int32_t slotMicros);

}  // namespace zent::driver
