// The protocol editor's menu actions and buttons: a kind's defaults, Save with its checks,
// question and write, Cancel, and the delete of a protocol.
#include "zent/manager/NewProtocol.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "NewProtocolEntry.h"
#include "zent/engine/ConfigText.h"
#include "zent/engine/ProtocolSectionText.h"
#include "zent/engine/ZentMod.h"
#include "zent/host/Failure.h"

namespace zent::manager {
namespace {

const std::string kLineBreak(engine::kCrLf);
constexpr const char* kConfigErrorMessage = "Error in the configuration file";
constexpr const char* kRecordedMessage =
    "Recorded is a virtual protocol used to test new commands before save.";

bool IsTemplate(std::string_view name) { return engine::SameText(name, "Template"); }
bool IsRecorded(std::string_view name) { return engine::SameText(name, "Recorded"); }

// The parameter is taken by value, so callers such as TrimBox can pass a temporary and the
// caller's own string stays as it was.
std::string Trimmed(std::string text) { return engine::TrimText(text); }

// The box's text trimmed in the box itself.
std::string TrimBox(ui::TextBox& box) {
    box.SetText(Trimmed(box.Text()));
    return box.Text();
}

// The text for a message box: the Description of a host::Failure, what() for other exceptions. The
// cast goes through a pointer, so a type that does not match gives null and falls through instead
// of throwing.
std::string DescriptionOf(const std::exception& failure) {
    if (const auto* known = dynamic_cast<const host::Failure*>(&failure)) return known->Description;
    return failure.what();
}

}  // namespace

NewProtocol::NewProtocol(ui::UiHost& host, engine::ZentMod& engine, ProtocolEditorOwner& owner)
    : Form(host, "NewProtocol"), m_engine(engine), m_owner(owner) {
    LayOut();
    GProtoIn.OnClick = [this] { GProtoIn_Click(); };
    CreateButton.OnClick = [this] { CreateButton_Click(); };
    CancelButton.OnClick = [this] { CancelButton_Click(); };
}

// Runs a menu or button action and turns a std::exception that escapes it into a message box. The
// rest of the action is skipped, and steps already done stay done, so each action puts its checks
// before its changes.
template <class Action>
void NewProtocol::Guarded(Action&& action) {
    try {
        action();
    } catch (const std::exception& failure) {
        Host().MsgBox(DescriptionOf(failure), ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Critical);
    }
}

// False means nothing was saved, and the caller must stop there. A false result from the engine
// shows notFoundMessage, or nothing when that is null; an exception is reported here with its own
// text and does not reach Guarded.
bool NewProtocol::EditAndSave(const std::function<bool()>& edit, const char* notFoundMessage) {
    try {
        // Applied to the freshest file under the writers' lock, undone when the save fails, so
        // that a second try writes once.
        if (!m_engine.EditAndSave([&edit](engine::ZentMod&) { return edit(); },
                                  engine::ZentMod::OnSaveFailure::UndoEdit)) {
            if (notFoundMessage != nullptr) Host().MsgBox(notFoundMessage);
            return false;
        }
        return true;
    } catch (const std::exception& failure) {
        Host().MsgBox("The configuration file could not be saved." + kLineBreak +
                          DescriptionOf(failure),
                      ui::MsgBoxButtons::OkOnly, ui::MsgBoxIcon::Critical);
        return false;
    }
}

// --- the menus --------------------------------------------------------------------------------

void NewProtocol::NewProtocolMenu() {
    // Set before OpenDialog, because the mode decides whether the boxes are filled from Template
    // or from the selected protocol's section.
    m_protocolEditMode = kNewProtocolMode;
    Guarded([this] { OpenDialog(); });
}

void NewProtocol::EditProtocolMenu() {
    Guarded([this] {
        // CurrentProtocol takes the selection even when the edit is then refused. With nothing
        // selected it becomes empty, which is neither Template nor Recorded, so OpenDialog runs
        // and looks for a section with an empty name.
        m_engine.CurrentProtocol = SelectedEntry();
        if (IsTemplate(m_engine.CurrentProtocol)) {
            Host().MsgBox("The Template protocol cannot be edited");
        } else if (IsRecorded(m_engine.CurrentProtocol)) {
            Host().MsgBox(kRecordedMessage);
        } else {
            m_protocolEditMode = kEditProtocolMode;
            OpenDialog();
        }
    });
}

void NewProtocol::DeleteProtocolMenu() {
    m_protocolEditMode = kDeleteProtocolMode;
    Guarded([this] {
        // The name is copied once, so the question and the deletion use the same protocol even
        // though the list is refilled later.
        const std::string name = SelectedEntry();
        if (IsTemplate(name)) {
            Host().MsgBox("The Template protocol cannot be deleted");
            return;
        }
        if (IsRecorded(name)) {
            Host().MsgBox(kRecordedMessage);
            return;
        }
        const std::string question =
            "Do you want to delete the protocol " + name + " from the current configuration file?";
        if (Host().MsgBox(question, ui::MsgBoxButtons::YesNo) != ui::MsgBoxResult::Yes) return;
        // No message is passed for a section that is not found: the action just ends. After any
        // failure the list and the selection stay as they are.
        if (!EditAndSave([&] { return m_engine.DeleteProtocolSection(name); }, nullptr)) return;
        // Refill first: index 0 must mean the first entry of the list without the deleted
        // protocol.
        m_owner.RefillProtocolList();
        m_owner.SelectProtocol(0, true);
        // The selection's PROTOCOL= line.
        m_engine.SaveConfig();
    });
}

// The selected protocol's name, or an empty string when nothing is selected or the index is past
// the end of the list. The negative test comes first, since -1 cast to size_t would be a huge
// index.
std::string NewProtocol::SelectedEntry() const {
    const std::vector<std::string> entries = m_owner.ProtocolEntries();
    const int selected = m_owner.SelectedProtocol();
    if (selected < 0 || static_cast<std::size_t>(selected) >= entries.size()) return {};
    return entries[static_cast<std::size_t>(selected)];
}

// --- the dialog -------------------------------------------------------------------------------

void NewProtocol::GProtoIn_Click() { ShowKindDefaults(GProtoIn.ListIndex()); }

// Overwrites all six parameter boxes, typed values included; name and description are left alone.
// An index of -1, no kind chosen, shows NEC's values, the fallback of DefaultsOfKind.
void NewProtocol::ShowKindDefaults(int kind) {
    const KindDefaults defaults = DefaultsOfKind(kind);
    SendPlsIn.SetText(std::to_string(defaults.SendPls));
    RepeatIn.SetText(std::to_string(defaults.Repeat));
    GRepeatIn.SetText(std::to_string(defaults.GRepeat));
    Bit0In.SetText(defaults.Bit0);
    Bit1In.SetText(defaults.Bit1);
    BitGIn.SetText(defaults.BitG);
}

void NewProtocol::CreateButton_Click() {
    Guarded([this] {
        // The values fill ProtocolBoxes by position, and nearly all are strings, so a swapped pair
        // would still compile. TrimBox also writes the trimmed text back to the screen, while the
        // three bit patterns are trimmed only in the copy.
        const ProtocolBoxes boxes{TrimBox(CProtIn),   TrimBox(ProtDesc),       GProtoIn.ListIndex(),
                                  TrimBox(SendPlsIn), TrimBox(RepeatIn),       Trimmed(BitGIn.Text()),
                                  Trimmed(Bit0In.Text()), Trimmed(Bit1In.Text()), TrimBox(GRepeatIn)};
        const CheckedProtocol checked =
            CheckProtocolBoxes(boxes, !Editing(), m_owner.ProtocolEntries());
        // A refusal leaves the dialog open with its boxes filled, so the person can correct the
        // one value and save again.
        if (!checked.Refusal.empty()) {
            Host().MsgBox(checked.Refusal);
            return;
        }
        const engine::ProtocolDefinition& def = checked.Definition;
        // The order matters: the file is written only after a Yes. A No or a failed write returns
        // with the dialog still open.
        if (!Confirmed(def) || !WriteProtocol(def)) return;
        // The protocol is already in the file here. An index of -1 only leaves the manager's
        // selection alone; the dialog still closes.
        const int index = IndexToSelect(def);
        if (index >= 0) m_owner.SelectProtocol(index, true);
        Unload();
        // OpenDialog calls this again once the modal dialog ends. The repeat does no harm, as the
        // window is shown only when it is not visible.
        BringManagerBack();
        m_owner.SetPulseLength(std::to_string(def.SendPls));
        // The selection's PROTOCOL= line.
        m_engine.SaveConfig();
    });
}

bool NewProtocol::Confirmed(const engine::ProtocolDefinition& def) {
    const std::string question =
        Editing() ? "The new parameters of the selected protocol are:" + kLineBreak +
                        engine::ProtocolParameterLines(def) + kLineBreak + kLineBreak + "Do you want to save it?"
                  : "A new protocol with the following parameters will be created:" + kLineBreak +
                        engine::NewProtocolSectionText(def) + kLineBreak + "Do you want to save it?";
    return Host().MsgBox(question, ui::MsgBoxButtons::YesNo) == ui::MsgBoxResult::Yes;
}

// A name box locked by FillFromFile keeps def.Name equal to the section that was opened, so the
// change finds its block by that name. A false result from either edit shows the configuration
// error.
bool NewProtocol::WriteProtocol(const engine::ProtocolDefinition& def) {
    return EditAndSave(
        [&] {
            return Editing() ? m_engine.ChangeProtocolBlock(def.Name, def)
                             : m_engine.AddProtocolSection(def);
        },
        kConfigErrorMessage);
}

// An edit keeps the list as it was, so the index saved by OpenDialog still fits. A new protocol
// needs the refilled list: with entries MyAmp, MyTv, Template and the name MyTv the result is 1.
int NewProtocol::IndexToSelect(const engine::ProtocolDefinition& def) {
    if (Editing()) return m_savedProtocolIndex;
    // Positions in the text count from 1, so 0 means not found. The list is then not refilled.
    if (engine::FindAfter("[General]", m_engine.ConfigText, 1) == 0) {
        Host().MsgBox(kConfigErrorMessage);
        return -1;
    }
    m_owner.RefillProtocolList();
    // The new section stands just before Template; its name is in the list once.
    const std::vector<std::string> entries = m_owner.ProtocolEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (engine::SameText(entries[i], def.Name)) return static_cast<int>(i);
    return -1;
}

// Puts back the selection that OpenDialog saved, unless the current protocol is Recorded or
// nothing was selected. Nothing is written to the file.
void NewProtocol::CancelButton_Click() {
    if (!IsRecorded(m_engine.CurrentProtocol) && m_savedProtocolIndex >= 0)
        m_owner.SelectProtocol(m_savedProtocolIndex, false);
    BringManagerBack();
    Unload();
}

}  // namespace zent::manager
