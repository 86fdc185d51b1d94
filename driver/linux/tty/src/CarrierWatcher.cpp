#include "CarrierWatcher.h"

#include <chrono>

#include "zent/linux/common/SystemError.h"

namespace zent::linux_driver {

namespace {
// How often the stop repeats its wake, for a wake that came before the thread blocked.
constexpr std::chrono::milliseconds kWakeRepeat{5};
}  // namespace

CarrierWatcher::CarrierWatcher(ModemControl& lines, EdgeLog& log, std::string portName)
    : m_lines(lines), m_log(log), m_portName(std::move(portName)), m_thread([this] { Run(); }) {}

CarrierWatcher::~CarrierWatcher() {
    m_stop = true;
    std::unique_lock lock(m_mutex);
    while (!m_done) {
        m_lines.InterruptWait();
        m_finished.wait_for(lock, kWakeRepeat);
    }
    lock.unlock();
    m_thread.join();
}

void CarrierWatcher::Run() {
    while (!m_stop) {
        const CarrierWait wait = m_lines.WaitForCarrierChange();
        if (wait.How == CarrierWait::End::Changed) {
            m_log.Add(wait.Change);
        } else if (wait.How == CarrierWait::End::Failed) {
            m_log.Fail(m_portName + ": the carrier-detect line cannot be watched: " +
                       ErrnoText(wait.Error));
            break;
        }
    }
    std::lock_guard lock(m_mutex);
    m_done = true;
    m_finished.notify_all();
}

}  // namespace zent::linux_driver
