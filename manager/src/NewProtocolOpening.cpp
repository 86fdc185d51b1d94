// Opening the protocol editor: the manager steps aside, the boxes are seeded from the
// recording on show or from the file, and the manager comes back however the dialog ends.
#include <algorithm>
#include <cctype>
#include <string>

#include "NewProtocolEntry.h"
#include "zent/engine/ConfigText.h"
#include "zent/engine/DecodeTypes.h"
#include "zent/engine/ZentMod.h"
#include "zent/manager/NewProtocol.h"

namespace zent::manager {
namespace {

constexpr const char* kCannotOpenMessage =
    "Error in the configuration file\r\nThe Protocol Form can not be opened";
// The gap before repetitions that a recording of each known family suggests.
constexpr std::int16_t kRecordedRepeat[] = {50, 40, 90};
constexpr std::int16_t kRecordedGap = 50;

// An optional sign and digits, nothing else: the whole-number form GREPEAT must have.
bool IsWholeNumber(std::string_view value) {
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) value.remove_prefix(1);
    return !value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) {
        return std::isdigit(c) != 0;
    });
}

std::int16_t GRepeatOfSyncType(std::string_view syncType) {
    const std::string_view sync = engine::TrimmedView(syncType);
    if (sync == "0") return 0;
    if (sync == "1") return 1;
    return kRecordedGap;
}

}  // namespace

void NewProtocol::OpenDialog() {
    ui::Form& manager = m_owner.ManagerWindow();
    manager.SetEnabled(false);
    manager.StepAside();
    try {
        m_savedProtocolIndex = m_owner.SelectedProtocol();
        FillKindList();
        if (CanSeedFromRecording()) {
            SeedFromRecording();
        } else if (!FillFromFile()) {
            Host().MsgBox(kCannotOpenMessage);
            if (m_savedProtocolIndex >= 0) m_owner.SelectProtocol(m_savedProtocolIndex, false);
            Unload();
        }
        if (Loaded()) Host().ShowModal(*this);
    } catch (...) {
        Unload();
        BringManagerBack();
        throw;
    }
    BringManagerBack();
}

void NewProtocol::BringManagerBack() {
    ui::Form& manager = m_owner.ManagerWindow();
    manager.SetEnabled(true);
    if (!manager.Visible()) manager.Show();
}

void NewProtocol::FillKindList() {
    GProtoIn.Clear();
    for (const char* kind : kKindNames) GProtoIn.AddItem(kind);
}

bool NewProtocol::CanSeedFromRecording() const {
    if (!engine::SameText(m_engine.CurrentProtocol, "Recorded")) return false;
    const RecordingFields recording = m_owner.Recording();
    return !engine::TrimmedView(recording.Code).empty() &&
           !engine::TrimmedView(recording.BitCount).empty();
}

void NewProtocol::SeedFromRecording() {
    const RecordingFields recording = m_owner.Recording();
    // The recording's repetition values go to the engine's protocol values only; the boxes
    // take the kind's.
    engine::ProtocolDefinition& values = m_engine.Protocol;
    values.Repeat = engine::SameText(engine::TrimmedView(recording.Repeat), "y") ? kRecordedGap : 0;
    values.GRepeat = GRepeatOfSyncType(recording.SyncType);
    const std::int16_t family = m_engine.GenericKind;
    if (family >= engine::kFamilyPulseDistance && family <= engine::kFamilyBiphase) {
        GProtoIn.SetListIndex(family);
        const KindDefaults defaults = DefaultsOfKind(family);
        values.BitG = defaults.BitG;
        values.Bit0 = defaults.Bit0;
        values.Bit1 = defaults.Bit1;
        RepeatIn.SetText(std::to_string(kRecordedRepeat[family]));
    } else if (family == engine::kFamilyUnknown) {
        GProtoIn.SetListIndex(kCustomKind);
    }
    SendPlsIn.SetText(recording.PulseLength);
    BitGIn.SetText(values.BitG);
    Bit0In.SetText(values.Bit0);
    Bit1In.SetText(values.Bit1);
}

bool NewProtocol::FillFromFile() {
    const std::string section = Editing() ? m_engine.CurrentProtocol : "Template";
    const std::string& text = m_engine.ConfigText;
    const engine::Position header = engine::FindAfter("[" + section + "]", text, 1);
    if (header == 0 || engine::FindAfter("#", text, header) == 0) return false;
    engine::ProtocolDefinition def;
    // Only the boxes take what is read: the engine's generic kind stays the decoder's or the
    // selected protocol's.
    const std::int16_t kind = m_engine.GenericKind;
    const engine::Position past = m_engine.ReadProtocolDefinition(section, def, 1);
    m_engine.GenericKind = kind;
    if (past == 0 || !IsWholeNumber(engine::LineValueAt(text, past))) return false;
    if (def.Gproto < 0 || def.Gproto >= GProtoIn.ListCount()) return false;

    ProtDesc.SetText(def.Description);
    GProtoIn.SetListIndex(def.Gproto);  // the kind's defaults first; the file's values win
    SendPlsIn.SetText(std::to_string(def.SendPls));
    RepeatIn.SetText(std::to_string(def.Repeat));
    BitGIn.SetText(def.BitG);
    Bit0In.SetText(def.Bit0);
    Bit1In.SetText(def.Bit1);
    GRepeatIn.SetText(std::to_string(def.GRepeat));
    if (Editing()) {
        CProtIn.SetText(section);
        CProtIn.SetLocked(true);
    } else {
        CProtIn.SetText("NewProtocol");
        ProtDesc.SetText("");
        CProtIn.SetLocked(false);
    }
    return true;
}

}  // namespace zent::manager
