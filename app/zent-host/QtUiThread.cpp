/*
 * Holds tasks in a mutex-guarded queue and runs them on the thread this object belongs to. After
 * Close, Post refuses new tasks with false.
 */
#include "QtUiThread.h"

#include <QMetaObject>
#include <QThread>

namespace zent::app {

QtUiThread::QtUiThread() = default;

bool QtUiThread::Post(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        if (m_closed) return false;
        m_tasks.push_back(std::move(task));
    }
    // One queued call for each task; a call that finds the queue empty (closed) does nothing.
    QMetaObject::invokeMethod(this, [this] { RunNext(); }, Qt::QueuedConnection);
    return true;
}

bool QtUiThread::IsCurrent() const { return QThread::currentThread() == thread(); }

void QtUiThread::Close() {
    // Outlives the lock, so the dropped tasks are destroyed with the mutex free.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        dropped.swap(m_tasks);
    }
}

void QtUiThread::RunNext() {
    std::function<void()> task;
    {
        std::lock_guard lock(m_mutex);
        if (m_tasks.empty()) return;
        task = std::move(m_tasks.front());
        m_tasks.pop_front();
    }
    // Runs with the mutex free, so a task may itself call Post or Close.
    task();
}

}  // namespace zent::app
