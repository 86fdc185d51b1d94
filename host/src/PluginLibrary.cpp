/*
 * Loads a plug-in library and makes controls through its exported create and destroy functions.
 * The constructor checks the file, opens it and resolves both functions, throwing PluginLoadError
 * if a step fails. Controls share ownership of the library handle.
 */
#include "zent/host/PluginLibrary.h"

#include <dlfcn.h>

#include "ElfCheck.h"

namespace zent::host {
namespace {

std::string LastLoaderError() {
    // dlerror clears the message it returns, so it is read just once.
    const char* text = dlerror();
    return text != nullptr ? text : "unknown loader error";
}

template <class Fn>
Fn EntryPoint(void* handle, const char* name, const std::filesystem::path& file) {
    dlerror();
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        throw PluginLoadError(file.string() + " is not a plug-in library: no " + name);
    }
    return reinterpret_cast<Fn>(symbol);
}

}  // namespace

PluginLoadError::~PluginLoadError() = default;

void ControlDeleter::operator()(PluginControl* control) const {
    if (control != nullptr && Destroy != nullptr) Destroy(control);
}

PluginLibrary::PluginLibrary(const std::filesystem::path& file) : m_file(file) {
    if (!std::filesystem::is_regular_file(file)) {
        throw PluginLoadError(file.string() + ": no such library file");
    }
    // Comes before dlopen, which can already run the library's initialisers.
    if (auto problem = ElfLoadProblem(file)) throw PluginLoadError(file.string() + ": " + *problem);
    // RTLD_NOW makes unresolved functions fail here instead of at a later call.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw PluginLoadError(file.string() + ": " + LastLoaderError());
    // Owned before the lookups below, so a missing entry point still closes the library.
    m_handle = std::shared_ptr<void>(handle, [](void* h) { dlclose(h); });
    m_create = EntryPoint<CreateControlFn>(handle, kCreateControlSymbol, file);
    m_destroy = EntryPoint<DestroyControlFn>(handle, kDestroyControlSymbol, file);
}

ControlPtr PluginLibrary::CreateControl(const std::string& progId, PluginPlatform platform,
                                        const ControlEventSinks& sinks) const {
    if (platform.LibraryFolder.empty()) platform.LibraryFolder = m_file.parent_path();
    PluginControl* control = m_create(progId.c_str(), &platform, &sinks);
    // The deleter holds the handle too, keeping the destroy code loaded even if this PluginLibrary
    // goes first.
    return ControlPtr(control, ControlDeleter{m_destroy, m_handle});
}

}  // namespace zent::host
