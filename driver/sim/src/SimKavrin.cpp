// Construction, the clock and the shared state operations of the simulated interface.
#include <thread>

#include "SimState.h"

namespace zent::sim {

namespace {
// Marks this long past can no longer be sampled: a real-time capture starts at most a little
// before the instant it looks at the air.
constexpr std::int64_t kAirMemoryMicros = 10'000'000;
}  // namespace

SimKavrin::SimKavrin() : m_state(std::make_unique<State>()) {}

SimKavrin::~SimKavrin() = default;

void SimKavrin::State::Log(const char* name, std::int32_t value) {
    if (LineLog.size() == kLineLogCapacity) LineLog.pop_front();
    LineLog.push_back({name, value});
}

void SimKavrin::State::KeepSent(Transmission sent) {
    if (Transmissions.size() == kSentLogCapacity) Transmissions.pop_front();
    Transmissions.push_back(std::move(sent));
    ++TransmissionTotal;
}

void SimKavrin::State::KeepBeep(Beep beep) {
    if (Beeps.size() == kSentLogCapacity) Beeps.pop_front();
    Beeps.push_back(beep);
}

void SimKavrin::State::Elapse(std::unique_lock<std::mutex>& lock, std::int64_t micros) {
    if (micros <= 0) return;
    if (!Clock.RealTime()) {
        Clock.Advance(micros);
        return;
    }
    const VirtualClock::RealInstant until = Clock.RealInstantOf(Clock.Now() + micros);
    lock.unlock();
    std::this_thread::sleep_until(until);
    lock.lock();
}

void SimKavrin::State::PutMarks(const std::vector<Mark>& marks) {
    Air.ForgetBefore(Clock.Now() - kAirMemoryMicros);
    Air.Add(Jitter.Apply(marks));
    AirChanged.notify_all();
}

void SimKavrin::SetRealTime(bool realTime) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Clock.SetRealTime(realTime);
    m_state->AirChanged.notify_all();  // a waiting capture re-reads the clock
}

std::int64_t SimKavrin::NowMicros() const {
    std::lock_guard lock(m_state->Mutex);
    return m_state->Clock.Now();
}

void SimKavrin::AdvanceMicros(std::int64_t micros) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Clock.Advance(micros);
    m_state->AirChanged.notify_all();
}

std::int32_t SimKavrin::uDelay(std::int32_t micros) {
    if (micros < 0) return 0;
    std::unique_lock lock(m_state->Mutex);
    m_state->Elapse(lock, micros);
    return 1;
}

}  // namespace zent::sim
