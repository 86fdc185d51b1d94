#include "zent/input/ReceiveMonitor.h"

#include <optional>
#include <string>

#include "zent/driver/Kavrin.h"
#include "zent/engine/ConfigText.h"
#include "zent/engine/DecodeSteps.h"
#include "zent/engine/ZentMod.h"
#include "zent/events/EventListRow.h"
#include "zent/input/ReceivedCommand.h"
#include "zent/ui/ListView.h"

namespace zent::input {
namespace {

// The row's columns as the event table lays them out.
constexpr int kCommandColumn = 2;
constexpr int kActivatedColumn = 3;
constexpr int kZoneColumn = 4;

}  // namespace

bool ActivatedText(const std::string& text) {
    if (engine::SameText(engine::TrimmedView(text), "True")) return true;
    const std::optional<std::int64_t> number = engine::LeadingNumber(engine::TrimmedView(text));
    return number.has_value() && *number != 0;
}

std::int32_t ZoneText(const std::string& text) {
    const std::optional<std::int64_t> number = engine::LeadingNumber(engine::TrimmedView(text));
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return 0;
    return static_cast<std::int32_t>(*number);
}

void ReceiveMonitor::Tick() {
    host::HalvaneEvent event;
    if (m_engine.ReceiverIdle()) return;
    const std::optional<std::string> capture =
        engine::TrimMonitorCapture(m_engine.CaptureMonitorSamples());
    if (!capture) return;
    Beep(kCaptureBeepHz);  // the capture is acknowledged whether or not it decodes

    const engine::MonitorDecode decoded = m_engine.DecodeMonitorCapture(*capture);
    if (decoded.Outcome != engine::MonitorOutcome::Decoded) return;
    const std::optional<ReceivedCommand> command =
        FindReceivedCommand(m_engine.ConfigText, decoded.Code);
    if (!command) return;
    ScanRows(event, command->Reference());
}

void ReceiveMonitor::ScanRows(host::HalvaneEvent& event, const std::string& reference) {
    bool raised = false;
    const int count = m_table.ItemCount();
    for (int i = 1; i <= count; ++i) {
        // The host's handler may have removed rows while an event was raised.
        if (i > m_table.ItemCount()) return;
        const ui::ListItem& row = m_table.Item(i);
        const std::string command = row.SubItem(kCommandColumn);
        if (command != reference || !ActivatedText(row.SubItem(kActivatedColumn))) continue;
        const std::int32_t zone = ZoneText(row.SubItem(kZoneColumn));
        if (zone != 0 && m_engine.Settings.ZonboEnabled > 0) {
            const std::int16_t received = m_engine.QueryZone();
            if (received == kNoZone || received != zone) return;  // the rest is not examined
        }
        event.EventID = row.SubItem(events::kEventIDSubItem);
        event.EventValue = command;
        if (m_engine.Settings.BeepOn) {
            Beep(kRaisedBeepHz);
            raised = true;
        }
        m_raise(event);
        m_engine.Driver().uDelay(kAfterRaiseMicros);
    }
    if (!raised) Beep(kCaptureBeepHz);
}

void ReceiveMonitor::Beep(std::int32_t frequencyHz) {
    if (m_engine.Settings.BeepOn) m_engine.Driver().SpeakBeep(frequencyHz, kBeepMs);
}

}  // namespace zent::input
