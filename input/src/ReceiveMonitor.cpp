/*
 * On each tick with a signal, takes one capture, decodes it, looks the code up among the stored
 * commands and raises an event for the activated table rows that name the command. The table's
 * rows are kept as a parsed copy, read again only after the table reports a change. The last
 * stored command is remembered too, so that a repeat code, which carries no bits of its own, can
 * stand for it. Captures that lead to no command are counted by reason.
 */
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
    // Either form switches a row on: "True" in any letter case or a leading number other than 0,
    // so "1" is on and "0" is off.
    if (engine::SameText(engine::TrimmedView(text), "True")) return true;
    const std::optional<std::int64_t> number = engine::LeadingNumber(engine::TrimmedView(text));
    return number.has_value() && *number != 0;
}

std::int32_t ZoneText(const std::string& text) {
    const std::optional<std::int64_t> number = engine::LeadingNumber(engine::TrimmedView(text));
    // A zone that is no number or does not fit 32 bits becomes 0, which ScanRows takes as a row
    // without a zone condition.
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return 0;
    return static_cast<std::int32_t>(*number);
}

ReceiveMonitor::ReceiveMonitor(engine::ZentMod& engine, ui::ListView& table, Raise raise)
    : m_engine(engine), m_table(table), m_raise(std::move(raise)) {
    // The handler only marks the copy stale, so a burst of changes costs one reading, at the next
    // CurrentRows.
    m_rowsConnection = m_table.RowsChanged().Connect([this](const ui::RowChange&) {
        m_rowsStale = true;
    });
}

// The handler captures this, so it must be gone before the monitor is.
ReceiveMonitor::~ReceiveMonitor() { m_table.RowsChanged().Disconnect(m_rowsConnection); }

const std::vector<ReceiveMonitor::MappedRow>& ReceiveMonitor::CurrentRows() {
    if (!m_rowsStale) return m_rows;
    const int count = m_table.ItemCount();
    m_rows.resize(static_cast<std::size_t>(count));
    // The table counts its items from 1, the copy from 0.
    for (int i = 1; i <= count; ++i) {
        const ui::ListItem& row = m_table.Item(i);
        MappedRow& mapped = m_rows[static_cast<std::size_t>(i - 1)];
        mapped.Command = row.SubItem(kCommandColumn);
        mapped.Activated = ActivatedText(row.SubItem(kActivatedColumn));
        mapped.Zone = ZoneText(row.SubItem(kZoneColumn));
        mapped.EventID = row.SubItem(events::kEventIDSubItem);
    }
    m_rowsStale = false;
    return m_rows;
}

void ReceiveMonitor::Tick() {
    host::HalvaneEvent event;
    if (m_engine.ReceiverIdle()) return;
    host::CaptureSpan heard;
    heard.CalledMicros = m_engine.Driver().NowMicros();
    const std::string raw = m_engine.CaptureMonitorSamples();
    heard.EndMicros = m_engine.Driver().NowMicros();
    ++m_counters.Captures;
    const std::optional<std::string> capture = engine::TrimMonitorCapture(raw);
    if (!capture) {
        // A capture of nothing but zero samples counts as idle; one with some signal that is still
        // cut away counts as short.
        const bool silent = raw.find_first_not_of('\0') == std::string::npos;
        ++(silent ? m_counters.Idle : m_counters.Short);
        return;
    }
    Beep(kCaptureBeepHz);  // the capture is acknowledged whether or not it decodes

    const std::optional<ReceivedCommand> command = Recognise(*capture, heard);
    if (!command) return;
    ++m_counters.Recognised;
    ScanRows(event, command->Reference());
    // m_last is set here, since Recognise returns a command only after storing or matching it.
    // RepeatsLastCommand measures its window from this time, so slow raises do not use the window
    // up.
    m_last->LookedAgainMicros = m_engine.Driver().NowMicros();  // after the raises' pauses
}

