// The thread that watches a port's carrier-detect line while the port is open: it waits in
// the kernel for a line change (no busy loop) and puts every edge into the log.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "EdgeLog.h"
#include "zent/linux/tty/ModemControl.h"

namespace zent::linux_driver {

class CarrierWatcher {
public:
    // Starts watching; the port's name goes into a failure's reason.
    CarrierWatcher(ModemControl& lines, EdgeLog& log, std::string portName);
    // Stops the thread, waking its wait as often as it takes.
    ~CarrierWatcher();
    CarrierWatcher(const CarrierWatcher&) = delete;
    CarrierWatcher& operator=(const CarrierWatcher&) = delete;

private:
    void Run();

    ModemControl& m_lines;
    EdgeLog& m_log;
    std::string m_portName;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::thread m_thread;  // last: it starts once everything above is ready
};

}  // namespace zent::linux_driver
