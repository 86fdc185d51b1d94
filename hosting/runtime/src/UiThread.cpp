#include "zent/hosting/runtime/UiThread.h"

#include <memory>

#include "zent/hosting/runtime/Handoff.h"

namespace zent::hosting {

HandoffOutcome RunOnUiThread(UiThread& ui, std::function<void()> work,
                             std::chrono::milliseconds timeout) {
    if (ui.IsCurrent()) {
        work();
        return HandoffOutcome::Done;
    }
    auto handoff = std::make_shared<Handoff<HandoffOutcome>>();
    const auto refused = [] { return HandoffOutcome::Refused; };
    // Work that throws has still ended: the waiter is not kept for its whole time; the
    // exception itself is the caller's to catch inside the work.
    const auto ended = [] { return HandoffOutcome::Done; };
    const bool queued = PostHandoff<HandoffOutcome>(
        ui, handoff,
        [work = std::move(work)] {
            work();
            return HandoffOutcome::Done;
        },
        refused, ended);
    if (!queued) return HandoffOutcome::Refused;
    if (handoff->WaitFor(timeout)) return handoff->Result();
    // Work that has not started is dropped; work that runs goes on, owning what it touches.
    if (handoff->SettleIfQueued(HandoffOutcome::TimedOut) || !handoff->Settled())
        return HandoffOutcome::TimedOut;
    return handoff->Result();
}

}  // namespace zent::hosting
