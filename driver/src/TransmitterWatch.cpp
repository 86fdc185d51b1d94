#include "zent/driver/TransmitterWatch.h"

#include <algorithm>

#include "zent/driver/SlotPattern.h"

namespace zent::driver {

std::optional<AirWindow> TransmissionWindow(const std::string& bytes, std::int32_t byteCount,
                                            std::int32_t slotMicros, std::int64_t calledMicros,
                                            std::int64_t returnedMicros,
                                            std::int64_t echoDelayMicros) {
    if (byteCount < 1 || slotMicros < 1) return std::nullopt;
    const std::string slots = SlotText(bytes, static_cast<std::size_t>(byteCount));
    const std::size_t lastMark = slots.rfind('1');
    if (lastMark == std::string::npos) return std::nullopt;
    const std::int64_t sendMicros = static_cast<std::int64_t>(slots.size()) * slotMicros;
    const std::int64_t slotsBegan = std::max(calledMicros, returnedMicros - sendMicros);
    const std::int64_t lastMarkEnd = slotsBegan + echoDelayMicros +
                                     static_cast<std::int64_t>(lastMark + 1) * slotMicros;
    return AirWindow{calledMicros, lastMarkEnd};
}

TransmitterWatch::TransmitterWatch(Kavrin& driver) : m_driver(driver) {}

bool TransmitterWatch::HeardOwnTransmission(std::int64_t fromMicros, std::int64_t untilMicros) const {
    std::lock_guard lock(m_mutex);
    return std::any_of(m_windows.begin(), m_windows.end(), [&](const AirWindow& window) {
        return fromMicros <= window.Until() && untilMicros >= window.From;
    });
}

std::optional<AirWindow> TransmitterWatch::LatestWindow() const {
    std::lock_guard lock(m_mutex);
    if (m_windows.empty()) return std::nullopt;
    return m_windows.back();
}

std::int32_t TransmitterWatch::IRSend(const std::string& bytes, std::int32_t byteCount,
                                      std::int32_t slotMicros, std::int32_t line) {
    const std::int64_t called = m_driver.NowMicros();
    const std::int32_t result = m_driver.IRSend(bytes, byteCount, slotMicros, line);
    // A call the driver refused put nothing on the air.
    if (result == 0 || !IsSendable(bytes.size(), byteCount, slotMicros, line)) return result;
    const std::int64_t returned = m_driver.NowMicros();
    const std::int64_t delay = m_driver.EchoDelayMicros(std::int64_t{byteCount} * 8 * slotMicros);
    if (auto window = TransmissionWindow(bytes, byteCount, slotMicros, called, returned, delay))
        Remember(*window);
    return result;
}

void TransmitterWatch::Remember(const AirWindow& window) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_windows, [&window](const AirWindow& kept) {
        return kept.Until() < window.From - kWindowMemoryMicros;
    });
    m_windows.push_back(window);
    if (m_windows.size() > kMostWindowsKept) m_windows.pop_front();
}

std::int32_t TransmitterWatch::OpenCom(std::int32_t port) { return m_driver.OpenCom(port); }
std::int32_t TransmitterWatch::JustOpenCom(std::int32_t port) { return m_driver.JustOpenCom(port); }
std::int32_t TransmitterWatch::CloseCom() { return m_driver.CloseCom(); }
std::int32_t TransmitterWatch::SetMode(std::int32_t mode) { return m_driver.SetMode(mode); }
std::int32_t TransmitterWatch::SendChr(const std::string& buffer) { return m_driver.SendChr(buffer); }
std::int32_t TransmitterWatch::ReadChr(std::string& buffer) { return m_driver.ReadChr(buffer); }
std::int32_t TransmitterWatch::CheckZone(std::int32_t answer) { return m_driver.CheckZone(answer); }

std::int16_t TransmitterWatch::IRRecord(std::string& buffer, std::int32_t procDelay,
                                        std::int32_t length) {
    return m_driver.IRRecord(buffer, procDelay, length);
}

std::int16_t TransmitterWatch::IRRecordN(std::string& buffer, std::int32_t procDelay,
                                         std::int32_t length) {
    return m_driver.IRRecordN(buffer, procDelay, length);
}

std::int32_t TransmitterWatch::IRMonitor(std::string& buffer, std::int32_t procDelay) {
    return m_driver.IRMonitor(buffer, procDelay);
}

std::int32_t TransmitterWatch::IRMonitorN(std::string& buffer, std::int32_t procDelay) {
    return m_driver.IRMonitorN(buffer, procDelay);
}

std::int32_t TransmitterWatch::RTS(std::int32_t state) { return m_driver.RTS(state); }
std::int32_t TransmitterWatch::TXD(std::int32_t state) { return m_driver.TXD(state); }
std::int32_t TransmitterWatch::DTR(std::int32_t state) { return m_driver.DTR(state); }
std::int32_t TransmitterWatch::DCD() { return m_driver.DCD(); }
std::int32_t TransmitterWatch::uDelay(std::int32_t micros) { return m_driver.uDelay(micros); }

std::int32_t TransmitterWatch::SpeakBeep(std::int32_t frequencyHz, std::int32_t durationMs) {
    return m_driver.SpeakBeep(frequencyHz, durationMs);
}

std::int64_t TransmitterWatch::NowMicros() const { return m_driver.NowMicros(); }

std::int64_t TransmitterWatch::EchoDelayMicros(std::int64_t sendMicros) const {
    return m_driver.EchoDelayMicros(sendMicros);
}

}  // namespace zent::driver
