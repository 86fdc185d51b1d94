#include "zent/editor/frmEvent.h"

#include <exception>
#include <string>

#include "zent/engine/SectionReader.h"
#include "zent/engine/ZentMod.h"

namespace zent::editor {
namespace {

constexpr int kHighestZone = 8;

// The dialog's load goes on past a step that fails: a missing file or section leaves the
// lists it would have filled empty, and the person can still type and leave.
template <class Step>
void IgnoringFailure(Step&& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Selects the first item equal to text (letter case counts); nothing when there is none.
void SelectFirstEqual(ui::ListControl& list, const std::string& text) {
    for (int i = 0; i < list.ListCount(); ++i) {
        if (list.List(i) == text) {
            list.SetListIndex(i);
            return;
        }
    }
}

void SelectFirstItem(ui::ListControl& list) {
    if (list.ListCount() > 0) list.SetListIndex(0);
}

}  // namespace

frmEvent::frmEvent(ui::UiHost& host, engine::ZentMod& engine, EditorFlavour flavour)
    : Form(host, "frmEvent"), m_flavour(flavour), m_engine(engine) {
    LayOut();
    Protocol.OnClick = [this] { Protocol_Click(); };
    SendCmd.OnClick = [this] { SendCmd_Click(); };
    OKButton.OnClick = [this] { OKButton_Click(); };
    CancelButton.OnClick = [this] { CancelButton_Click(); };
}

const char* frmEvent::ZoneListName(EditorFlavour flavour) {
    return flavour == EditorFlavour::Output ? "ZoneNrListBox" : "ZoneListBox";
}

bool frmEvent::ZonboPresent() const {
    const auto zonbo = m_engine.Settings.ZonboEnabled;
    return IsOutput() ? zonbo != 0 : zonbo > 0;
}

// --- load -----------------------------------------------------------------------------------

void frmEvent::Form_Load() {
    const auto zoneSteps = [this] {
        IgnoringFailure([this] { FillZoneList(); });
        IgnoringFailure([this] { ShowOrHideZoneList(); });
    };
    if (IsOutput()) IgnoringFailure([this] { m_engine.LoadConfig(); });
    IgnoringFailure([this] { FillProtocolList(); });
    if (!IsOutput()) zoneSteps();
    IgnoringFailure([this] { SelectCurrentCommand(); });
    if (IsOutput()) zoneSteps();
}

void frmEvent::FillProtocolList() {
    for (const std::string& name : m_engine.ListProtocols()) Protocol.AddItem(name);
}

void frmEvent::SelectCurrentCommand() {
    if (!m_engine.CurrentProtocol.empty()) {
        // A current protocol the list lacks stays current: only a selection replaces it.
        SelectFirstEqual(Protocol, m_engine.CurrentProtocol);
        SelectFirstEqual(SendCmd, m_engine.CurrentCommand);
    } else {
        // Choosing the first protocol runs its click, which lists its commands.
        SelectFirstItem(Protocol);
        if (IsOutput()) {
            SelectFirstItem(SendCmd);
            if (SendCmd.ListIndex() >= 0) m_engine.CurrentCommand = SendCmd.Text();
        }
        m_engine.CurrentProtocol = Protocol.Text();
    }
}

void frmEvent::FillZoneList() {
    for (int zone = 0; zone <= kHighestZone; ++zone) ZoneList.AddItem(std::to_string(zone));
}

void frmEvent::ShowOrHideZoneList() {
    const auto zonbo = m_engine.Settings.ZonboEnabled;
    const bool visible = IsOutput() ? zonbo >= 1 : zonbo != 0;
    ZonboLabel.SetVisible(visible);
    ZoneList.SetVisible(visible);
    if (visible && IsOutput()) ZoneList.SetListIndex(0);
}

// --- the lists --------------------------------------------------------------------------------

void frmEvent::Protocol_Click() {
    SendCmd.Clear();
    for (std::string& name : engine::ListCommands(m_engine.ConfigText, Protocol.Text()))
        SendCmd.AddItem(std::move(name));
    // A command already current is kept (not selected here) until the person picks one.
    if (m_engine.CurrentCommand.empty() && SendCmd.ListCount() > 0) {
        SendCmd.SetListIndex(0);
        m_engine.CurrentCommand = SendCmd.Text();
    }
    m_engine.CurrentProtocol = Protocol.Text();
}

void frmEvent::SendCmd_Click() {
    if (SendCmd.ListIndex() < 0) return;
    m_engine.CurrentCommand = SendCmd.Text();
    EventName.SetText(m_engine.CurrentCommand);
    // The protocol shown in the list, which is the one the command belongs to even while the
    // engine's current protocol name is still the previous one or was cleared by add mode.
    EventDescription.SetText(m_engine.CurrentCommand + " from " + Protocol.Text());
}

// --- the buttons ----------------------------------------------------------------------------

void frmEvent::OKButton_Click() {
    m_okFlag = true;
    Hide();
}

void frmEvent::CancelButton_Click() {
    m_okFlag = false;
    Hide();
}

// --- ShowMe ---------------------------------------------------------------------------------

bool frmEvent::ShowMe(std::int32_t vMode, events::clsZentEvent& myEvent) {
    if (vMode != 0) {
        PrepareEdit(myEvent);
    } else {
        PrepareAdd();
    }
    m_okFlag = false;
    Host().ShowModal(*this);
    // Closed by other means the form may have been unloaded: nothing of it is read then.
    if (!m_okFlag) return false;
    WriteInto(myEvent);
    return true;
}

void frmEvent::PrepareEdit(const events::clsZentEvent& myEvent) {
    // Before the first touch, so that the load selects the event's protocol and command.
    m_engine.SplitCommandReference(myEvent.IRCommand);
    EventName.SetText(myEvent.EventName);
    EventDescription.SetText(myEvent.EventDescription);
    EvtEnable.SetValue(myEvent.Enabled ? ui::kChecked : ui::kUnchecked);
    // A zone outside 0..8 leaves the zone list without a selection.
    const bool zoneListed = myEvent.Zone >= -1 && myEvent.Zone < ZoneList.ListCount();
    ZoneList.SetListIndex(zoneListed ? myEvent.Zone : -1);
    SetCaption("Edit Existing Event");
}

void frmEvent::PrepareAdd() {
    SetCaption("Add New Event");
    SelectFirstItem(ZoneList);
    if (IsOutput()) {
        EvtEnable.SetValue(ui::kChecked);
        EventName.SetText("");
        EventDescription.SetText("");
        m_engine.CurrentProtocol.clear();
    } else {
        // Selecting runs the clicks, so name and description start as the first command's.
        SelectFirstItem(Protocol);
        SelectFirstItem(SendCmd);
        EvtEnable.SetValue(ui::kChecked);
    }
}

void frmEvent::WriteInto(events::clsZentEvent& myEvent) {
    myEvent.EventName = EventName.Text();
    myEvent.EventDescription = EventDescription.Text();
    myEvent.IRCommand = Protocol.Text() + "&" + SendCmd.Text();
    myEvent.Enabled = EvtEnable.Value() == ui::kChecked;
    if (ZonboPresent()) {
        // A zone the list could not show stays as the record had it.
        if (ZoneList.ListIndex() >= 0) myEvent.Zone = static_cast<std::int16_t>(ZoneList.ListIndex());
    } else if (IsOutput()) {
        myEvent.Zone = 0;
    }
}

}  // namespace zent::editor
