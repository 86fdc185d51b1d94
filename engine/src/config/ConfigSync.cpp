// One configuration for both plug-ins and every other writer: each copy notices that the file
// changed since it was read and reads it again, and every save of ours applies its edits to the
// freshest file under the writers' lock, so no save writes back over a change it has not seen.
#include <exception>
#include <iostream>
#include <utility>

#include "ConfigFileText.h"
#include "zent/engine/FileReplace.h"
#include "FolderLock.h"
#include "zent/engine/ZentError.h"
#include "zent/engine/ZentMod.h"

namespace zent::engine {
namespace {

// Hidden beside the file, so a person's listing of the folder stays as it was.
std::filesystem::path LockFileOf(const std::filesystem::path& config) {
    return config.parent_path() / ("." + config.filename().string() + ".lock");
}

// Named after the file a save replaces, so that a writer through a link and one naming the
// file itself take one lock. A link that leads nowhere keeps it beside the link: its save
// then says why it cannot write.
std::filesystem::path WritersLockOf(const std::filesystem::path& config) {
    try {
        return LockFileOf(ReplacedPath(config));
    } catch (const ZentError&) {
        return LockFileOf(config);
    }
}

void Note(const std::filesystem::path& config, const std::string& what) {
    std::cerr << "zent: " << config.string() << ": " << what << std::endl;
}

}  // namespace

void ZentMod::LoadConfig() {
    RemoveLeftoversOnce();
    ConfigText.clear();
    m_expectedText.clear();
    // The identity first: a change made while reading is then seen at the next use.
    const FileIdentity identity = IdentityOf(ConfigPath());
    std::string fresh = ReadConfigFileText(ConfigPath());
    m_fileIdentity = identity;
    AdoptFileText(std::move(fresh));
}

bool ZentMod::RefreshConfig() {
    const FileIdentity identity = IdentityOf(ConfigPath());
    if (identity == m_fileIdentity) return false;
    return ReadFileAgain(identity);
}

bool ZentMod::ReloadConfig() { return ReadFileAgain(IdentityOf(ConfigPath())); }

bool ZentMod::ReadFileAgain(const FileIdentity& identity) {
    m_fileIdentity = identity;
    if (!m_fileRead) return false;
    if (!identity.Exists) {
        if (!m_fileMissing) Note(ConfigPath(), "removed; the copy in memory is kept and not written");
        m_fileMissing = true;
        return false;
    }
    std::string fresh;
    try {
        fresh = ReadConfigFileText(ConfigPath());
    } catch (const ZentError& failure) {
        // Kept until the file is usable again; a save then writes this copy.
        Note(ConfigPath(), std::string("not read again: ") + failure.what());
        m_fileText.clear();
        return false;
    }
    if (m_fileMissing) Note(ConfigPath(), "back again; read anew");
    m_fileMissing = false;
    if (ConfigText != m_expectedText) {
        // Set directly, not by an edit that could be applied again: it stays as it is.
        m_fileText = std::move(fresh);
        return false;
    }
    TakeSettingsChangedIn(m_fileText, fresh);
    AdoptFileText(std::move(fresh));
    return true;
}

void ZentMod::TakeSettingsChangedIn(const std::string& before, const std::string& after) {
    // Both read over the settings in use, so a key neither text holds compares equal.
    GeneralSettings old = Settings;
    GeneralSettings fresh = Settings;
    ReadGeneralSettingsFrom(before, old);
    ReadGeneralSettingsFrom(after, fresh);
    const auto take = [](const auto& was, const auto& now, auto& used) {
        if (was != now) used = now;
    };
    take(old.ComPort, fresh.ComPort, Settings.ComPort);
    take(old.ProtocolIndex, fresh.ProtocolIndex, Settings.ProtocolIndex);
    take(old.ProcDelay, fresh.ProcDelay, Settings.ProcDelay);
    take(old.InterfaceType, fresh.InterfaceType, Settings.InterfaceType);
    take(old.BeepOn, fresh.BeepOn, Settings.BeepOn);
    take(old.ZonboEnabled, fresh.ZonboEnabled, Settings.ZonboEnabled);
}

void ZentMod::AdoptFileText(std::string fresh) {
    m_fileRead = true;
    m_fileMissing = false;
    m_fileText = fresh;
    ConfigText = std::move(fresh);
    ReplayUnsavedEdits();
}

void ZentMod::ReplayUnsavedEdits() {
    std::vector<ConfigEdit> kept;
    std::exception_ptr failure;
    for (ConfigEdit& edit : m_unsavedEdits) {
        const std::string before = ConfigText;
        bool applied = false;
        try {
            applied = edit(*this);
        } catch (const ZentError&) {
            // An edit that would overflow the fresher text: dropped below.
        } catch (...) {
            // Any other failure drops the edit too, its change undone; the others are still
            // applied, so the copy stays whole before the failure is raised.
            ConfigText = before;
            if (!failure) failure = std::current_exception();
        }
        if (applied) {
            kept.push_back(std::move(edit));
        } else {
            Note(ConfigPath(), "an unsaved change no longer fits the file and is dropped");
        }
    }
    m_unsavedEdits = std::move(kept);
    m_expectedText = ConfigText;
    if (failure) std::rethrow_exception(failure);
}

bool ZentMod::EditUnsaved(const ConfigEdit& edit) {
    RefreshConfig();
    if (!edit(*this)) return false;
    m_unsavedEdits.push_back(edit);
    m_expectedText = ConfigText;
    return true;
}

bool ZentMod::EditAndSave(const ConfigEdit& edit, OnSaveFailure onFailure) {
    const FolderLock lock(WritersLockOf(ConfigPath()), FolderLock::kWriterWait);
    RefreshConfig();
    std::string before = ConfigText;
    if (!edit(*this)) return false;
    m_unsavedEdits.push_back(edit);
    m_expectedText = ConfigText;
    try {
        SaveLocked();
    } catch (...) {
        // Whatever failed: an edit undone is gone, so one its caller holds by reference
        // is never applied again after the call.
        if (onFailure == OnSaveFailure::UndoEdit) {
            ConfigText = std::move(before);
            m_unsavedEdits.pop_back();
            m_expectedText = ConfigText;
        }
        throw;
    }
    return true;
}

void ZentMod::SaveConfig() {
    const FolderLock lock(WritersLockOf(ConfigPath()), FolderLock::kWriterWait);
    RefreshConfig();
    SaveLocked();
}

void ZentMod::SaveLocked() {
    const std::size_t lastBracket = ConfigText.rfind(']');
    if (lastBracket == std::string::npos) {
        throw ZentError(kErrBadFileFormat, "The configuration text has no section to save");
    }
    if (m_fileRead && m_fileMissing) {
        throw ZentError(kErrFileNotFound,
                        ConfigPath().string() + " was removed while in use; it is not created "
                                                "again (put it back to save)");
    }
    // A longer file could not be loaded again.
    const std::string text = Savable(ConfigText.substr(0, lastBracket + 1) + std::string(kCrLf));
    try {
        RemoveLeftoverTemporaries(ConfigPath());  // the lock is held
    } catch (const ZentError&) {
        // A link that leads nowhere: the replace below says so.
    }
    const bool unchanged = m_fileRead && m_fileIdentity.Exists && text == m_fileText;
    if (!unchanged) {
        m_lastSaveWarning = ReplaceFile(ConfigPath(), text);
        if (!m_lastSaveWarning.empty()) Note(ConfigPath(), "saved, but " + m_lastSaveWarning);
        ++m_configWrites;
        m_fileIdentity = IdentityOf(ConfigPath());
        m_fileText = text;
        m_fileRead = true;
    }
    ConfigText = text;
    m_expectedText = text;
    m_unsavedEdits.clear();
}

void ZentMod::RemoveLeftoversOnce() {
    if (m_leftoversRemoved) return;
    m_leftoversRemoved = true;
    try {
        // Under the writers' lock, so no other writer's temporary file is taken for a leftover.
        // Without its file no writer of ours has been here (each makes it before its temporary
        // file), and a load makes no file.
        const FolderLock lock(WritersLockOf(ConfigPath()), FolderLock::kWriterWait, FolderLock::IfPresent{});
        if (lock.Held()) RemoveLeftoverTemporaries(ConfigPath());
    } catch (const ZentError&) {
        // A folder we cannot lock or list: nothing of ours can be removed there now.
    }
}

}  // namespace zent::engine
