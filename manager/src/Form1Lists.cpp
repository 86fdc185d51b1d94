// The protocol and command lists: choosing a protocol loads its parameters and commands,
// choosing a command shows its stored code. The virtual protocol "Recorded" has no section;
// choosing it empties the recording view instead.
#include <string>

#include "zent/engine/ConfigText.h"
#include "zent/engine/SectionReader.h"
#include "zent/engine/ZentMod.h"
#include "zent/manager/Form1.h"

namespace zent::manager {
namespace {

constexpr const char* kRecorded = "Recorded";

bool IsRecorded(const std::string& protocol) { return engine::SameText(protocol, kRecorded); }

}  // namespace

void Form1::Protocol_Click() {
    if (Protocol.ListIndex() < 0) return;
    m_engine.Settings.ProtocolIndex = static_cast<std::int16_t>(Protocol.ListIndex());
    m_engine.CurrentProtocol = Protocol.Text();
    if (IsRecorded(m_engine.CurrentProtocol)) {
        SetListColours(ui::kGreen);
        SendCmd.Clear();
        SendCmd.AddItem(kRecorded);
        SendCmd.SetListIndex(0);
        ClearRecordingFields();
        return;
    }
    SetListColours(ui::kCyan);
    // In the text only: the file gets it with the next save.
    m_engine.EditUnsaved([index = std::to_string(m_engine.Settings.ProtocolIndex)](engine::ZentMod& engine) {
        return engine.ReplaceGeneralKey("PROTOCOL", index);
    });
    if (m_engine.ReadProtocolDefinition(m_engine.CurrentProtocol, m_engine.Protocol) == 0) return;
    m_engine.Trailer = m_engine.GenericKind == engine::kFamilyPulseDistance ? "1" : "";
    SendPulse.SetText(" " + std::to_string(m_engine.Protocol.SendPls));
    LoadCommandList();
}

void Form1::LoadCommandList() {
    m_engine.CurrentProtocol = Protocol.Text();
    SendCmd.Clear();
    if (IsRecorded(m_engine.CurrentProtocol)) {
        SendCmd.AddItem(kRecorded);
    } else {
        for (const std::string& name : engine::ListCommands(m_engine.ConfigText, m_engine.CurrentProtocol))
            SendCmd.AddItem(name);
    }
    if (SendCmd.ListCount() > 0) SendCmd.SetListIndex(0);
}

void Form1::SendCmd_Click() {
    if (IsRecorded(m_engine.CurrentProtocol) || SendCmd.ListIndex() < 0) return;
    const std::string code =
        engine::StoredCodeOf(m_engine.ConfigText, m_engine.CurrentProtocol, SendCmd.Text());
    if (!code.empty()) CodeStr.SetText(code);
}

void Form1::SetListColours(ui::Color color) {
    Protocol.SetBackColor(color);
    SendCmd.SetBackColor(color);
}

void Form1::ClearRecordingFields() {
    ClearDecodedFields();
    SendPulse.SetText("");
    GType.SetCaption("");
    GProt.SetCaption("");
}

}  // namespace zent::manager
