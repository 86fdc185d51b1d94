// The engine of one plug-in: the configuration text and everything the plug-in's forms and
// controls share. Each plug-in owns exactly one; tests make as many as they like.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "zent/engine/ConfigText.h"
#include "zent/engine/DecodeTypes.h"
#include "zent/engine/EngineTypes.h"
#include "zent/engine/FileIdentity.h"

namespace zent::driver { class Kavrin; }

namespace zent::engine {

// The [General] keys of a configuration text read into settings, as ZentMod::ReadGeneralSettings
// reads them (the same order, stops and ranges). Returns the keys read.
std::int16_t ReadGeneralSettingsFrom(std::string_view text, GeneralSettings& settings);

class ZentMod {
public:
    ZentMod(std::filesystem::path folder, driver::Kavrin& driver)
        : m_folder(std::move(folder)), m_configPath(m_folder / m_configFileName), m_driver(driver) {}
    // A configuration file of another name in the folder (tools and tests).
    ZentMod(std::filesystem::path folder, driver::Kavrin& driver, std::string configFileName)
        : m_folder(std::move(folder)), m_configFileName(std::move(configFileName)),
          m_configPath(m_folder / m_configFileName), m_driver(driver) {}

    ZentMod(const ZentMod&) = delete;
    ZentMod& operator=(const ZentMod&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }
    // Made once: the freshness check looks at it at every use.
    const std::filesystem::path& ConfigPath() const { return m_configPath; }
    driver::Kavrin& Driver() { return m_driver; }

    // --- configuration file -------------------------------------------------------------
    std::string ConfigText;
    GeneralSettings Settings;

    // Names of the command being looked up, sent, saved or deleted.
    std::string CurrentProtocol;
    std::string CurrentCommand;

    // --- send state ---------------------------------------------------------------------
    std::int16_t CurrentZone = 0;
    bool Toggle = false;
    std::string LastStatus;
    std::string LastStatusColour;
    // The seven protocol values of the last send. Protocol.Gproto is not used: the generic
    // kind lives in GenericKind, which the decoder's family shares.
    ProtocolDefinition Protocol;
    std::string Trailer;

    // --- decoder state ------------------------------------------------------------------
    // The generic kind read from GPROTO by a send, or the CodingFamily written by a
    // successful timing analysis; whichever was set last.
    std::int16_t GenericKind = 0;
    std::int16_t UnitLength = 0;
    RunUnits Units;  // what runs are quantised against: the unit and the receiver's stretch

    // --- remote manager flags -----------------------------------------------------------
    std::int16_t PluginMode = 0;      // 1 = opened by the plug-in
    std::int16_t ReceiverKind = 0;    // 0 standard DCD receiver, 1 IRMouse receiver
    CodeValidation ValidationState;   // whether the code on show may be stored or sent
    RecordingState Recording;         // the last recording, kept for the view

    // --- configuration file operations ------------------------------------------------------
    // ConfigText = the whole file, LF-only line ends brought to CR LF. A missing, unreadable,
    // binary (NUL bytes) or oversized file raises ZentError and leaves ConfigText empty.
    void LoadConfig();
    // The same load from a text in memory (fuzzing, tests): the same checks and line ends.
    void LoadConfigText(const std::string& raw);
    // Drops everything after the last ']', replaces the file atomically with ConfigText and
    // CR LF, then appends CR LF to ConfigText. Under the writers' lock, and onto the freshest
    // file: when another writer changed it since it was read, it is read again and this
    // copy's unsaved edits are applied to it first. A text the file already holds is not
    // written. A file removed while in use is not created again (ZentError, file not found).
    // On failure (the overflow error included, when the file would be longer than a load
    // accepts) raises ZentError, the file stays as it was and ConfigText keeps the edits.
    void SaveConfig();

