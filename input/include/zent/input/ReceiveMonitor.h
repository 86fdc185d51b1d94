// The receive monitor: what one tick of the input control's timer does between switching
// the timer off and on again. It watches the receiver line, decodes a command that arrives,
// finds the stored command it is, and raises the host event of every activated row of the
// event table that names it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zent/driver/MonitorWindow.h"
#include "zent/engine/DecodeTypes.h"
#include "zent/host/CommandStream.h"
#include "zent/host/HalvaneTypes.h"
#include "zent/host/ReceiveCounters.h"
#include "zent/input/ReceivedCommand.h"

namespace zent::engine { class ZentMod; }
namespace zent::ui { class ListView; }

namespace zent::input {

// The beeps the monitor gives when BeepOn is set.
inline constexpr std::int32_t kCaptureBeepHz = 5000;
inline constexpr std::int32_t kRaisedBeepHz = 1000;
inline constexpr std::int32_t kBeepMs = 50;
// The driver's pause after each raised event, in microseconds.
inline constexpr std::int32_t kAfterRaiseMicros = 200000;
// What QueryZone gives when the Zonbo interface names no zone.
inline constexpr std::int16_t kNoZone = 9;

// A held NEC key sends its frame once, then a repeat code every 108 ms. The monitor looks at
// the line again once the pause after its raises is over; the next repeat code begins within
// one period of that, and its capture ends its own length (about 12 ms) and the drivers' quiet
// after it. 10 ms more allow for a late timer.
inline constexpr std::int64_t kNecRepeatPeriodMicros = 108'000;
inline constexpr std::int64_t kNecRepeatCodeMicros = 12'000;
inline constexpr std::int64_t kRepeatWindowMicros =
    kNecRepeatPeriodMicros + kNecRepeatCodeMicros + driver::kMonitorQuietMicros + 10'000;

class ReceiveMonitor {
public:
    using Raise = std::function<void(host::HalvaneEvent&)>;
    // Told of every decoded code (its bits and coding family), the stored command it is, or
    // nullptr, and the capture's span, before the rows are scanned. True: the host's own
    // transmission heard back, for which nothing is raised or remembered.
    using Report = std::function<bool(const std::string& bits, std::int16_t family,
                                      const ReceivedCommand* found, const host::CaptureSpan& heard)>;

    // The table's rows are the event mappings; every change to them is seen at once.
    ReceiveMonitor(engine::ZentMod& engine, ui::ListView& table, Raise raise);
    ~ReceiveMonitor();
    ReceiveMonitor(const ReceiveMonitor&) = delete;
    ReceiveMonitor& operator=(const ReceiveMonitor&) = delete;

    // Everything but the timer: the idle test, the capture, the decoding, the lookup and the
    // scan of the rows, with the beeps, the zone question and the pause after each raise.
    // Whatever does not decode or match ends it silently, counted by its reason. A NEC repeat
    // code within kRepeatWindowMicros of the last recognised NEC command is that command again.
    // A code the report calls an echo ends it too (counted as such).
    void Tick();

    void SetReport(Report report) { m_report = std::move(report); }
    const host::ReceiveCounters& Counters() const { return m_counters; }

private:
    // What the scan reads of a row, kept until the table changes: a tick then compares
    // texts instead of reading 1 000 rows through the list view.
    struct MappedRow {
        std::string Command;
        bool Activated = false;
        std::int32_t Zone = 0;
        std::string EventID;
    };

    // The last command recognised, for the repeat codes that may follow it.
    struct LastCommand {
        ReceivedCommand Command;
        std::string Code;  // as decoded, for the report of a repeat
        std::int16_t CodingFamily = engine::kFamilyUnknown;
        std::int16_t UnitLength = 0;
        std::int64_t LookedAgainMicros = 0;  // the driver's time when its tick ended
    };

    // The stored command the capture holds, or none (counted by why not).
    std::optional<ReceivedCommand> Recognise(const std::string& capture, const host::CaptureSpan& heard);
    bool RepeatsLastCommand(const std::string& capture, std::int64_t heardAt) const;
    // Reports the code; true when it is an echo (counted).
    bool ReportedEcho(const std::string& bits, std::int16_t family, const ReceivedCommand* found,
                      const host::CaptureSpan& heard);
    void CountMiss(engine::MonitorOutcome outcome);
    void ScanRows(host::HalvaneEvent& event, const std::string& reference);
    const std::vector<MappedRow>& CurrentRows();
    void Beep(std::int32_t frequencyHz);

    engine::ZentMod& m_engine;
    ui::ListView& m_table;
    Raise m_raise;
    Report m_report;
    std::vector<MappedRow> m_rows;
    bool m_rowsStale = true;
    int m_rowsConnection = 0;
    host::ReceiveCounters m_counters;
    std::optional<LastCommand> m_last;
};

// How the monitor reads a row's activated text: "True" (any letter case) or a number other
// than 0 is true, anything else false.
bool ActivatedText(const std::string& text);
// A row's zone as a number; 0 (any zone) for a text that does not start with one.
std::int32_t ZoneText(const std::string& text);

}  // namespace zent::input
