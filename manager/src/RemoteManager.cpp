#include "zent/manager/RemoteManager.h"

#include <exception>

#include "zent/manager/Form1.h"

namespace zent::manager {
namespace {

// The window, made once and shown at every opening; its controls start from their design
// state each time, since closing unloads it.
class Form1Manager final : public RemoteManager {
public:
    Form1Manager(engine::ZentMod& engine, ui::UiHost& ui) : m_form(ui::Make<Form1>(ui, engine)) {}

    void ShowModal() override {
        try {
            // The opening may find the configuration broken and close the window at once;
            // it is then not shown at all.
            m_form->Load();
            if (m_form->Loaded()) m_form->ShowModal();
        } catch (const std::exception&) {
            // A failed save at closing has nobody to tell; the plug-in goes on with the engine
            // state the window left, and the window is closed whatever happens.
            CloseQuietly();
        }
    }

private:
    void CloseQuietly() noexcept {
        try {
            if (m_form->Loaded()) m_form->Unload();
        } catch (const std::exception&) {
        }
    }

    std::unique_ptr<Form1> m_form;
};

}  // namespace

RemoteManager::~RemoteManager() = default;

std::unique_ptr<RemoteManager> MakeRemoteManager(engine::ZentMod& engine, ui::UiHost& ui) {
    return std::make_unique<Form1Manager>(engine, ui);
}

}  // namespace zent::manager
