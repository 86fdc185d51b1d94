// The command library: a recorded and validated code stored under a new name in the current
// protocol, and a stored command deleted. Names and codes are compared whole: a name that
// only occurs inside a longer name or a parameter line is free, and a code that only begins
// a longer stored code is new.
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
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

namespace {

std::int16_t CommandCountOf(engine::ZentMod& engine, const std::string& protocol) {
    const std::string protocolBefore = std::exchange(engine.CurrentProtocol, protocol);
    const std::int16_t count = engine.CountCommands();
    engine.CurrentProtocol = protocolBefore;
    return count;
}

// The placeholder line where the section's commands begin: the start of the line after its
// GREPEAT line and the blank line (or the next header, should they be missing). Only while the
// section holds no command, so that it applies to a fresher text as well.
bool PutPlaceholderBack(engine::ZentMod& engine, const std::string& protocol) {
    if (CommandCountOf(engine, protocol) != 0) return false;
    std::string& text = engine.ConfigText;
    engine::Position p = engine::FindAfter("[General]", text, 1);
    if (p != 0) p = engine::FindAfter("[" + protocol + "]", text, p);
    if (p == 0) return false;
    const std::size_t header = static_cast<std::size_t>(p) - 1;
    std::size_t next = text.find("\n[", header);
    next = next == std::string::npos ? text.size() : next + 1;
    std::size_t at = next;
    const std::size_t grepeat = engine::FindAfter("GREPEAT=", text, p);
    if (grepeat != 0 && grepeat - 1 < next) {
        const std::size_t lineEnd = text.find('\n', grepeat - 1);
        if (lineEnd != std::string::npos && lineEnd + 1 < next) {
            at = lineEnd + 1;
            // Past the blank line that follows the parameters.
            if (text.compare(at, 2, "\r\n") == 0 && at + 2 <= next) at += 2;
        }
    }
    text = engine::InsertText(text, std::string(kPlaceholderCode) + "," + kPlaceholderName + "\r\n",
                              engine::CheckedPosition(static_cast<long long>(at) + 1));
    return true;
}

}  // namespace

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

    const std::optional<bool> stored = SaveEdit(
        [protocol = m_engine.CurrentProtocol, code, name](engine::ZentMod& engine) {
            return engine.AddCommandLine(protocol, code, name);
        });
    if (!stored) return;
    if (!*stored) {
        Host().MsgBox("Error in the configuration file");
        return;
    }
    m_engine.CurrentCommand = name;
    m_engine.ValidationState.Validated = false;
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
    const std::string protocol = m_engine.CurrentProtocol;
    const std::optional<bool> deleted = SaveEdit([protocol, name](engine::ZentMod& engine) {
        return DeleteNamedCommand(engine, protocol, name);
    });
    if (!deleted || !*deleted) return;
    // A section keeps at least one command line; in the text only, saved with the next save.
    if (m_engine.CountCommands() == 0) m_engine.EditUnsaved([protocol](engine::ZentMod& engine) {
        return PutPlaceholderBack(engine, protocol);
    });
    m_engine.CurrentCommand = name;
    LoadCommandList();
}

// --- saving -----------------------------------------------------------------------------------

std::optional<bool> Form1::SaveEdit(const std::function<bool(engine::ZentMod&)>& edit) {
    // An edit that cannot be made (an overflow) is the handler's failure, not the save's.
    bool editFailed = false;
    const auto guarded = [&edit, &editFailed](engine::ZentMod& engine) {
        try {
            return edit(engine);
        } catch (...) {
            editFailed = true;
            throw;
        }
    };
    try {
        return m_engine.EditAndSave(guarded, engine::ZentMod::OnSaveFailure::UndoEdit);
    } catch (const std::exception& e) {
        if (editFailed) throw;
        // The window goes on with the text the file still holds.
        TellSaveFailure(Host(), m_engine.ConfigPath(), e);
        return std::nullopt;
    }
}

}  // namespace zent::manager
