// NEC's repeat code: what a NEC remote sends, every 108 ms, for as long as a key stays held
// after its frame. It has no bits and one short mark after the lead-in, so the timing analysis
// can never read it; it is recognised by its shape, in the unit the frame before it measured.
#include "SymbolText.h"
#include "zent/engine/DecodeSteps.h"

namespace zent::engine {

namespace {

// Nominal 16 units of mark, 4 of space and one mark (9 ms, 2.25 ms, 0.56 ms); a quarter
// either way for the mark and the space, the end mark as the quantisation's single unit.
constexpr std::size_t kLeadMarkUnits = 16;
constexpr std::size_t kLeadSpaceUnits = 4;

bool Near(std::size_t run, std::size_t units, std::size_t unit) {
    const std::size_t nominal = units * unit;
    return run * 4 >= nominal * 3 && run * 4 <= nominal * 5;
}

}  // namespace

bool IsNecRepeatCode(std::string_view samples, std::int16_t unitLength) {
    if (unitLength < 1) return false;
    const auto unit = static_cast<std::size_t>(unitLength);
    std::size_t pos = decode::RunLength(samples, 0, '0');  // the quiet before it
    const std::size_t leadMark = decode::RunLength(samples, pos, '1');
    pos += leadMark;
    const std::size_t leadSpace = decode::RunLength(samples, pos, '0');
    pos += leadSpace;
    const std::size_t endMark = decode::RunLength(samples, pos, '1');
    pos += endMark;
    const std::size_t quietAfter = decode::RunLength(samples, pos, '0');
    const bool singleUnitEnd = endMark > 0 && endMark < unit + 5;  // as the quantisation has it
    return Near(leadMark, kLeadMarkUnits, unit) && Near(leadSpace, kLeadSpaceUnits, unit) &&
           singleUnitEnd && quietAfter > 0 && pos + quietAfter == samples.size();
}

}  // namespace zent::engine
