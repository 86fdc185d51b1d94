// The host's one user-interface thread, on which every plug-in member runs. Web requests
// arrive on server threads; they hand their plug-in calls to this thread and wait.
#pragma once

#include <chrono>
#include <functional>

namespace zent::hosting {

class UiThread {
public:
    virtual ~UiThread() = default;
    // Queues task to run on the UI thread, in the order posted. false when the thread takes
    // no more work (the host is stopping); the task is then dropped.
    virtual bool Post(std::function<void()> task) = 0;
    // Whether the caller runs on the UI thread now.
    virtual bool IsCurrent() const = 0;
    // From now on Post refuses; tasks still queued are dropped (their waiters learn it at
    // once). The host calls it first when it stops.
    virtual void Close() = 0;
};

enum class HandoffOutcome {
    Done,      // the work ran to its end
    TimedOut,  // not finished in time; work that had not started is dropped
    Refused,   // the UI thread takes no more work
};

// Runs work on the UI thread and waits up to timeout for it; on the UI thread itself it runs
// at once. The work must own everything it touches (it may still run after a time-out).
HandoffOutcome RunOnUiThread(UiThread& ui, std::function<void()> work,
                             std::chrono::milliseconds timeout);

}  // namespace zent::hosting
