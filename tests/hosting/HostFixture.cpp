/*
 * Runs a complete host inside the test process and gives tests the means to drive it from outside.
 * The HostThread constructor starts a thread that owns the loop, the runtime and the UI host as
 * locals, and blocks until the start has succeeded or failed; the port, the error text and plain
 * pointers to those locals are what it leaves for the test's thread. Tests then talk HTTP through
 * Client, or put work on the UI thread with OnUiThread. Stop quits the loop, which lets the thread
 * stop the runtime and end, so the pointers serve only until then.
 */
#include "HostFixture.h"

#include <atomic>
#include <chrono>
#include <vector>
#include <nlohmann/json.hpp>

#include "zent/hosting/program/HeadlessUiHost.h"
#include "zent/hosting/plugins/PluginHost.h"
#include "zent/hosting/runtime/UiThread.h"
#include "zent/ui/Form.h"

namespace zent::hosting::testing {

namespace fs = std::filesystem;

// copy_file throws if the target exists, so a folder can be filled once with the same library.
void InstallFakes(const fs::path& folder, bool input, bool output) {
    if (input) fs::copy_file(ZENT_FAKE_INPUT_PLUGIN, folder / kInputLibraryName);
    if (output) fs::copy_file(ZENT_FAKE_OUTPUT_PLUGIN, folder / kOutputLibraryName);
}

HostOptions LoopbackOptions(const fs::path& folder) {
    HostOptions options;
    options.PluginFolder = folder;
    // Port 0 lets the system pick a free port, so tests can run side by side. The real number is
    // known only after the start.
    options.Listen = ListenAddress{"127.0.0.1", 0};
    options.Headless = true;
    return options;
}

namespace {

// The host without windows, with a person at its dialogs.
class PersonAtTheHost : public HeadlessUiHost {
public:
    PersonAtTheHost(HeadlessLoop& loop, EditorAnswers& answers,
                    std::function<void(const std::string&)> note, std::shared_ptr<Person> person)
        : HeadlessUiHost(loop, answers, std::move(note)), m_person(std::move(person)) {}

    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override {
        // With no answer queued, the box behaves as it does without a person.
        if (m_person->InputAnswers.empty()) return HeadlessUiHost::InputBox(prompt, title, defaultText);
        std::string answer = m_person->InputAnswers.front();
        m_person->InputAnswers.pop_front();
        return answer;
    }

protected:
    void RunModal(ui::Form& form) override {
        if (m_person->OnModal) m_person->OnModal(form);
        // OnModal may have closed the form itself. Running the base then would handle a session
        // that is already over, so it runs only if the session is still open.
        if (form.InModalSession()) HeadlessUiHost::RunModal(form);
    }

private:
    std::shared_ptr<Person> m_person;
};

}  // namespace

HostThread::HostThread(HostOptions options, std::function<void(HostRuntime&)> beforeStart,
                       std::shared_ptr<Person> person) {
    std::promise<void> ready;
    auto started = ready.get_future();
    // ready is captured by reference and lives on the constructor's stack, which holds because the
    // constructor waits below until the thread has set it. The options, callback and person are
    // copied, as the thread outlives the constructor.
    m_thread = std::thread([this, options, beforeStart, person, &ready] {
        HeadlessLoop loop;
        try {
            HostRuntime runtime(options);
            auto note = [&runtime](const std::string& text) { runtime.Log().AddNote(text); };
            std::unique_ptr<HeadlessUiHost> made =
                person ? std::make_unique<PersonAtTheHost>(loop, runtime.Answers(), note, person)
                       : std::make_unique<HeadlessUiHost>(loop, runtime.Answers(), note);
            HeadlessUiHost& ui = *made;
            if (beforeStart) beforeStart(runtime);
            runtime.Start(ui, loop);
            // Set only after Start succeeded. After a failed start m_loop stays null, and Stop
            // just joins the thread.
            m_loop = &loop;
            m_runtime = &runtime;
            const std::string address = runtime.Address();
            m_port = std::stoi(address.substr(address.rfind(':') + 1));
            ready.set_value();
            loop.Run();
            runtime.Stop();
        } catch (const std::exception& e) {
            m_startError = e.what();
            ready.set_value();
        }
    });
    started.wait();
}

HostThread::~HostThread() { Stop(); }

// May be called repeatedly: the second call finds a null loop and a thread already joined.
// Runtime, Loop and OnUiThread must not be used afterwards, since what they refer to lived on the
// ended thread.
void HostThread::Stop() {
    if (m_loop != nullptr) m_loop->Quit();
    if (m_thread.joinable()) m_thread.join();
    m_loop = nullptr;
}

httplib::Client HostThread::Client() const {
    httplib::Client client("127.0.0.1", m_port);
    client.set_connection_timeout(5);
    client.set_read_timeout(15);
    return client;
}

void HostThread::OnUiThread(std::function<void()> work) {
    RunOnUiThread(*m_loop, std::move(work), std::chrono::seconds(10));
}

int AskAtOnce(const HostThread& host, int clients, int requests,
              const std::function<bool(bool output, const httplib::Response&)>& good) {
    std::atomic<int> count{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            auto client = host.Client();
            for (int r = 0; r < requests; ++r) {
                // The parity of request plus client makes neighbouring clients start on different
                // pages: client 0 asks for /output first, client 1 for /input. good runs on
                // several threads at once and must cope with that.
                const bool output = (r + c) % 2 == 0;
                auto page = client.Get(output ? "/output" : "/input");
                if (page && page->status == 200 && good(output, *page)) ++count;
            }
        });
    }
    for (auto& t : threads) t.join();
    return count.load();
}

bool WaitForLogEntry(httplib::Client& client, const std::string& kind, const std::string& id,
                     std::string* json) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto response = client.Get("/log");
        if (response && response->status == 200) {
            if (json != nullptr) *json = response->body;
            const auto log = nlohmann::json::parse(response->body);
            for (const auto& entry : log["entries"]) {
                // An entry may have no id; value() then yields an empty string, so passing an
                // empty id finds such entries.
                if (entry["kind"] == kind && entry.value("id", "") == id) return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace zent::hosting::testing
