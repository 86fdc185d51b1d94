// The File menu's protocol entries: the window hands them to its protocol editor, which
// reads and selects the window's protocol list through the owner's interface.
#include <string>
#include <vector>

#include "zent/engine/ZentMod.h"
#include "zent/manager/Form1.h"

namespace zent::manager {

std::vector<std::string> Form1::ProtocolEntries() const {
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(Protocol.ListCount()));
    for (int i = 0; i < Protocol.ListCount(); ++i) entries.push_back(Protocol.List(i));
    return entries;
}

RecordingFields Form1::Recording() const {
    return {CodeStr.Text(), BitNr.Caption(), Rpt.Caption(), GType.Caption(), SendPulse.Text()};
}

void Form1::SelectProtocol(int index, bool reload) {
    // Selecting the entry already selected runs nothing; a rewritten protocol must be read
    // again all the same.
    if (reload && Protocol.ListIndex() == index) {
        Protocol_Click();
    } else {
        Protocol.SetListIndex(index);
    }
}

void Form1::SetPulseLength(const std::string& text) { SendPulse.SetText(text); }

NewProtocol& Form1::ProtocolEditor() {
    if (!m_newProtocol) {
        m_newProtocol = ui::Make<NewProtocol>(Host(), m_engine, *this);
        AttachProtocolEditor(m_newProtocol.get());
    }
    return *m_newProtocol;
}

void Form1::FileNewMenu_Click() { ProtocolEditor().NewProtocolMenu(); }

void Form1::EditMenu_Click() { ProtocolEditor().EditProtocolMenu(); }

void Form1::ProtoDeleteMenu_Click() { ProtocolEditor().DeleteProtocolMenu(); }

}  // namespace zent::manager