    // --- one configuration for every reader and writer ------------------------------------
    // An edit of ConfigText, written so that it can be applied again to a fresher text (it
    // searches for what it changes); false when it does not apply.
    using ConfigEdit = std::function<bool(ZentMod&)>;
    enum class OnSaveFailure { KeepEdit, UndoEdit };
    // Reads the file again when it is no longer the one this copy was read from (its
    // identity: inode, size, times) and applies the unsaved edits to the new text. A
    // [General] setting another writer changed in the file is taken into Settings; the
    // others keep their values here, changed or not. A copy
    // that was never read from the file, or that was set directly, stays as it is; so does
    // the copy when the file is gone or cannot be loaded. True when it read the file.
    bool RefreshConfig();
    // RefreshConfig whatever the identity says: the host was asked to read the file again,
    // and a file system with coarse times (FAT keeps two seconds) shows an edit of the same
    // size as the same file. The same rules for the copy; true when it read the file.
    bool ReloadConfig();
    // The edit applied to the freshest text and kept in memory only: a later re-read applies
    // it again, the next save writes it. False (nothing kept) when it does not apply.
    bool EditUnsaved(const ConfigEdit& edit);
    // Under the writers' lock: the freshest text, the edit, the save. False when the edit does
    // not apply (nothing written). A failed save is raised, with the edit kept or undone.
    bool EditAndSave(const ConfigEdit& edit, OnSaveFailure onFailure);
    // Whether the file this copy was read from has since been removed.
    bool ConfigFileMissing() const { return m_fileMissing; }
    // How often a save wrote the file (not counting the saves that found it unchanged).
    std::size_t ConfigWrites() const { return m_configWrites; }
    // Empty, or why the last save, although the file was replaced, may not survive a crash.
    const std::string& LastSaveWarning() const { return m_lastSaveWarning; }

    // Replaces the rest of the line after the character at p (just past "KEY=") with the
    // trimmed value; false when no line end follows.
    bool ReplaceLineValue(Position p, const std::string& value);
    // Rewrites one [General] key and saves; false (nothing written) when the key is missing.
    bool SetGeneralKey(const std::string& key, const std::string& value);
    // The same key rewritten in ConfigText only; false when the key is missing.
    bool ReplaceGeneralKey(const std::string& key, const std::string& value);
    // One setter a [General] setting: sets the value in Settings and writes its key, saving
    // the file (a save failure is thrown; ConfigText keeps the edit). False when the key is
    // missing, and then only Settings changed.
    bool SetComPort(std::int32_t port);
    bool SetProtocolIndex(std::int16_t index);
    bool SetProcDelay(std::int16_t procDelay);
    bool SetInterfaceType(std::int32_t interfaceType);
    bool SetBeepOn(bool on);
    bool SetZonboEnabled(std::int16_t zonbo);
    // Reads the [General] keys in their order into Settings; needs "[END]" first. The first
    // key not found (or a number out of its range) ends the reading. Returns the keys read.
    std::int16_t ReadGeneralSettings();

    // Reads a protocol section found from start; fills def (with the description) and sets
    // GenericKind as soon as GPROTO= is read. Returns the position just past "GREPEAT=", or 0 when the header or a key is
    // missing or a number is out of its range.
    Position ReadProtocolDefinition(const std::string& name, ProtocolDefinition& def,
                                    Position start = 1);
    // The section names after [General] up to [END] (Template included).
    std::vector<std::string> ListProtocols() const;
    // Command lines of CurrentProtocol.
    std::int16_t CountCommands() const;
    // Removes the line of CurrentCommand from CurrentProtocol's section; the caller saves.
    bool DeleteCommand();
    // Finds the stored command with exactly this code (RC5: the toggle bit stored as 0) and
    // sets CurrentProtocol and CurrentCommand.
    bool LookupCode(const std::string& bits);

    // --- writers' text edits (the caller saves) ---------------------------------------------
    // A new protocol section, with the placeholder command, before [Template].
    bool AddProtocolSection(const ProtocolDefinition& def);
    // The description and parameter lines of an existing section rewritten from def.
    bool ChangeProtocolBlock(const std::string& name, const ProtocolDefinition& def);
    // The whole section with its commands removed (not General, Template or END).
    bool DeleteProtocolSection(const std::string& name);
    // "<code>,<command>" appended after the section's last command line.
    bool AddCommandLine(const std::string& protocol, const std::string& code,
                        const std::string& command);

    // --- command sending ----------------------------------------------------------------------
    // Sets CurrentProtocol and CurrentCommand from "PROTOCOL&COMMAND", split at the first '&';
    // both cleared unless both names are non-empty.
    void SplitCommandReference(const std::string& reference);
    // Sends CurrentCommand of CurrentProtocol, selecting CurrentZone first when the Zonbo
    // interface is on; returns LastStatus.
    std::string SendCommand();
    // Slots for the data bits with the current protocol values; for RC5 the toggle bit of
    // bits is rewritten from Toggle, which flips. Empty when one frame would be longer than
    // kLongestFrameSlots.
    std::string BuildPulseString(std::string& bits);
    static constexpr std::size_t kLongestFrameSlots = 1'000'000;
    // True when the Zonbo interface echoed the zone; at most four tries.
    bool SelectZone(std::int16_t zone);
    // "Last operation status: <message>" CR LF, and LastStatusColour; empty for other codes.
    std::string StatusLine(std::int16_t code);

