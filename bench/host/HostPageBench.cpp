// Pages a second for GET /output: through the host (both real plug-ins loaded, monitoring on,
// every request handed to the UI thread) against a bare cpp-httplib handler that returns the
// same bytes, with 1 and with 8 keep-alive clients, in one run.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "zent/hosting/Install.h"

namespace {

using namespace zent;

constexpr int kRequestsPerClient = 200;

// The host with the real plug-ins installed into a folder of its own.
struct HostUnderTest {
    fixture::TempFolder folder;
    std::unique_ptr<hosting::testing::HostThread> host;

    HostUnderTest() {
        hosting::InstallSources sources;
        sources.ProgramFiles = {ZENT_INPUT_LIBRARY, ZENT_OUTPUT_LIBRARY};
        sources.DataFolder = ZENT_DATA_FOLDER;
        hosting::InstallInto(folder.Path(), sources);
        host = std::make_unique<hosting::testing::HostThread>(hosting::testing::LoopbackOptions(folder.Path()));
    }
    int Port() const { return host->Port(); }
};

// A bare server answering /output with fixed bytes, on as many threads as the host's.
struct BareServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    explicit BareServer(std::string page) {
        server.new_task_queue = [] { return new httplib::ThreadPool(8); };
        server.set_keep_alive_max_count(1000);
        server.set_tcp_nodelay(true);  // as the host's server
        server.Get("/output", [page](const httplib::Request&, httplib::Response& response) {
            response.set_content(page, "text/html; charset=windows-1252");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~BareServer() {
        server.stop();
        thread.join();
    }
};

std::string PageOf(int port) {
    httplib::Client client("127.0.0.1", port);
    auto page = client.Get("/output");
    return page ? page->body : std::string();
}

// Keep-alive clients, connected one after the other before the timing starts (the server's
// listen queue is short: connections opened all at once would wait for SYN retries).
std::vector<std::unique_ptr<httplib::Client>> ConnectedClients(int port, int count) {
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int c = 0; c < count; ++c) {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        client->Get("/output");
        clients.push_back(std::move(client));
    }
    return clients;
}

// Every client asks kRequestsPerClient times at once; the pages that came back whole.
std::int64_t Load(std::vector<std::unique_ptr<httplib::Client>>& clients, std::size_t pageSize) {
    std::atomic<std::int64_t> good{0};
    std::vector<std::thread> threads;
    for (auto& client : clients) {
        threads.emplace_back([&good, &client, pageSize] {
            for (int r = 0; r < kRequestsPerClient; ++r) {
                auto page = client->Get("/output");
                if (page && page->status == 200 && page->body.size() == pageSize) ++good;
            }
        });
    }
    for (auto& t : threads) t.join();
    return good.load();
}

void Run(benchmark::State& state, int port, std::size_t pageSize) {
    auto clients = ConnectedClients(port, static_cast<int>(state.range(0)));
    std::int64_t pages = 0;
    for (auto _ : state) pages += Load(clients, pageSize);
    state.SetItemsProcessed(pages);
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    if (pages != state.iterations() * state.range(0) * kRequestsPerClient)
        state.SkipWithError("a page was missing");
}

void BM_OutputPageThroughHost(benchmark::State& state) {
    HostUnderTest host;
    const std::string page = PageOf(host.Port());
    if (page.empty()) return state.SkipWithError("the host served no page");
    Run(state, host.Port(), page.size());
}

void BM_OutputPageBareHandler(benchmark::State& state) {
    HostUnderTest host;  // only to take its page's bytes
    const std::string page = PageOf(host.Port());
    host.host.reset();
    BareServer bare(page);
    Run(state, bare.port, page.size());
}

BENCHMARK(BM_OutputPageThroughHost)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutputPageBareHandler)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
