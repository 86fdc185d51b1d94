#include "zent/hosting/UiThread.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace zent::hosting {
namespace {

enum class Phase { Queued, Running, Finished, Abandoned, Dropped };

struct Handoff {
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = Phase::Queued;
};

// Held by the queued task: when the UI thread drops the task unrun (it is stopping), the
// waiter learns it at once instead of waiting out its time.
struct Ticket {
    explicit Ticket(std::shared_ptr<Handoff> h) : handoff(std::move(h)) {}
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    std::shared_ptr<Handoff> handoff;
    ~Ticket() {
        bool dropped = false;
        {
            std::lock_guard lock(handoff->mutex);
            dropped = handoff->phase == Phase::Queued;
            if (dropped) handoff->phase = Phase::Dropped;
        }
        // Signalled after unlocking: the waiter wakes to a free lock.
        if (dropped) handoff->changed.notify_all();
    }
};

}  // namespace

HandoffOutcome RunOnUiThread(UiThread& ui, std::function<void()> work,
                             std::chrono::milliseconds timeout) {
    if (ui.IsCurrent()) {
        work();
        return HandoffOutcome::Done;
    }
    auto handoff = std::make_shared<Handoff>();
    auto ticket = std::make_shared<Ticket>(handoff);
    const bool queued = ui.Post([handoff, ticket, work = std::move(work)] {
        {
            std::lock_guard lock(handoff->mutex);
            if (handoff->phase == Phase::Abandoned) return;
            handoff->phase = Phase::Running;
        }
        // The phase must reach Finished even when the work throws, or the waiter would wait
        // out its whole time; the exception itself is the caller's to catch inside the work.
        struct Finish {
            Handoff& h;
            ~Finish() {
                {
                    std::lock_guard lock(h.mutex);
                    h.phase = Phase::Finished;
                }
                // After unlocking, so the waiter does not wake only to wait for the lock.
                h.changed.notify_all();
            }
        } finish{*handoff};
        work();
    });
    ticket.reset();
    if (!queued) return HandoffOutcome::Refused;

    std::unique_lock lock(handoff->mutex);
    const bool ended = handoff->changed.wait_for(lock, timeout, [&] {
        return handoff->phase == Phase::Finished || handoff->phase == Phase::Dropped;
    });
    if (ended) {
        return handoff->phase == Phase::Finished ? HandoffOutcome::Done : HandoffOutcome::Refused;
    }
    if (handoff->phase == Phase::Queued) handoff->phase = Phase::Abandoned;
    return HandoffOutcome::TimedOut;
}

}  // namespace zent::hosting
