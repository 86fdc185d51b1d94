// What one Publish costs the UI thread: with no subscriber, with four whose threads read all
// they get, with four of which one never reads (its queue full, dropping its oldest), and
// with four that never read.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "zent/hosting/bus/BusEntries.h"
#include "zent/hosting/bus/EventBus.h"

namespace {

using namespace zent;
using namespace std::chrono_literals;

constexpr std::size_t kQueue = 1024;
constexpr int kSubscribers = 4;

hosting::BusEntry Received() {
    host::ReceivedCommand command;
    command.Known = true;
    command.Protocol = "NEC";
    command.Command = "VolUp";
    command.Code = "G00100000110111110100000010111111";
    command.Family = 0;
    command.Repeat = 3;
    return hosting::ReceivedEntry(command, false);
}

// Subscribers with a reader thread each, but the first `stuck` of them never read.
class Outlets {
public:
    Outlets(hosting::EventBus& bus, int stuck) {
        for (int i = 0; i < kSubscribers; ++i) {
            auto subscription = bus.Subscribe(kQueue);
            if (i >= stuck) {
                m_readers.emplace_back([this, subscription] {
                    while (!m_done.load()) subscription->Next(5ms);
                });
            }
            m_subscriptions.push_back(std::move(subscription));
        }
    }
    ~Outlets() {
        m_done = true;
        for (auto& reader : m_readers) reader.join();
    }
    std::uint64_t Missed() {
        std::uint64_t missed = 0;
        for (auto& subscription : m_subscriptions) missed += subscription->TakeMissed();
        return missed;
    }

private:
    std::atomic<bool> m_done{false};
    std::vector<std::shared_ptr<hosting::BusSubscription>> m_subscriptions;
    std::vector<std::thread> m_readers;
};

void Publish(benchmark::State& state, int subscribers, int stuck) {
    hosting::EventBus bus(10'000);
    std::unique_ptr<Outlets> outlets;
    if (subscribers > 0) outlets = std::make_unique<Outlets>(bus, stuck);
    const hosting::BusEntry entry = Received();
    for (auto _ : state) benchmark::DoNotOptimize(bus.Publish(entry));
    state.SetItemsProcessed(state.iterations());
    if (outlets) state.counters["missed"] = static_cast<double>(outlets->Missed());
}

void BM_PublishNoSubscriber(benchmark::State& state) { Publish(state, 0, 0); }
void BM_PublishFourReading(benchmark::State& state) { Publish(state, kSubscribers, 0); }
void BM_PublishFourOneStuck(benchmark::State& state) { Publish(state, kSubscribers, 1); }
// No reader thread at all: the copies and the queues alone, without waking anyone.
void BM_PublishFourAllStuck(benchmark::State& state) { Publish(state, kSubscribers, kSubscribers); }

BENCHMARK(BM_PublishNoSubscriber);
BENCHMARK(BM_PublishFourReading);
BENCHMARK(BM_PublishFourOneStuck);
BENCHMARK(BM_PublishFourAllStuck);

}  // namespace

BENCHMARK_MAIN();