    // --- the serial port ------------------------------------------------------------------
    // Calls OpenCom(Settings.ComPort) up to tries times, stopping at the first result 1 and
    // waiting kPortRetryWaitMicros after every other result; true when the last call opened it.
    bool OpenComWithRetries(std::int16_t tries);
    static constexpr std::int32_t kPortRetryWaitMicros = 200000;
    // RTS on and TxD off: the receiver powered, the TxD transmitter quiet.
    void SetIdleLines();

    // --- receiver capture ---------------------------------------------------------------------
    // Whether the receiver line reads its idle level: 1 for the standard DCD receiver, 0 for
    // the IRMouse receiver, as InterfaceType names the kind.
    bool ReceiverIdle();
    // The receive monitor's capture: the lines set for InterfaceType's receiver kind, then
    // the 510 zeroed bytes filled by IRMonitor (IRMonitorN for the IRMouse receiver).
    std::string CaptureMonitorSamples();
    // The recording view's capture for a ReceiverKind: the lines set, then the zeroed buffer
    // of kRecordingBytes filled by IRRecord (IRRecordN) for kRecordingBytes.
    RecordingCapture CaptureRecording(std::int16_t receiverKind);
    // Only the driver's recording call, into a buffer the caller keeps (the calibration
    // zeroes its buffer once and sets its lines itself).
    std::int16_t RecordInto(std::string& buffer, std::int32_t length, std::int16_t receiverKind);
    // The zone 1..8 the Zonbo interface reports for the command just received, or 9.
    std::int16_t QueryZone();

    // --- decoding operations ------------------------------------------------------------------
    // The timing analysis of the samples. True (family 99 included) writes the DecoderState:
    // GenericKind takes the CodingFamily, so the next send's kind changes too, and UnitLength.
    // False leaves both as they were.
    bool AnalyseTiming(const std::string& samples);
    // The frame and symbol steps with the DecoderState's unit length (and family).
    std::optional<std::string> BuildMonitorFrame(const std::string& samples) const;
    // Whether code, read from the first of frames (the capture's first two), stands: for the
    // families that repeat whole frames the second gives it too; where there is none, and for
    // the others, the first gives it however its runs are rounded.
    bool FrameConfirmed(const std::string& samples, const std::vector<std::string>& frames,
                        const std::string& code) const;
    std::string BuildRecordingSymbols(const std::string& samples, RunLengths* runs = nullptr) const;
    // The monitor pipeline on a 510-byte capture (or the trimmed one): the code that passed the
    // bit-count check, or why there is none. Finding the stored command is the caller's.
    MonitorDecode DecodeMonitorCapture(const std::string& capture);
    // The RC6 reading of the samples, or std::nullopt when they hold no whole RC6 frame (the
    // described families are then tried); a reading sets the decoder state to RC6.
    std::optional<MonitorDecode> DecodeRc6Capture(const std::string& samples);
    std::optional<DecodedCommand> DecodeRc6Recording(const std::string& samples);
    // The first two RC6 frames of the samples; when there is one, the decoder state is RC6's.
    std::vector<Rc6Frame> TakeRc6Frames(const std::string& samples);
    // The recording pipeline on a trimmed recording, ending with LookupCode.
    DecodedCommand DecodeRecordedCommand(const std::string& recording);

private:
    std::string SendStoredCommand();
    // LastStatus for the code, the error beep; returns LastStatus.
    std::string FailSend(std::int16_t code);

    void AdoptFileText(std::string fresh);
    // The file read again as it is now (identity), the unsaved edits applied to it.
    bool ReadFileAgain(const FileIdentity& identity);
    void TakeSettingsChangedIn(const std::string& before, const std::string& after);
    void ReplayUnsavedEdits();
    void SaveLocked();
    void RemoveLeftoversOnce();

    std::filesystem::path m_folder;
    std::string m_configFileName = "tovrel.cfg";
    std::filesystem::path m_configPath;
    driver::Kavrin& m_driver;

    // What the file held when this copy last read or wrote it, and how to tell it changed.
    std::string m_fileText;
    FileIdentity m_fileIdentity;
    bool m_fileRead = false;
    bool m_fileMissing = false;
    bool m_leftoversRemoved = false;
    // ConfigText as the load and the edits left it; another value means it was set directly.
    std::string m_expectedText;
    std::vector<ConfigEdit> m_unsavedEdits;
    std::size_t m_configWrites = 0;
    std::string m_lastSaveWarning;
};

}  // namespace zent::engine
