// A pseudo-terminal standing in for a serial port: the driver opens the slave by its name,
// the test works the master side.
#pragma once

#include <pty.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace zent::linux_driver::testing {

class Pty {
public:
    Pty() {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
        m_slaveName = name;
    }
    ~Pty() {
        CloseMaster();
        if (m_slave >= 0) ::close(m_slave);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int Master() const { return m_master; }
    // The test's own descriptor of the slave: it keeps the terminal up and shows its settings.
    int Slave() const { return m_slave; }
    const std::string& SlaveName() const { return m_slaveName; }
    // The far end goes: the slave hangs up, as a port pulled out does.
    void CloseMaster() {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slaveName;
};

}  // namespace zent::linux_driver::testing