std::optional<ReceivedCommand> ReceiveMonitor::Recognise(const std::string& capture,
                                                         const host::CaptureSpan& heard) {
    const engine::MonitorDecode decoded = m_engine.DecodeMonitorCapture(capture);
    if (decoded.Outcome != engine::MonitorOutcome::Decoded) {
        // A repeat code fails to decode as a command, so it is looked for among the failures
        // before one is counted as a miss.
        if (!RepeatsLastCommand(capture, heard.EndMicros)) {
            CountMiss(decoded.Outcome);
            return std::nullopt;
        }
        // The repeat is reported under the remembered code, which lets the report count it as a
        // further hearing of the same key.
        if (ReportedEcho(m_last->Code, m_last->CodingFamily, &m_last->Command, heard)) return std::nullopt;
        ++m_counters.Repeats;
        return m_last->Command;
    }
    // A command stored by another writer is recognised without a restart.
    m_engine.RefreshConfig();
    std::optional<ReceivedCommand> command = FindReceivedCommand(m_engine.ConfigText, decoded.Code);
    // Reported before the lookup's result is judged, so codes that are not stored reach the report
    // too, with a null command. An echo leaves here, before it could replace m_last and lend its
    // command to a later repeat code.
    if (ReportedEcho(decoded.Code, decoded.CodingFamily, command ? &*command : nullptr, heard))
        return std::nullopt;
    if (!command) {
        ++m_counters.NotStored;
        return std::nullopt;
    }
    m_last = LastCommand{*command, decoded.Code, decoded.CodingFamily, m_engine.UnitLength,
                         heard.EndMicros};
    return command;
}

bool ReceiveMonitor::ReportedEcho(const std::string& bits, std::int16_t family,
                                  const ReceivedCommand* found, const host::CaptureSpan& heard) {
    if (!m_report || !m_report(bits, family, found, heard)) return false;
    ++m_counters.Echoes;
    return true;
}

bool ReceiveMonitor::RepeatsLastCommand(const std::string& capture, std::int64_t heardAt) const {
    if (!m_last || m_last->CodingFamily != engine::kFamilyPulseDistance) return false;
    if (heardAt - m_last->LookedAgainMicros > kRepeatWindowMicros) return false;
    // The repeat itself gave no usable decode, so its timing is judged by the unit length kept
    // from the full command.
    return engine::IsNecRepeatCode(engine::ExpandSamples(capture), m_last->UnitLength);
}

void ReceiveMonitor::CountMiss(engine::MonitorOutcome outcome) {
    using engine::MonitorOutcome;
    switch (outcome) {
        case MonitorOutcome::Decoded: return;
        case MonitorOutcome::NoSignal: ++m_counters.Idle; return;
        case MonitorOutcome::TooShort: ++m_counters.Short; return;
        case MonitorOutcome::NoTiming: ++m_counters.Timing; return;
        case MonitorOutcome::UnknownFamily: ++m_counters.Family; return;
        case MonitorOutcome::EndsInMark:
        case MonitorOutcome::NoFrame: ++m_counters.Frame; return;
        case MonitorOutcome::WrongBitCount: ++m_counters.Bits; return;
    }
}

void ReceiveMonitor::ScanRows(host::HalvaneEvent& event, const std::string& reference) {
    bool raised = false;
    const std::vector<MappedRow>& rows = CurrentRows();
    // The count is taken once, so rows the host adds during a raise wait for the next command.
    const std::size_t count = rows.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The host's handler may have removed rows while an event was raised.
        if (i >= rows.size()) break;
        const MappedRow& row = rows[i];
        if (row.Command != reference || !row.Activated) continue;
        // The zone matters only if the row names one and the setting is on. With row zone 2 and
        // received zone 3, the whole scan ends here, without the closing beep; rows already raised
        // stay raised.
        if (row.Zone != 0 && m_engine.Settings.ZonboEnabled > 0) {
            const std::int16_t received = m_engine.QueryZone();
            if (received == kNoZone || received != row.Zone) {
                ++m_counters.Zone;
                return;  // the rest is not examined
            }
        }
        event.EventID = row.EventID;
        event.EventValue = row.Command;
        if (m_engine.Settings.BeepOn) {
            Beep(kRaisedBeepHz);
            // Set only with beeps on, which is enough: its one use is to choose the closing beep,
            // silent anyway when they are off.
            raised = true;
        }
        m_raise(event);
        m_engine.Driver().uDelay(kAfterRaiseMicros);
        // This refills the very vector that rows refers to and may shrink or move its contents, so
        // row must not be used after this call.
        CurrentRows();  // the rows after this one as the host's handler left them
    }
    if (!raised) Beep(kCaptureBeepHz);
}

void ReceiveMonitor::Beep(std::int32_t frequencyHz) {
    if (m_engine.Settings.BeepOn) m_engine.Driver().SpeakBeep(frequencyHz, kBeepMs);
}

}  // namespace zent::input
