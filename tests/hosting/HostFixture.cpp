#include "HostFixture.h"

#include <atomic>
#include <chrono>
#include <vector>
#include <nlohmann/json.hpp>

#include "zent/hosting/HeadlessUiHost.h"
#include "zent/hosting/PluginHost.h"
#include "zent/hosting/UiThread.h"

namespace zent::hosting::testing {

namespace fs = std::filesystem;

void InstallFakes(const fs::path& folder, bool input, bool output) {
    if (input) fs::copy_file(ZENT_FAKE_INPUT_PLUGIN, folder / kInputLibraryName);
    if (output) fs::copy_file(ZENT_FAKE_OUTPUT_PLUGIN, folder / kOutputLibraryName);
}

HostOptions LoopbackOptions(const fs::path& folder) {
    HostOptions options;
    options.PluginFolder = folder;
    options.Listen = ListenAddress{"127.0.0.1", 0};
    options.Headless = true;
    return options;
}

HostThread::HostThread(HostOptions options, std::function<void(HostRuntime&)> beforeStart) {
    std::promise<void> ready;
    auto started = ready.get_future();
    m_thread = std::thread([this, options, beforeStart, &ready] {
        HeadlessLoop loop;
        try {
            HostRuntime runtime(options);
            HeadlessUiHost ui(loop, runtime.Answers(),
                              [&runtime](const std::string& note) { runtime.Log().AddNote(note); });
            if (beforeStart) beforeStart(runtime);
            runtime.Start(ui, loop);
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
                if (entry["kind"] == kind && entry.value("id", "") == id) return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace zent::hosting::testing
