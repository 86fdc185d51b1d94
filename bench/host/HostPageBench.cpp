// The host's web server, side by side in one run:
//  - pages a second for GET /output through the host (both real plug-ins loaded, monitoring
//    on, every request handed to the UI thread) against a bare handler of the same server
//    library, set up as the host's, returning the same bytes; 1 and 8 keep-alive clients;
//  - the time from a key press on the virtual remote to its input event in the event log,
//    with no other client and while 32 clients load the server with page requests.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostFixture.h"
#include "KeyPress.h"
#include "zent/hosting/plugins/Install.h"
#include "zent/hosting/web/WebServer.h"
#include "zent/sim/SimKavrin.h"

namespace {

using namespace zent;
using namespace std::chrono_literals;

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

MHD_Result AnswerPage(void* cls, MHD_Connection* connection, const char*, const char*, const char*,
                      const char*, std::size_t*, void** state) {
    // As the host's server: every request is seen once its head is in, and answered when whole.
    if (*state == nullptr) {
        *state = connection;
        return MHD_YES;
    }
    const std::string& page = *static_cast<const std::string*>(cls);
    MHD_Response* response = MHD_create_response_from_buffer(page.size(), const_cast<char*>(page.data()),
                                                             MHD_RESPMEM_MUST_COPY);
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/html; charset=windows-1252");
    const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_OK, response);
    MHD_destroy_response(response);
    return queued;
}

// A bare server answering with fixed bytes, with the host's server threads, flags and limits.
struct BareServer {
    std::string page;
    MHD_Daemon* daemon = nullptr;
    int port = 0;

    explicit BareServer(std::string bytes) : page(std::move(bytes)) {
        const hosting::WebServerOptions host;
        sockaddr_in loopback{};
        loopback.sin_family = AF_INET;
        loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        daemon = MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME,
                                  0, nullptr, nullptr, &AnswerPage, &page,
                                  MHD_OPTION_SOCK_ADDR, &loopback,
                                  MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(host.Threads),
                                  MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(host.MostConnections),
                                  MHD_OPTION_PER_IP_CONNECTION_LIMIT,
                                  static_cast<unsigned>(host.MostConnectionsPerAddress),
                                  MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(host.IdleTimeout.count()),
                                  MHD_OPTION_CONNECTION_MEMORY_LIMIT, host.ConnectionMemory,
                                  MHD_OPTION_END);
        if (daemon != nullptr) port = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT)->port;
    }
    ~BareServer() {
        if (daemon != nullptr) MHD_stop_daemon(daemon);
    }
};

std::string PageOf(int port) {
    httplib::Client client("127.0.0.1", port);
    auto page = client.Get("/output");
    return page ? page->body : std::string();
}

// Keep-alive clients, connected one after the other before the timing starts.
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
    if (bare.daemon == nullptr) return state.SkipWithError("the bare server did not start");
    Run(state, bare.port, page.size());
}

bool InputEventAfter(const hosting::EventLog& log, std::uint64_t after) {
    for (const hosting::LogEntry& entry : log.After(after))
        if (entry.Kind == hosting::LogKind::InputEvent) return true;
    return false;
}

void BM_PressToInputEvent(benchmark::State& state) {
    HostUnderTest host;
    auto setup = host.host->Client();
    auto added = setup.Post("/host/events", "plugin=input&id=bench&name=Bench&protocol=SONY&command=Power",
                            "application/x-www-form-urlencoded");
    if (!added || added->status != 200) return state.SkipWithError("the event could not be mapped");
    const auto press = fixture::KeyFrame(host.folder.Path(), "SONY&Power");
    hosting::HostRuntime& runtime = host.host->Runtime();

    std::atomic<bool> loading{true};
    std::atomic<std::int64_t> pages{0};
    std::vector<std::thread> load;
    for (int c = 0; c < state.range(0); ++c)
        load.emplace_back([&, port = host.Port()] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            while (loading)
                if (auto page = client.Get("/output"); page && page->status == 200) ++pages;
        });
    std::int64_t missed = 0;
    for (auto _ : state) {
        const std::uint64_t before = runtime.Log().LastSequence();
        const auto start = std::chrono::steady_clock::now();
        runtime.Sim()->PutSignal(press);
        while (!InputEventAfter(runtime.Log(), before) && std::chrono::steady_clock::now() - start < 2s)
            std::this_thread::sleep_for(100us);
        const auto took = std::chrono::steady_clock::now() - start;
        missed += took >= 2s;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        std::this_thread::sleep_for(1s);  // the monitor sees the next press as a new one
    }
    loading = false;
    for (auto& t : load) t.join();
    state.counters["pages under load"] = static_cast<double>(pages.load());
    if (missed > 0) state.SkipWithError("a press raised no event within 2 s");
}

BENCHMARK(BM_OutputPageThroughHost)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutputPageBareHandler)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PressToInputEvent)->Arg(0)->Arg(32)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
