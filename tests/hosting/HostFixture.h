// The host as the tests run it: a thread of its own that makes the HeadlessLoop (so that
// thread is the UI thread), starts the runtime on a loopback port chosen by the system, and
// runs until the fixture ends. The test's own thread is a web client.
#pragma once

#include <httplib.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "ConfigFixture.h"
#include "zent/hosting/runtime/HeadlessLoop.h"
#include "zent/hosting/options/HostOptions.h"
#include "zent/hosting/program/HostRuntime.h"

namespace zent::ui { class Form; }

namespace zent::hosting::testing {

// A plug-in folder holding the fake libraries under the real names (either may be left out).
void InstallFakes(const std::filesystem::path& folder, bool input = true, bool output = true);

HostOptions LoopbackOptions(const std::filesystem::path& folder);

// What a person does in the host's dialogs, for the tests that need one there: each modal
// form is handed to OnModal first (on the UI thread), then closed as the host without a
// person closes it; each input box takes the next answer queued here.
struct Person {
    std::function<void(ui::Form&)> OnModal;
    std::deque<std::string> InputAnswers;
};

class HostThread {
public:
    // beforeStart runs on the host's thread after the runtime is made, before it starts.
    explicit HostThread(HostOptions options, std::function<void(HostRuntime&)> beforeStart = {},
                        std::shared_ptr<Person> person = nullptr);
    ~HostThread();
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    bool Started() const { return m_startError.empty(); }
    const std::string& StartError() const { return m_startError; }
    int Port() const { return m_port; }
    HostRuntime& Runtime() { return *m_runtime; }
    HeadlessLoop& Loop() { return *m_loop; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }

    // A client of this host with short time-outs.
    httplib::Client Client() const;
    // Runs work on the host's UI thread and waits for it.
    void OnUiThread(std::function<void()> work);
    // Ends the host (as a stop signal would) and waits for its thread.
    void Stop();

private:
    std::thread m_thread;
    HeadlessLoop* m_loop = nullptr;
    HostRuntime* m_runtime = nullptr;
    std::string m_startError;
    int m_port = 0;
};

// `clients` clients at once, each asking `requests` times, in turn for /output and /input;
// returns how many answers `good` accepted (it is told which page was asked for).
int AskAtOnce(const HostThread& host, int clients, int requests,
              const std::function<bool(bool output, const httplib::Response&)>& good);

// Polls /log until an entry of that kind and ID is there (at most about 5 s); returns the
// log's JSON text as last read.
bool WaitForLogEntry(httplib::Client& client, const std::string& kind, const std::string& id,
                     std::string* json = nullptr);

}  // namespace zent::hosting::testing
