// The receive monitor: what one tick of the input control's timer does between switching
// the timer off and on again. It watches the receiver line, decodes a command that arrives,
// finds the stored command it is, and raises the host event of every activated row of the
// event table that names it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "zent/host/HalvaneTypes.h"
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

class ReceiveMonitor {
public:
    using Raise = std::function<void(host::HalvaneEvent&)>;
    // Told of every decoded code (its bits and coding family) and the stored command it is,
    // or nullptr, before the rows are scanned.
    using Report = std::function<void(const std::string& bits, std::int16_t family,
                                      const ReceivedCommand* found)>;

    // The table's rows are the event mappings; every change to them is seen at once.
    ReceiveMonitor(engine::ZentMod& engine, ui::ListView& table, Raise raise);
    ~ReceiveMonitor();
    ReceiveMonitor(const ReceiveMonitor&) = delete;
    ReceiveMonitor& operator=(const ReceiveMonitor&) = delete;

    // Everything but the timer: the idle test, the capture, the decoding, the lookup and the
    // scan of the rows, with the beeps, the zone question and the pause after each raise.
    // Whatever does not decode or match ends it silently.
    void Tick();

    void SetReport(Report report) { m_report = std::move(report); }

private:
    // What the scan reads of a row, kept until the table changes: a tick then compares
    // texts instead of reading 1 000 rows through the list view.
    struct MappedRow {
        std::string Command;
        bool Activated = false;
        std::int32_t Zone = 0;
        std::string EventID;
    };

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
};

// How the monitor reads a row's activated text: "True" (any letter case) or a number other
// than 0 is true, anything else false.
bool ActivatedText(const std::string& text);
// A row's zone as a number; 0 (any zone) for a text that does not start with one.
std::int32_t ZoneText(const std::string& text);

}  // namespace zent::input
