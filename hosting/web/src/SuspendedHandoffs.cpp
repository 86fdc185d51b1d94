#include "SuspendedHandoffs.h"

#include "zent/hosting/runtime/UiThread.h"
#include "zent/hosting/web/WebPages.h"

namespace zent::hosting::web {
namespace {

constexpr std::chrono::milliseconds kClearEvery{250};

Response PageAnswer(const PageResult& page) {
    Response answer;
    Send(answer, page);
    return answer;
}

Response FailedAnswer() {
    return PageAnswer(ErrorPage(500, "The plug-in call failed", "unknown failure"));
}

}  // namespace

SuspendedHandoffs::SuspendedHandoffs(UiThread& ui, std::chrono::milliseconds timeout,
                                     std::chrono::milliseconds tickEvery, std::function<void()> tick)
    : m_ui(ui), m_timeout(timeout), m_tickEvery(tickEvery), m_tick(std::move(tick)) {
    m_clock = std::thread([this] { RunClock(); });
}

SuspendedHandoffs::~SuspendedHandoffs() {
    CloseAll();
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_clock.join();
}

std::shared_ptr<PendingAnswer> SuspendedHandoffs::Start(UiWork work) {
    auto pending = std::make_shared<PendingAnswer>();
    pending->m_deadline = Clock::now() + m_timeout;
    bool wakeClock = false;
    bool closed = false;
    {
        std::lock_guard lock(m_mutex);
        closed = m_closed;
        if (!closed) {
            // The clock sleeps until the oldest deadline; only a first one changes that.
            wakeClock = m_waiting.empty();
            m_waiting.push_back(pending);
        }
    }
    if (wakeClock) m_changed.notify_one();
    if (closed) {
        pending->Settle(PageAnswer(StoppingPage()));
        return pending;
    }
    PostHandoff<Response>(
        m_ui, pending,
        [work = std::move(work)] {
            Response answer;
            work(answer);
            return answer;
        },
        [] { return PageAnswer(StoppingPage()); }, FailedAnswer);
    return pending;
}

void SuspendedHandoffs::CloseAll() {
    std::deque<std::weak_ptr<PendingAnswer>> waiting;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        waiting.swap(m_waiting);
    }
    for (auto& weak : waiting)
        if (auto pending = weak.lock()) pending->Settle(PageAnswer(StoppingPage()));
}

void SuspendedHandoffs::ExpireDue(Clock::time_point now) {
    // Settled under the lock: CloseAll, and the server's stop after it, wait until every
    // connection timed out here has been resumed, so none is resumed after the server is gone.
    std::lock_guard lock(m_mutex);
    std::size_t kept = 0;
    for (auto& weak : m_waiting) {
        auto pending = weak.lock();
        if (!pending) continue;
        if (pending->m_deadline <= now) pending->Settle(PageAnswer(BusyPage(m_timeout)));
        else m_waiting[kept++] = weak;
    }
    m_waiting.resize(kept);
}

void SuspendedHandoffs::RunClock() {
    auto nextTick = Clock::now() + m_tickEvery;
    std::unique_lock lock(m_mutex);
    while (!m_ending) {
        auto wakeAt = m_tickEvery.count() > 0 ? nextTick : Clock::time_point::max();
        if (!m_waiting.empty()) {
            // Answered requests leave their entries behind; they are cleared a few times a
            // second while requests come, so the list stays as short as the requests in flight.
            wakeAt = std::min(wakeAt, Clock::now() + kClearEvery);
            if (auto front = m_waiting.front().lock()) wakeAt = std::min(wakeAt, front->m_deadline);
        }
        m_changed.wait_until(lock, wakeAt);
        if (m_ending) break;
        const auto now = Clock::now();
        lock.unlock();
        // Out of memory is all that can fail here; the clock goes on at its next turn.
        try {
            ExpireDue(now);
            if (m_tickEvery.count() > 0 && now >= nextTick) {
                nextTick = now + m_tickEvery;
                if (m_tick) m_tick();
            }
        } catch (const std::exception&) {
        }
        lock.lock();
    }
}

}  // namespace zent::hosting::web
