// A LIRC back end on one end of a socket pair standing in for the device: the test writes the
// mode2 words a receiver reports into the other end and reads back what IRSend writes.
#pragma once

#include <linux/lirc.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "RecordedSignals.h"
#include "zent/linux/lirc/LircKavrin.h"

namespace zent::linux_driver::testing {

inline constexpr std::uint32_t kFullFeatures =
    LIRC_CAN_REC_MODE2 | LIRC_CAN_SEND_PULSE | LIRC_CAN_SET_SEND_CARRIER;

struct LircCalls {
    std::mutex Mutex;
    std::vector<std::uint32_t> ReceiveModes;
    std::vector<std::uint32_t> SendModes;
    std::vector<std::uint32_t> Carriers;
};

class FakeLircControl : public LircControl {
public:
    FakeLircControl(std::uint32_t features, int featuresError, std::shared_ptr<LircCalls> calls)
        : m_features(features), m_featuresError(featuresError), m_calls(std::move(calls)) {}
    int Features(std::uint32_t& features) override {
        features = m_features;
        return m_featuresError;
    }
    int SetReceiveMode(std::uint32_t mode) override { return Note(m_calls->ReceiveModes, mode); }
    int SetSendMode(std::uint32_t mode) override { return Note(m_calls->SendModes, mode); }
    int SetSendCarrier(std::uint32_t hertz) override { return Note(m_calls->Carriers, hertz); }

private:
    int Note(std::vector<std::uint32_t>& calls, std::uint32_t value) {
        std::lock_guard lock(m_calls->Mutex);
        calls.push_back(value);
        return 0;
    }
    std::uint32_t m_features;
    int m_featuresError;
    std::shared_ptr<LircCalls> m_calls;
};

inline constexpr const char* kDeviceName = "/dev/lirc-standin";

class LircBench {
public:
    explicit LircBench(std::uint32_t features = kFullFeatures, LircOptions options = {}) {
        int ends[2] = {-1, -1};
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            throw std::runtime_error("socketpair failed");
        }
        m_far = ends[1];
        try {
            Kavrin = std::make_unique<LircKavrin>(
                kDeviceName, ends[0], std::make_unique<FakeLircControl>(features, 0, Calls), options);
        } catch (...) {
            CloseFarEnd();
            throw;
        }
    }
    ~LircBench() { CloseFarEnd(); }
    LircBench(const LircBench&) = delete;
    LircBench& operator=(const LircBench&) = delete;

    void Write(const std::vector<std::uint32_t>& words) const {
        const auto bytes = static_cast<ssize_t>(words.size() * sizeof(std::uint32_t));
        if (::write(m_far, words.data(), static_cast<std::size_t>(bytes)) != bytes) {
            throw std::runtime_error("the stand-in device took less than was written");
        }
    }
    // Everything IRSend wrote, as durations.
    std::vector<std::uint32_t> ReadSent() const {
        std::vector<std::uint32_t> words;
        std::uint32_t word = 0;
        while (::recv(m_far, &word, sizeof word, MSG_DONTWAIT) == sizeof word) words.push_back(word);
        return words;
    }
    // Bytes written that the driver has not read yet.
    int Unread() const {
        int bytes = 0;
        return ioctl(m_far, SIOCOUTQ, &bytes) == 0 ? bytes : 0;
    }
    void CloseFarEnd() {
        if (m_far >= 0) ::close(m_far);
        m_far = -1;
    }

    std::shared_ptr<LircCalls> Calls = std::make_shared<LircCalls>();
    std::unique_ptr<LircKavrin> Kavrin;

private:
    int m_far = -1;
};

// The words a receiver reports for the durations of a signal, mark first.
inline std::vector<std::uint32_t> Mode2Words(const std::vector<std::int32_t>& durations) {
    std::vector<std::uint32_t> words;
    for (std::size_t i = 0; i < durations.size(); ++i) {
        const auto value = static_cast<std::uint32_t>(durations[i]);
        words.push_back(i % 2 == 0 ? LIRC_PULSE(value) : LIRC_SPACE(value));
    }
    return words;
}

// Reports a signal into the stand-in device as a receiver does: each duration once it has
// ended, in real time. Each word is placed by the words before it, so what a capture samples
// does not depend on how late the words are written, once the first pulse has been read.
class Mode2Reporter {
public:
    // waitForCapture: first wait until the driver has read (or dropped) a word written for
    // it, which a capture does as it starts; the signal then begins after the capture.
    Mode2Reporter(const LircBench& bench, std::vector<std::int32_t> signal, bool waitForCapture)
        : m_bench(bench), m_signal(std::move(signal)), m_waitForCapture(waitForCapture),
          m_thread([this] { Run(); }) {}
    ~Mode2Reporter() {
        m_stop = true;
        m_thread.join();
    }

private:
    void Run() {
        if (m_waitForCapture && !WaitUntilRead({LIRC_FREQUENCY(38'000)})) return;
        m_bench.Write({LIRC_SPACE(LIRC_VALUE_MASK)});
        const std::vector<std::uint32_t> words = Mode2Words(m_signal);
        auto end = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < words.size() && !m_stop; ++i) {
            end += std::chrono::microseconds(m_signal[i]);
            std::this_thread::sleep_until(end);
            m_bench.Write({words[i]});
        }
    }
    bool WaitUntilRead(const std::vector<std::uint32_t>& words) {
        m_bench.Write(words);
        while (!m_stop && m_bench.Unread() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return !m_stop;
    }

    const LircBench& m_bench;
    std::vector<std::int32_t> m_signal;
    bool m_waitForCapture;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace zent::linux_driver::testing
