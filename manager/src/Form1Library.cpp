// The command library: a recorded and validated code stored under a new name in the current
// protocol, and a stored command deleted. Names and codes are compared whole: a name that
// only occurs inside a longer name or a parameter line is free, and a code that only begins
// a longer stored code is new.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "Form1Editing.h"
#include "zent/engine/ConfigText.h"
#include "zent/engine/NameRules.h"
#include "zent/engine/SectionReader.h"
#include "zent/engine/ZentMod.h"
#include "zent/manager/CommandStore.h"
#include "zent/manager/Form1.h"

namespace zent::manager {
// The handlers of the command library, the protocol editor's menus, the calibration and
// ProcDelay entries and the test send.
void Form1::ConnectEditingHandlers() {
    SaveCmdButton.OnClick = [this] { ShowingFailure(Host(), [this] { SaveCmdButton_Click(); }); };
    DeleteCmdButton.OnClick = [this] { ShowingFailure(Host(), [this] { DeleteCmdButton_Click(); }); };
    SendButton.OnClick = [this] { ShowingFailure(Host(), [this] { SendButton_Click(); }); };
    FileNewMenu.OnClick = [this] { FileNewMenu_Click(); };
    EditMenu.OnClick = [this] { EditMenu_Click(); };
    ProtoDeleteMenu.OnClick = [this] { ProtoDeleteMenu_Click(); };
    CalibrationMenu.OnClick = [this] { ShowingFailure(Host(), [this] { CalibrationMenu_Click(); }); };
    MenuProcDelay.OnClick = [this] { ShowingFailure(Host(), [this] { MenuProcDelay_Click(); }); };
}

// --- store ------------------------------------------------------------------------------------

void Form1::SaveCmdButton_Click() {
    std::string code = CodeStr.Text();
    engine::TrimText(code);
    if (const std::string refusal = StoreRefusal(m_engine, m_engine.CurrentProtocol, code); !refusal.empty()) {
        Host().MsgBox(refusal);
        return;
    }
    const std::string name = AskCommandName();
    if (name.empty()) return;

    const StoreResult stored = StoreCommand(m_engine, m_engine.CurrentProtocol, code, name);
    if (!stored.Stored) {
        if (stored.SaveFailed) Host().MsgBox(stored.Message, ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Exclamation);
        else Host().MsgBox(stored.Message);
        return;
    }
    CodeStr.SetBackColor(ui::kButtonFace);
    IRCommand.SetCaption(LiteralCaption(m_engine.CurrentProtocol + "&" + name));
    ShowStoredCommand(name);
    // After the list was filled, so that it still shows the placeholder.
    RemovePlaceholder(m_engine, name);
}

std::string Form1::AskCommandName() {
    for (;;) {
        std::string name = Host().InputBox(
            "Enter the name for the new command.\r\n" + std::string(kNameRule), "Input new command name", "");
        // A blank answer names nothing, like Cancel.
        if (engine::TrimmedView(name).empty()) return {};
        const std::string refusal = NameRefusal(m_engine, m_engine.CurrentProtocol, name);
        if (refusal.empty()) return name;
        Host().MsgBox(refusal);
    }
}

void Form1::ShowStoredCommand(const std::string& name) {
    SelectEntry(Protocol, m_engine.CurrentProtocol);
    LoadCommandList();
    SelectEntry(SendCmd, name);
}

// --- delete -----------------------------------------------------------------------------------

void Form1::DeleteCmdButton_Click() {
    const std::string refusal = ReservedProtocolRefusal(m_engine.CurrentProtocol);
    if (!refusal.empty()) {
        Host().MsgBox(refusal);
        return;
    }
    if (SendCmd.ListIndex() < 0) return;
    const std::string name = SendCmd.Text();
    m_engine.CurrentCommand = name;
    if (name == kPlaceholderName && m_engine.CountCommands() - 1 <= 0) {
        Host().MsgBox("There are no more commands to delete");
        return;
    }
    if (Host().MsgBox("Do you want to delete the command " + name + " from the current protocol?",
                      ui::MsgBoxButtons::YesNo) != ui::MsgBoxResult::Yes) {
        return;
    }
    const std::string before = m_engine.ConfigText;
    const engine::Position lineStart =
        engine::CommandLineStart(m_engine.ConfigText, m_engine.CurrentProtocol, name);
    if (!m_engine.DeleteCommand()) return;
    if (!SaveEdit(before)) return;
    // A section keeps at least one command line; in the text only, saved with the next save.
    if (m_engine.CountCommands() == 0) {
        m_engine.ConfigText = engine::InsertText(
            m_engine.ConfigText, std::string(kPlaceholderCode) + "," + kPlaceholderName + "\r\n", lineStart);
    }
    LoadCommandList();
}

// --- saving -----------------------------------------------------------------------------------

bool Form1::SaveEdit(const std::string& textBefore) {
    try {
        m_engine.SaveConfig();
        return true;
    } catch (const std::exception& e) {
        // The window goes on with the text the file still holds.
        m_engine.ConfigText = textBefore;
        TellSaveFailure(Host(), m_engine.ConfigPath(), e);
        return false;
    }
}

}  // namespace zent::manager
