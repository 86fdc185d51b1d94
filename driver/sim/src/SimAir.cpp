// Putting signals into the simulated air, and the receiver settings.
#include "SignalMarks.h"
#include "SimState.h"

namespace zent::sim {

namespace {
// About 30 years of microseconds: far enough for any test, far from overflow.
constexpr std::int64_t kLatestInstant = 1'000'000'000'000'000;

SimStatus Refused(std::string why) { return {false, std::move(why)}; }

// No instant at all passes, because PutAt then starts the signal at the clock's reading.
bool IsPlausibleInstant(std::optional<std::int64_t> at) {
    return !at || (*at >= 0 && *at <= kLatestInstant);
}
}  // namespace

// The clock is read and the marks are added under one lock, so a signal meant for now cannot start
// at a reading that another thread has since moved. marksFrom runs with Mutex held and so must not
// call a SimKavrin method that locks it.
SimStatus SimKavrin::State::PutAt(std::optional<std::int64_t> atMicros,
                                  const std::function<std::vector<Mark>(std::int64_t)>& marksFrom) {
    if (!IsPlausibleInstant(atMicros)) return Refused("the start instant is out of range");
    std::lock_guard lock(Mutex);
    PutMarks(marksFrom(atMicros.value_or(Clock.Now())));
    return {};
}

SimStatus SimKavrin::PutSignal(const std::vector<std::int32_t>& durations,
                               std::optional<std::int64_t> atMicros) {
    if (std::string error = CheckDurations(durations); !error.empty()) return Refused(error);
    // Capturing by reference is enough: PutAt calls the function before it returns and does not
    // keep it.
    return m_state->PutAt(atMicros, [&durations](std::int64_t start) {
        return MarksFromDurations(durations, start);
    });
}

SimStatus SimKavrin::PutSignalText(const std::string& pulseSpaceText,
                                   std::optional<std::int64_t> atMicros) {
    const ParsedSignal parsed = ParsePulseSpaceText(pulseSpaceText);
    if (!parsed.Ok) return Refused(parsed.Error);
    return PutSignal(parsed.Durations, atMicros);
}

SimStatus SimKavrin::PutHeldKey(const std::vector<std::int32_t>& frame,
                                std::int64_t intervalMicros, std::int64_t frameCount,
                                std::optional<std::int64_t> atMicros) {
    const HeldKey key{frame, intervalMicros, frameCount};
    if (std::string error = CheckHeldKey(key); !error.empty()) return Refused(error);
    return m_state->PutAt(atMicros,
                          [&key](std::int64_t start) { return MarksOfHeldKey(key, start); });
}

SimStatus SimKavrin::PutHeldKeyFor(const std::vector<std::int32_t>& frame,
                                   std::int64_t intervalMicros, std::int64_t holdMicros,
                                   std::optional<std::int64_t> atMicros) {
    // This has to come before the division below, which a zero interval would break.
    if (intervalMicros < 1) return Refused("the repeat interval must be positive");
    if (holdMicros < 1 || holdMicros > kLongestSignalMicros) {
        return Refused("the hold time must be 1 us to 10 minutes");
    }
    // Rounds up, so a started interval counts as a whole frame: 250000 us held at 108000 us apiece
    // gives 357999 / 108000 = 3 frames, and a hold of 1 us still gives one.
    const std::int64_t frames = (holdMicros + intervalMicros - 1) / intervalMicros;
    return PutHeldKey(frame, intervalMicros, frames, atMicros);
}

void SimKavrin::ClearAir() {
    std::lock_guard lock(m_state->Mutex);
    m_state->Air.Clear();
    // A real-time recording may be sleeping until a mark that has just been removed; waking it
    // makes it search again.
    m_state->AirChanged.notify_all();
}

// The clock plays no part, so instants still to come can be asked about. Marks long past may be
// gone, as PutMarks forgets old ones.
bool SimKavrin::CarrierAt(std::int64_t micros) const {
    std::lock_guard lock(m_state->Mutex);
    return m_state->Air.CarrierAt(static_cast<double>(micros));
}

void SimKavrin::SetReceiverKind(ReceiverKind kind) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Receiver = kind;
}

// Marks already in the air keep their edges, since PutMarks applies the jitter as it adds them. A
// refused value leaves the former limit in place.
bool SimKavrin::SetJitterMicros(std::int32_t maxMicros) {
    if (maxMicros < 0 || maxMicros > kLargestJitterMicros) return false;
    std::lock_guard lock(m_state->Mutex);
    m_state->Jitter.SetMax(maxMicros);
    return true;
}

void SimKavrin::SetJitterSeed(std::uint64_t seed) {
    std::lock_guard lock(m_state->Mutex);
    m_state->Jitter.Reseed(seed);
}

bool SimKavrin::SetSamplePeriodModel(double baseMicros, double microsPerProcDelay) {
    std::lock_guard lock(m_state->Mutex);
    return m_state->Sampling.Set(baseMicros, microsPerProcDelay);
}

// Captures read this once at their start and give up with 0 when it is not positive.
double SimKavrin::SamplePeriodMicros(std::int32_t procDelay) const {
    std::lock_guard lock(m_state->Mutex);
    return m_state->Sampling.PeriodMicros(procDelay);
}

// Zero is allowed and leaves a recording no time to wait for a later mark. A wait under way keeps
// the deadline it worked out at its start.
bool SimKavrin::SetRecordTimeoutMicros(std::int64_t micros) {
    if (micros < 0 || micros > kLongestSignalMicros) return false;
    std::lock_guard lock(m_state->Mutex);
    m_state->RecordTimeoutMicros = micros;
    return true;
}

}  // namespace zent::sim
