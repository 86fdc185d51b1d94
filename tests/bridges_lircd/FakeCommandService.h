// A command service that records what it is asked and answers from a small set of stored
// commands; its sends can be held up, like a UI thread that is busy.
#pragma once

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zent/hosting/plugins/CommandService.h"

namespace zent::bridges::lircd::testing {

using namespace std::chrono_literals;

// A call that reached the plug-in, with its status and status line.
inline hosting::CallResult MadeCall(std::int32_t status, const std::string& line) {
    hosting::CallResult result;
    result.Made = true;
    result.Outcome.Status = status;
    result.Outcome.Line = line;
    return result;
}

// A call that never reached the plug-in, and why.
inline hosting::CallResult RefusedCall(const std::string& problem) {
    hosting::CallResult result;
    result.Problem = problem;
    return result;
}

// One mutex guards all the state, so a test can change answers and read the records while another
// thread is inside a call. One condition variable serves two kinds of waiters, sends that are held
// up and WaitForSends, which is why it is signalled with notify_all.
class FakeCommandService : public hosting::CommandService {
public:
    FakeCommandService() {
        // The second protocol has spaces and a percent sign in its names, unlike the plain names
        // of the first.
        m_protocols = {
            {"SONY", 1, {{"Power", "G101010010000"}, {"VolUp", "G010010010000"}}},
            {"Living Room", 0, {{"Vol Up", "G0000000011111111"}, {"50%", "G1"}}},
        };
    }

    std::optional<std::vector<host::StoredProtocol>> StoredCommands() override {
        std::lock_guard lock(m_mutex);
        // Not running answers nullopt, which differs from an empty list. Only this method looks at
        // m_running; Send and HoldStart answer regardless.
        if (!m_running) return std::nullopt;
        return m_protocols;
    }
    hosting::CallResult Send(const hosting::SendRequest& request) override {
        std::unique_lock lock(m_mutex);
        // The request is recorded and announced before the wait, so WaitForSends sees a send that
        // is still held up.
        m_sends.push_back(request);
        m_changed.notify_all();
        // Waiting releases the mutex, so the other methods stay usable meanwhile. m_result is read
        // afterwards: a SetResult made during the hold decides this answer.
        m_changed.wait(lock, [this] { return !m_held; });
        return m_result;
    }
    hosting::CallResult HoldStart(const hosting::SendRequest& request) override {
        std::lock_guard lock(m_mutex);
        m_holds.push_back(request);
        return m_result;
    }
    bool HoldStop(const std::string& protocol, const std::string& command) override {
        std::lock_guard lock(m_mutex);
        // Only the first match is removed, so a command started twice needs two stops. m_holds
        // therefore lists the holds still going on, while m_sends keeps the whole history.
        for (auto it = m_holds.begin(); it != m_holds.end(); ++it)
            if (it->Protocol == protocol && it->Command == command) {
                m_holds.erase(it);
                return true;
            }
        return false;
    }
    std::optional<std::int32_t> Fire(const std::string&, const std::string&) override { return 1; }

    void SetResult(hosting::CallResult result) {
        std::lock_guard lock(m_mutex);
        m_result = std::move(result);
    }
    void SetRunning(bool running) {
        std::lock_guard lock(m_mutex);
        m_running = running;
    }
    // While held, a send waits: the UI thread is busy.
    void HoldSends(bool held) {
        {
            std::lock_guard lock(m_mutex);
            m_held = held;
        }
        m_changed.notify_all();
    }
    bool WaitForSends(std::size_t count, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(m_mutex);
        // The count is the total since construction: after two sends, waiting for 2 returns at
        // once and the next one needs 3.
        return m_changed.wait_for(lock, timeout, [&] { return m_sends.size() >= count; });
    }
    std::vector<hosting::SendRequest> Sends() {
        std::lock_guard lock(m_mutex);
        return m_sends;
    }
    std::vector<hosting::SendRequest> Holds() {
        std::lock_guard lock(m_mutex);
        return m_holds;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<host::StoredProtocol> m_protocols;
    std::vector<hosting::SendRequest> m_sends;
    std::vector<hosting::SendRequest> m_holds;
    hosting::CallResult m_result = MadeCall(1, "Command sent");
    bool m_running = true;
    bool m_held = false;
};

}  // namespace zent::bridges::lircd::testing
