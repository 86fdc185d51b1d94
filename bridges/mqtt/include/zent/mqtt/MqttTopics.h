// The topics of one node, all under PREFIX/NODE/.
#pragma once

#include <string>
#include <string_view>

namespace zent::mqtt {

class MqttTopics {
public:
    MqttTopics(std::string prefix, std::string node);

    const std::string& Base() const { return m_base; }  // "PREFIX/NODE"
    std::string Status() const;           // "online" retained, "offline" as the will
    std::string Received() const;         // every received stored command
    std::string ReceivedUnknown() const;  // codes not among the stored commands
    std::string Input(std::string_view eventId) const;  // an input event raised
    std::string Event(std::string_view protocol) const;  // one protocol's received commands
    std::string Send() const;             // subscribed: a command to send
    std::string Fire() const;             // subscribed: an output event to fire
    std::string Result() const;           // the answer to each send and fire

private:
    std::string m_base;
};

}  // namespace zent::mqtt
