// The remote manager as the input plug-in opens it: a modal window working directly on the
// plug-in's engine state. The plug-in only opens it; everything the window does stays here.
#pragma once

#include <functional>
#include <memory>

namespace zent::engine { class ZentMod; }
namespace zent::ui { class UiHost; }

namespace zent::manager {

class RemoteManager {
public:
    virtual ~RemoteManager();
    // Shows the window modally; returns when the person has closed it.
    virtual void ShowModal() = 0;
};

// The real window on an engine; nullptr when none can be made.
std::unique_ptr<RemoteManager> MakeRemoteManager(engine::ZentMod& engine, ui::UiHost& ui);

// How a plug-in makes the window; tests give their own.
using RemoteManagerFactory =
    std::function<std::unique_ptr<RemoteManager>(engine::ZentMod&, ui::UiHost&)>;

}  // namespace zent::manager
