// The host's side of the doorway: a plug-in library opened from its file, and the controls
// it creates. A control is destroyed through the library that made it, and keeps that
// library loaded for as long as it lives.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "zent/host/PluginEntry.h"

namespace zent::host {

// Why a library could not be opened or has no entry points; the text says which file.
class PluginLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~PluginLoadError() override;
};

struct ControlDeleter {
    DestroyControlFn Destroy = nullptr;
    std::shared_ptr<void> Library;  // the loaded library, closed after the last control
    void operator()(PluginControl* control) const;
};

using ControlPtr = std::unique_ptr<PluginControl, ControlDeleter>;

class PluginLibrary {
public:
    // Loads the library file with its own symbols kept to itself; throws PluginLoadError.
    explicit PluginLibrary(const std::filesystem::path& file);

    const std::filesystem::path& File() const { return m_file; }

    // A new control for progId, or an empty pointer when the library makes none for it. The
    // platform's LibraryFolder is set to the library file's folder when left empty.
    ControlPtr CreateControl(const std::string& progId, PluginPlatform platform,
                             const ControlEventSinks& sinks) const;

private:
    std::filesystem::path m_file;
    std::shared_ptr<void> m_handle;
    CreateControlFn m_create = nullptr;
    DestroyControlFn m_destroy = nullptr;
};

}  // namespace zent::host
