// The driver as a plug-in's engine and dialogs see it, noting whether the serial port is
// open: the result of the last OpenCom (1 = open), and closed after CloseCom. The status
// panels show that, and not a guess, as the port status. Every call goes on unchanged.
#pragma once

#include "zent/driver/Kavrin.h"

namespace zent::plugin {

class PortWatch : public driver::Kavrin {
public:
    explicit PortWatch(driver::Kavrin& driver) : m_driver(driver) {}

    bool PortOpen() const { return m_portOpen; }

    std::int32_t OpenCom(std::int32_t port) override;
    std::int32_t JustOpenCom(std::int32_t port) override { return m_driver.JustOpenCom(port); }
    std::int32_t CloseCom() override;
    std::int32_t SetMode(std::int32_t mode) override { return m_driver.SetMode(mode); }
    std::int32_t SendChr(const std::string& buffer) override { return m_driver.SendChr(buffer); }
    std::int32_t ReadChr(std::string& buffer) override { return m_driver.ReadChr(buffer); }
    std::int32_t CheckZone(std::int32_t answer) override { return m_driver.CheckZone(answer); }
    std::int32_t IRSend(const std::string& bytes, std::int32_t byteCount, std::int32_t slotMicros,
                        std::int32_t line) override {
        return m_driver.IRSend(bytes, byteCount, slotMicros, line);
    }
    std::int16_t IRRecord(std::string& buffer, std::int32_t procDelay,
                          std::int32_t length) override {
        return m_driver.IRRecord(buffer, procDelay, length);
    }
    std::int16_t IRRecordN(std::string& buffer, std::int32_t procDelay,
                           std::int32_t length) override {
        return m_driver.IRRecordN(buffer, procDelay, length);
    }
    std::int32_t IRMonitor(std::string& buffer, std::int32_t procDelay) override {
        return m_driver.IRMonitor(buffer, procDelay);
    }
    std::int32_t IRMonitorN(std::string& buffer, std::int32_t procDelay) override {
        return m_driver.IRMonitorN(buffer, procDelay);
    }
    std::int32_t RTS(std::int32_t state) override { return m_driver.RTS(state); }
    std::int32_t TXD(std::int32_t state) override { return m_driver.TXD(state); }
    std::int32_t DTR(std::int32_t state) override { return m_driver.DTR(state); }
    std::int32_t DCD() override { return m_driver.DCD(); }
    std::int32_t uDelay(std::int32_t micros) override { return m_driver.uDelay(micros); }
    std::int32_t SpeakBeep(std::int32_t frequencyHz, std::int32_t durationMs) override {
        return m_driver.SpeakBeep(frequencyHz, durationMs);
    }

private:
    driver::Kavrin& m_driver;
    bool m_portOpen = false;
};

}  // namespace zent::plugin
