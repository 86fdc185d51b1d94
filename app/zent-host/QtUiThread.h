// The UI thread of the windowed host: the Qt event loop. Tasks handed to it run in the order
// posted, between the loop's other events (also inside a modal dialog's loop, as a window
// system would deliver them).
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <mutex>

#include "zent/hosting/runtime/UiThread.h"

namespace zent::app {

class QtUiThread : public QObject, public hosting::UiThread {
public:
    // Made on the thread that runs the Qt event loop.
    QtUiThread();

    bool Post(std::function<void()> task) override;
    bool IsCurrent() const override;
    void Close() override;

private:
    void RunNext();

    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
    bool m_closed = false;
};

}  // namespace zent::app
